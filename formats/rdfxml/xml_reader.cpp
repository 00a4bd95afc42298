/*
 * Drives an expat parser and turns its C callbacks into calls on an XmlHandler. parse() cuts the
 * input into blocks, parseBlock() gives each one to XML_Parse, and expat calls back into
 * Callbacks, which finds the reader through the user data pointer. An exception raised while an
 * event is delivered is stored with its line, the parser is stopped, and parseBlock() throws it
 * again once XML_Parse has returned. If refuseUnreadEntities() was called before the first piece,
 * a reference to an undeclared entity that expat would pass over ends the parse as well.
 */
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

// Both callers run inside deliver(), so this travels as a stored failure, yet its type lets
// describeFailure() report it as "Parse" in expat's own wording.
[[noreturn]] void throwUndefinedEntity() {
  throw XmlSyntaxError(XML_ErrorString(XML_ERROR_UNDEFINED_ENTITY));
}

}  // namespace

struct XmlReader::Callbacks {
  template <class Event>
  static void deliver(void* userData, Event event) noexcept {
    XmlReader& reader = *static_cast<XmlReader*>(userData);
    if (reader.handlerFailure_) return;  // a stopped parser still finishes its current token
    try {
      event(reader);
    } catch (...) {
      // The line is taken here, at the event that failed. XML_FALSE makes the stop final: the
      // parser can't be resumed.
      reader.handlerFailure_ = std::current_exception();
      reader.failureLine_ = XML_GetCurrentLineNumber(reader.parser_.get());
      XML_StopParser(reader.parser_.get(), XML_FALSE);
    }
  }

  static void start(void* userData, const char* name, const char** pairs) {
    deliver(userData, [&](XmlReader& reader) {
      // Expat can replay the current tag only during its callback, and the handler must not see
      // the attributes before the check has passed.
      if (reader.maySkipEntities_) reader.checkEntitiesOfStartTag();
      reader.attributes_.clear();
      // Names and values alternate up to a null pointer. The views point into expat's memory, so
      // they end with this call.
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

  static void markup(void* userData, const char* text, int length) {
    deliver(userData, [&](XmlReader& reader) { reader.startTag_.append(text, length); });
  }

  static void entityDeclaration(void* userData, const char* name, int isParameterEntity,
                                const char* value, int length, const char* /*base*/,
                                const char* /*systemId*/, const char* /*publicId*/,
                                const char* /*notation*/) {
    deliver(userData, [&](XmlReader& reader) {
      if (isParameterEntity) {
        reader.maySkipEntities_ = true;
      } else {
        reader.entities_.declare(name, {value, value + length});
      }
    });
  }

  static void skippedEntity(void* userData, const char* /*name*/, int isParameterEntity) {
    deliver(userData, [&](XmlReader& reader) {
      if (!isParameterEntity) throwUndefinedEntity();
      reader.maySkipEntities_ = true;
    });
  }

  // Only a part of the DTD, which has no context, may be passed over.
  static int externalEntity(XML_Parser parser, const char* context, const char* /*base*/,
                            const char* /*systemId*/, const char* /*publicId*/) {
    // An error status makes XML_Parse fail. Nothing here throws, so this callback does without
    // deliver().
    if (context) return XML_STATUS_ERROR;
    static_cast<XmlReader*>(XML_GetUserData(parser))->maySkipEntities_ = true;
    return XML_STATUS_OK;
  }
};

void XmlReader::ParserDeleter::operator()(XML_ParserStruct* parser) const {
  XML_ParserFree(parser);
}

// With '\0' as separator expat puts nothing between the URI and the local name. A null encoding
// leaves the choice to the document's own declaration.
XmlReader::XmlReader(XmlHandler& handler, Names names)
    : handler_(handler),
      parser_(names == Names::kExpanded ? XML_ParserCreateNS("UTF-8", '\0')
                                        : XML_ParserCreate(nullptr)) {
  XML_Parser parser = parser_.get();
  if (!parser) throw std::bad_alloc();
  // Expat keeps this address, so the reader must not move while the parser lives.
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, Callbacks::start, Callbacks::end);
  XML_SetCharacterDataHandler(parser, Callbacks::characters);
  XML_SetCommentHandler(parser, Callbacks::comment);
  XML_SetProcessingInstructionHandler(parser, Callbacks::instruction);
}

void XmlReader::refuseUnreadEntities() {
  XML_Parser parser = parser_.get();
  XML_SetEntityDeclHandler(parser, Callbacks::entityDeclaration);
  XML_SetSkippedEntityHandler(parser, Callbacks::skippedEntity);
  XML_SetExternalEntityRefHandler(parser, Callbacks::externalEntity);
  // Makes expat call externalEntity() for an external DTD subset, even in a standalone document.
  // The setting has no effect once parsing has begun.
  XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_ALWAYS);
}

// Expat reports an entity that it skips in a text, but not one that it skips in an attribute.
void XmlReader::checkEntitiesOfStartTag() {
  XML_Parser parser = parser_.get();
  startTag_.clear();
  // The handler is set for this one replay of the raw tag, in which a reference such as &x; is
  // still visible. Left in place, it would go on collecting other markup.
  XML_SetDefaultHandlerExpand(parser, Callbacks::markup);
  XML_DefaultCurrent(parser);
  XML_SetDefaultHandlerExpand(parser, nullptr);
  if (!entities_.cover(startTag_)) throwUndefinedEntity();
}

void XmlReader::setBase(const std::string& base) {
  if (XML_SetBase(parser_.get(), base.c_str()) != XML_STATUS_OK) throw std::bad_alloc();
}

// A piece of 40 MiB goes out as 16, 16 and 8 MiB, and only the last carries `isFinal`. A piece of
// exactly 16 MiB skips the loop, and an empty one still reaches expat.
void XmlReader::parse(std::string_view piece, bool isFinal) {
  for (; piece.size() > kLargestBlock; piece.remove_prefix(kLargestBlock)) {
    parseBlock(piece.substr(0, kLargestBlock), false);
  }
  parseBlock(piece, isFinal);
}

void XmlReader::parse(std::istream& file) {
  char block[kFileBlockSize];
  do {
    // A short read sets the stream's fail state, which marks the block as final. A file of 8192
    // bytes fills two blocks, and a third, empty one ends the document.
    file.read(block, sizeof block);
    if (file.bad()) throw FileReadError();
    parseBlock({block, size_t(file.gcount())}, !file);
  } while (file);
}

void XmlReader::parseBlock(std::string_view block, bool isFinal) {
  XML_Parser parser = parser_.get();
  const XML_Status status = XML_Parse(parser, block.data(), int(block.size()), isFinal);
  // This comes before the status check, because a stopped parser also returns an error, which
  // would hide the handler's exception.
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
