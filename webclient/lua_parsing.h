// What the XML and the RDF/XML functions of the module share: reading a document from a file, a
// text or an answer, and telling its faults from those of a callback.
//
// Each function gives the message when the document is at fault. An error that a Lua callback has
// raised, and a failed transfer, are thrown on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "formats/rdfxml/xml_reader.h"
#include "webclient/http_file.h"

namespace orlax {

using ParseFailure = std::optional<std::string>;

ParseFailure parseBuffer(XmlReader& xml, std::string_view text);
ParseFailure parseAnswer(XmlReader& xml, CInternetFile& answer);

// `separator` stands between the line number and the reason.
ParseFailure parseFile(XmlReader& xml, const std::string& path, char separator);

}  // namespace orlax
