// The base and the prefixes of a request.
//
// A prefix is looked for among the request's declarations, where the first one counts, and then, as
// far as the thread's namespaces pragma allows, among the usual prefixes and those of the store.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "store/support/mystring.h"
#include "store/support/thread_context.h"

namespace orlax {

class Prologue {
 public:
  using Prefixes = std::map<std::string, std::string, std::less<>>;

  void setBase(std::string_view iri) { base_ = iri; }
  bool hasBase() const { return !base_.empty(); }

  // An IRI without a scheme is put behind the base as it stands.
  mystring absolute(std::string_view iri) const;

  void declareQueryPrefix(std::string_view prefix, std::string_view iri);
  std::optional<std::string_view> lookupQueryPrefix(std::string_view prefix);

  // The declared and the usual prefixes, and those of the store that were used.
  Prefixes prefixes() const;

 private:
  NamespacesMode mode_ = dbThreadContext::current().pragmas.namespaces;
  mystring base_;
  Prefixes prefixes_;
};

}  // namespace orlax
