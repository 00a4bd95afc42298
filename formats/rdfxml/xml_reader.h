// One XML document, read by expat and handed to a handler event by event.
//
// - A handler may throw. The exception crosses no frame of expat: it is held while the parser
//   stops, and leaves from parse().
// - Nothing outside the document is read: no external DTD and no external entity.
// - After any failure the reader is spent.
#pragma once

#include <cstdint>
#include <exception>
#include <iosfwd>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "formats/rdfxml/declared_entities.h"

struct XML_ParserStruct;

namespace orlax {

struct XmlAttribute {
  std::string_view name, value;
};
using XmlAttributes = std::span<const XmlAttribute>;

// All texts are UTF-8 and valid only during the call.
class XmlHandler {
 public:
  virtual ~XmlHandler() = default;

  virtual void startElement(std::string_view name, XmlAttributes attributes) = 0;
  virtual void endElement(std::string_view name) = 0;
  // One text may come in many pieces.
  virtual void characters(std::string_view text) = 0;
  virtual void comment(std::string_view /*text*/) {}
  virtual void processingInstruction(std::string_view /*target*/, std::string_view /*data*/) {}
};

// The document is not well-formed; the message is expat's.
struct XmlSyntaxError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct FileReadError : std::runtime_error {
  FileReadError() : std::runtime_error("File read error") {}
};

class XmlReader {
 public:
  enum class Names {
    kAsWritten,
    kExpanded,  // the namespace URI directly followed by the local name; the input is UTF-8
  };

  explicit XmlReader(XmlHandler& handler, Names names = Names::kAsWritten);
  XmlReader(const XmlReader&) = delete;
  XmlReader& operator=(const XmlReader&) = delete;

  // These two come before the first piece.
  void setBase(const std::string& base);
  // An entity whose text lies outside the document is a syntax error; otherwise it is left out.
  void refuseUnreadEntities();

  // Only the final piece, which may be empty, shows whether the document is complete.
  // Throws XmlSyntaxError, or what the handler threw.
  void parse(std::string_view piece, bool isFinal);

  // The whole of a file, block by block. Also throws FileReadError.
  void parse(std::istream& file);

  // The message for what parse() has thrown; only for use inside the catch block. It is "Parse" or
  // "Semantic", " error at line ", the line plus `lineOffset`, `separator` and the reason.
  std::string describeFailure(int lineOffset, char separator) const;

 private:
  struct Callbacks;
  struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const;
  };

  void parseBlock(std::string_view block, bool isFinal);
  void checkEntitiesOfStartTag();

  XmlHandler& handler_;
  std::unique_ptr<XML_ParserStruct, ParserDeleter> parser_;
  std::vector<XmlAttribute> attributes_;
  DeclaredEntities entities_;
  // Once a DTD has an external part or a parameter entity, expat lets undeclared entities pass.
  bool maySkipEntities_ = false;
  std::string startTag_;
  std::exception_ptr handlerFailure_;
  uint64_t failureLine_ = 0;
};

}  // namespace orlax
