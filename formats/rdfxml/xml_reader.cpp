#include "formats/rdfxml/xml_reader.h"

#include <expat.h>

#include <istream>
#include <utility>

#include "store/support/error_text.h"
#include "store/support/text.h"

namespace orlax {
namespace {

constexpr size_t kFileBlockSize = 4096;

// Expat copies what it is given and counts it in an int.
constexpr size_t kLargestBlock = size_t(16) << 20;

}  // namespace

struct XmlReader::Callbacks {
  template <class Event>
  static void deliver(void* userData, Event event) noexcept {
    XmlReader& reader = *static_cast<XmlReader*>(userData);
    if (reader.handlerFailure_) return;  // a stopped parser still finishes its current token
    try {
      event(reader);
    } catch (...) {
      reader.handlerFailure_ = std::current_exception();
      reader.failureLine_ = XML_GetCurrentLineNumber(reader.parser_.get());
      XML_StopParser(reader.parser_.get(), XML_FALSE);
    }
  }

  static void start(void* userData, const char* name, const char** pairs) {
    deliver(userData, [&](XmlReader& reader) {
      reader.attributes_.clear();
      for (; *pairs; pairs += 2) reader.attributes_.push_back({pairs[0], pairs[1]});
      reader.handler_.startElement(name, reader.attributes_);
    });
  }

  static void end(void* userData, const char* name) {
    deliver(userData, [&](XmlReader& reader) { reader.handler_.endElement(name); });
  }

  static void characters(void* userData, const char* text, int length) {
    deliver(userData, [&](XmlReader& reader) {
      reader.handler_.characters({text, text + length});
    });
  }

  static void comment(void* userData, const char* text) {
    deliver(userData, [&](XmlReader& reader) { reader.handler_.comment(text); });
  }

  static void instruction(void* userData, const char* target, const char* data) {
    deliver(userData,
            [&](XmlReader& reader) { reader.handler_.processingInstruction(target, data); });
  }

  // Left to itself, expat drops these two kinds of entity from the text without a word.
  static void skippedEntity(void* userData, const char* /*name*/, int isParameterEntity) {
    if (isParameterEntity) return;
    deliver(userData, [](XmlReader& /*reader*/) {
      throw XmlSyntaxError(XML_ErrorString(XML_ERROR_UNDEFINED_ENTITY));
    });
  }

  // An external DTD, which has no context, is passed over.
  static int externalEntity(XML_Parser /*parser*/, const char* context, const char* /*base*/,
                            const char* /*systemId*/, const char* /*publicId*/) {
    return context ? XML_STATUS_ERROR : XML_STATUS_OK;
  }
};

void XmlReader::ParserDeleter::operator()(XML_ParserStruct* parser) const {
  XML_ParserFree(parser);
}

XmlReader::XmlReader(XmlHandler& handler, Names names)
    : handler_(handler),
      parser_(names == Names::kExpanded ? XML_ParserCreateNS("UTF-8", '\0')
                                        : XML_ParserCreate(nullptr)) {
  XML_Parser parser = parser_.get();
  if (!parser) throw std::bad_alloc();
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, Callbacks::start, Callbacks::end);
  XML_SetCharacterDataHandler(parser, Callbacks::characters);
  XML_SetCommentHandler(parser, Callbacks::comment);
  XML_SetProcessingInstructionHandler(parser, Callbacks::instruction);
  XML_SetSkippedEntityHandler(parser, Callbacks::skippedEntity);
  XML_SetExternalEntityRefHandler(parser, Callbacks::externalEntity);
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_ALWAYS);
}

void XmlReader::setBase(const std::string& base) {
  if (XML_SetBase(parser_.get(), base.c_str()) != XML_STATUS_OK) throw std::bad_alloc();
}

void XmlReader::parse(std::string_view piece, bool isFinal) {
  for (; piece.size() > kLargestBlock; piece.remove_prefix(kLargestBlock)) {
    parseBlock(piece.substr(0, kLargestBlock), false);
  }
  parseBlock(piece, isFinal);
}

void XmlReader::parse(std::istream& file) {
  char block[kFileBlockSize];
  do {
    file.read(block, sizeof block);
    if (file.bad()) throw FileReadError();
    parseBlock({block, size_t(file.gcount())}, !file);
  } while (file);
}

void XmlReader::parseBlock(std::string_view block, bool isFinal) {
  XML_Parser parser = parser_.get();
  const XML_Status status = XML_Parse(parser, block.data(), int(block.size()), isFinal);
  if (handlerFailure_) std::rethrow_exception(std::exchange(handlerFailure_, nullptr));
  if (status == XML_STATUS_OK) return;
  failureLine_ = XML_GetCurrentLineNumber(parser);
  throw XmlSyntaxError(XML_ErrorString(XML_GetErrorCode(parser)));
}

std::string XmlReader::describeFailure(int lineOffset, char separator) const {
  const std::string where =
      " error at line " + std::to_string(failureLine_ + lineOffset) + separator;
  try {
    throw;
  } catch (const FileReadError& error) {
    return error.what();
  } catch (const XmlSyntaxError& error) {
    return concat("Parse", where, error.what());
  } catch (...) {
    return concat("Semantic", where, currentErrorText());
  }
}

}  // namespace orlax
