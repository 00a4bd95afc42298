/*
 * Exports a graph or a rule set to a file, or as printed text when no file is given. The output is
 * described by a Document, a function that writes to whatever stream it is handed, so the same
 * writer serves a replaced file, the standard output or a text buffer. graphDocument picks the
 * writer by format. The two entry points resolve the URI, run the Document inside a read
 * transaction and choose its target.
 */
#include <algorithm>
#include <functional>
#include <iostream>

#include "formats/writers/rdfxml_writer.h"
#include "formats/writers/rule_writer.h"
#include "formats/writers/triple_writer.h"
#include "frontends/lua/functions.h"
#include "frontends/lua/printing.h"
#include "frontends/transaction.h"
#include "luaglue/table_fields.h"
#include "platform/file_replacement.h"
#include "store/model/graph.h"
#include "store/model/rule_set.h"

namespace orlax {
namespace {

using Document = std::function<void(COutStream&)>;

void writeToStream(std::ostream& stream, const Document& write) {
  COutStream out;
  out.setStream(&stream);
  write(out);
}

// A document that fails half way, because it cannot hold a term or the disk is full, leaves the
// file as it was.
void writeToFile(const std::string& path, const Document& write) {
  FileReplacement file(path);
  if (!file.stream()) raiseLuaError("could not open '", path, "' for writing");
  writeToStream(file.stream(), write);
  if (file.commit() != kFileOk) raiseLuaError("could not write to '", path, "'");
}

// Nothing is written of a document that fails half way.
void writeToStandardOutput(const Document& write) {
  COutStream text;
  write(text);
  // An error state left by earlier output would make the stream drop this text and the flush below
  // report failure.
  std::cout.clear();
  writeToStream(std::cout, [&](COutStream& out) { out << text.view(); });
  if (!std::cout.flush()) raiseLuaError("could not write to the standard output");
}

std::string_view formatOfFile(std::string_view file) {
  if (file.empty()) return "turtle";
  const std::string extension = asciiLower(fileExtension(file));
  if (extension == "rdf" || extension == "xml" || extension == "owl") return "xml";
  if (extension == "ttl") return "turtle";
  return extension == "nt" ? "triples" : "";
}

// The format is checked here and not when the Document runs, so an unknown one raises an error
// before writeToFile opens anything. The returned lambdas capture by value because they outlive
// this call.
Document graphDocument(GraphRef id, std::string_view format, int level) {
  const auto writeWithPrefix = [id](CTurtle2stream&& writer) {
    writer.addPrefix("", loadGraphRecord(id).uri);
    writer.exportGraph(id);
  };
  if (equalsIgnoringCase(format, "triples")) {
    return [id](COutStream& out) { CTriple2stream(out).exportGraph(id); };
  }
  if (equalsIgnoringCase(format, "turtle")) {
    return [=](COutStream& out) { writeWithPrefix(CTurtle2stream(out)); };
  }
  if (equalsIgnoringCase(format, "xml")) {
    return [=](COutStream& out) { writeWithPrefix(CRDF2stream(out, level)); };
  }
  raiseLuaError("unknown export format '", format,
                "'\nallowed format are 'xml','triples','turtle'");
}

struct ExportOptions {
  std::string file, uri, format;
};

ExportOptions readExportOptions(LuaCall& call) {
  call.checkType(1, LUA_TTABLE);
  return {getStringField(call, 1, "file"), checkStringField(call, 1, "uri"),
          getStringField(call, 1, "format")};
}

}  // namespace

int graphExport(LuaCall& call) {
  const auto [file, uri, format] = readExportOptions(call);
  // Values out of range move to the nearest end: 7 becomes 2 and -1 becomes 0. Only the xml format
  // uses the level.
  const int level = int(std::clamp<int64_t>(getIntegerField(call, 1, "compact"), 0, 2));
  COutStream text;
  {
    // The Document reads the store while it writes, so it must run before this scope ends.
    // Collected text is printed after that.
    ReadTransaction transaction;
    const GraphRef id = findGraph(uri);
    if (!id) raiseLuaError("unknown graph: ", uri);
    // A given format wins over the extension: x.ttl with format xml is written as RDF/XML.
    const Document write = graphDocument(id, format.empty() ? formatOfFile(file) : format, level);
    file.empty() ? write(text) : writeToFile(file, write);
  }
  if (file.empty()) printCollectedText(call, text.view());
  return 0;
}

int rulesExport(LuaCall& call) {
  const ExportOptions options = readExportOptions(call);
  ReadTransaction transaction;
  const RuleSetRef id = findRuleSet(options.uri);
  if (!id) raiseLuaError("unknown rules resource: ", options.uri);
  const DBrules ruleSet = loadRuleSet(id);
  // Capturing by reference works here, since the lambda runs before this function returns. Both
  // strings are checked before the header that holds them is written.
  const Document write = [&](COutStream& out) {
    requireUtf8(kRuleText, ruleSet.uri);
    requireUtf8(kRuleText, ruleSet.fileName);
    out << "# URI = " << ruleSet.uri << "\n# fileName = " << ruleSet.fileName << "\n\n";
    // The comparison is exact, and any format other than datalog gives the braced form.
    writeRuleSet(out, ruleSet.rules,
                 options.format == "datalog" ? RuleForm::kDatalog : RuleForm::kBraced);
  };
  options.file.empty() ? writeToStandardOutput(write) : writeToFile(options.file, write);
  return 0;
}

}  // namespace orlax
