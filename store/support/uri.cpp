/*
 * Splits URI text into its parts, joins parts back into text, and resolves a reference against a
 * base. Splitting takes pieces off the front of one view, so each step starts where the one before
 * it stopped. Resolution splits the reference without normalising it, merges its path with the
 * base's directory, borrows the scheme and, when needed, the authority, and joins the result. The
 * functions that use the base's `text` need a base that uriBuild has run on.
 */
#include "store/support/uri.h"

#include <vector>

#include "store/support/text.h"

namespace orlax {
namespace {

// The length of the scheme at the start of `text`, without its ":"; 0 when there is none.
size_t schemeLength(std::string_view text) {
  if (text.empty() || !isAsciiLetter(text[0])) return 0;
  for (size_t i = 1; i < text.size(); ++i) {
    char c = text[i];
    if (c == ':') return i;
    // A "/", "?" or "#" before the first colon ends the search, so "a/b:c" has no scheme.
    if (!isAsciiLetter(c) && !isAsciiDigit(c) && c != '+' && c != '-' && c != '.') break;
  }
  return 0;
}

// Takes what comes before the first of `delimiters` off the text.
std::string_view takeUntil(std::string_view& text, std::string_view delimiters) {
  // With no delimiter left, find_first_of gives npos and the whole rest is taken; a delimiter that
  // is found stays in the text.
  std::string_view part = text.substr(0, text.find_first_of(delimiters));
  text.remove_prefix(part.size());
  return part;
}

bool takePrefix(std::string_view& text, std::string_view prefix) {
  if (!text.starts_with(prefix)) return false;
  text.remove_prefix(prefix.size());
  return true;
}

// RFC 2396, 5.2, steps 6c to 6f. A ".." that has nothing to cancel stays.
std::string removeDotSegments(std::string_view path) {
  std::string result = takePrefix(path, "/") ? "/" : "";
  std::vector<size_t> starts;  // of the segments in `result` that a ".." can cancel
  for (bool more = true; more;) {
    std::string_view segment = takeUntil(path, "/");
    more = takePrefix(path, "/");
    if (segment == ".") continue;
    if (segment != "..") {
      starts.push_back(result.size());
    } else if (!starts.empty()) {
      // Cuts the last segment with its slash: in "a/b/../c" the result goes from "a/b/" back to
      // "a/", then gets "c".
      result.resize(starts.back());
      starts.pop_back();
      continue;
    }
    result.append(segment).append(more ? "/" : "");
  }
  return result;
}

std::string resolvePath(const CParsedUri& reference, const CParsedUri& base) {
  std::string path = reference.path.value_or("");
  if (!reference.authority && base.path && !path.starts_with('/')) {
    // Base path "/dir/g" and reference "../up" give "/dir/../up", then "/up". A base path without
    // a slash adds nothing, as npos + 1 is 0.
    path = removeDotSegments(base.path->substr(0, base.path->rfind('/') + 1) + path);
  }
  // Nothing climbs above the root.
  std::string_view rest = path;
  while (rest.starts_with("/../") || rest.starts_with("/./")) rest.remove_prefix(rest.find('/', 1));
  return std::string(rest);
}

}  // namespace

CParsedUri uriParseRaw(std::string_view text) {
  CParsedUri uri;
  if (size_t length = schemeLength(text)) {
    uri.scheme = text.substr(0, length);
    text.remove_prefix(length + 1);
  }
  if (takePrefix(text, "//")) uri.authority = takeUntil(text, "/?#");
  if (std::string_view path = takeUntil(text, "?#"); !path.empty()) uri.path = path;
  if (takePrefix(text, "?")) uri.query = takeUntil(text, "#");
  if (takePrefix(text, "#")) uri.fragment = text;
  return uri;
}

void uriBuild(CParsedUri& uri) {
  uri.fragment.reset();
  if (!uri.path) uri.path = "/";
  uri.text = composeUriFromParts(uri);
}

CParsedUri uriParse(std::string_view text) {
  CParsedUri uri = uriParseRaw(text);
  uriBuild(uri);
  return uri;
}

std::string composeUriFromParts(const CParsedUri& uri) {
  std::string text;
  if (uri.scheme) text.append(*uri.scheme).append(":");
  if (uri.authority) text.append("//").append(*uri.authority);
  if (uri.path) text.append(*uri.path);
  if (uri.query) text.append("?").append(*uri.query);
  if (uri.fragment) text.append("#").append(*uri.fragment);
  return text;
}

bool isRelativeUri(std::string_view text) { return schemeLength(text) == 0; }

std::string uriResolve(std::string_view reference, const CParsedUri& base) {
  if (!isRelativeUri(reference) || reference.empty() || reference[0] == '#') {
    return std::string(reference);
  }
  CParsedUri result = uriParseRaw(reference);
  // This must come before the authority is filled in: a reference that seems to have its own
  // authority would keep its path unmerged.
  result.path = resolvePath(result, base);
  result.scheme = base.scheme;
  if (!result.authority) result.authority = base.authority;
  return composeUriFromParts(result);
}

std::string uriResolveToString(std::string_view reference, const CParsedUri& base) {
  return reference.empty() ? base.text : uriResolve(reference, base);
}

std::string resolveDocumentReference(std::string_view reference, const CParsedUri& base) {
  // Caught here because uriResolve gives a lone fragment back unchanged.
  if (reference.starts_with('#')) return concat(base.text, reference);
  return uriResolveToString(reference, base);
}

CParsedUri uriNormalizeString(std::string_view reference, const CParsedUri& base) {
  return uriParse(resolveDocumentReference(reference, base));
}

}  // namespace orlax
