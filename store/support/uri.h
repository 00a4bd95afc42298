// Splitting and resolving URI references by RFC 2396. Every text splits; nothing here fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orlax {

struct CParsedUri {
  // An empty path is absent; the other parts can be present and empty.
  std::optional<std::string> scheme, authority, path, query, fragment;

  // The normalised URI; empty until uriBuild has run.
  std::string text;
};

// Splits only.
CParsedUri uriParseRaw(std::string_view text);

// Normalises: drops the fragment, makes an absent path "/" and sets `text`.
void uriBuild(CParsedUri& uri);

// Splits and normalises.
CParsedUri uriParse(std::string_view text);

// The parts that are present, joined by their delimiters.
std::string composeUriFromParts(const CParsedUri& uri);

// True unless the text begins with a scheme.
bool isRelativeUri(std::string_view text);

// An absolute reference stays as it is, and so does one that is empty or only a fragment.
std::string uriResolve(std::string_view reference, const CParsedUri& base);

// As uriResolve, but the empty reference is the base.
std::string uriResolveToString(std::string_view reference, const CParsedUri& base);

// What a reference in an RDF document names: as uriResolveToString, but a lone fragment belongs to
// the base.
std::string resolveDocumentReference(std::string_view reference, const CParsedUri& base);

// The same, split and normalised.
CParsedUri uriNormalizeString(std::string_view reference, const CParsedUri& base);

}  // namespace orlax
