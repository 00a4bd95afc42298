// A damaged store file, opened, read through and written to as the front ends do. The input is
// a list of 8-byte changes to the sound file of the small store: where (a page among those that
// are not all zeroes, and a byte in it) and the four bytes to put there. An input of an odd length
// also cuts the file short, after as many pages as its last byte says.
//
// Every damage ends in an error, or in a store that works: what it said it committed is there when
// it is opened again.

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "formats/turtle/turtle_load.h"
#include "formats/writers/triple_writer.h"
#include "frontends/open_close.h"
#include "frontends/transaction.h"
#include "query/interpreter.h"
#include "store/engine/file_format.h"
#include "store/model/graph.h"
#include "store/model/store.h"
#include "tests/fuzz/fuzz_store.h"

using namespace orlax;

namespace {

struct SoundFile {
  std::string path;
  std::string bytes;
  std::vector<size_t> pages;  // those with a byte that is not zero
};

const SoundFile& soundFile() {
  static const SoundFile file = [] {
    SoundFile sound;
    sound.path = fuzz::openStore();
    closeDatabase();
    std::ifstream in(sound.path, std::ios::binary);
    sound.bytes.assign(std::istreambuf_iterator<char>(in), {});
    for (size_t page = 0; page * kPageSize < sound.bytes.size(); ++page) {
      std::string_view bytes = std::string_view(sound.bytes).substr(page * kPageSize, kPageSize);
      if (bytes.find_first_not_of('\0') != std::string_view::npos) sound.pages.push_back(page);
    }
    return sound;
  }();
  return file;
}

void writeDamaged(const SoundFile& sound, const uint8_t* data, size_t size) {
  std::string bytes = sound.bytes;
  for (; size >= 8; data += 8, size -= 8) {
    uint32_t where;
    std::memcpy(&where, data, 4);
    size_t position = sound.pages[(where >> 12) % sound.pages.size()] * kPageSize + (where & 0xFFF);
    size_t length = std::min<size_t>(4, bytes.size() - position);
    std::memcpy(bytes.data() + position, data + 4, length);
  }
  if (size % 2 == 1) bytes.resize(std::min<size_t>(bytes.size(), data[size - 1] * kPageSize));
  std::ofstream(sound.path, std::ios::binary | std::ios::trunc) << bytes;
}

COpenParams openParams(const std::string& path) {
  COpenParams params;
  params.settings = {.poolSize = 256, .quantum = 1 << 20, .initIndex = 8192};
  params.fileName = path;
  params.defaultUri = "http://fuzz.test/";
  return params;
}

// True when the new graph has been committed.
bool useStore() {
  {
    ReadTransaction transaction;
    fuzz::describeStore();
    for (GraphRef graph : listGraphs()) {
      COutStream out;
      CTriple2stream(out).exportGraph(graph);
    }
  }
  WriteTransaction transaction;
  for (const char* text :
       {"SELECT * FROM RULES <rules> { ?s ?p ?o }", "SELECT * { GRAPH ?g { ?s ?p ?o } }"}) {
    COutStream messages;
    CSPARQLinterpret query(&messages);
    if (query.execute(text)) {
      COutStream out;
      query.writeResultsText(out);
    }
  }
  COutStream messages;
  return createGraphFromTurtle("<a> <b> <c>, 1, \"d\" .", "", fuzz::kNewGraphUri, messages);
}

void requireNewGraph() {
  ReadTransaction transaction;
  const GraphRef graph = findGraph(fuzz::kNewGraphUri);
  fuzz::require(graph && loadGraphRecord(graph).tripleCount == 3, "a committed graph is there");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const SoundFile& sound = soundFile();
  writeDamaged(sound, data, size);
  try {
    const COpenParams params = openParams(sound.path);
    if (openDatabase(params, IfOpen::kReopen, [] {}) == OpenResult::kOpened && useStore()) {
      closeDatabase();
      fuzz::require(openDatabase(params, IfOpen::kReopen, [] {}) == OpenResult::kOpened,
                    "a store that has committed opens again");
      requireNewGraph();
    }
  } catch (const dbException&) {
  } catch (const mystring&) {
  } catch (const std::exception&) {
  }
  try {
    closeDatabase();
  } catch (const dbException&) {
  }
  return 0;
}
