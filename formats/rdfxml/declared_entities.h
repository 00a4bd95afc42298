// The general entities that a document has declared in the parts of its DTD that were read.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace orlax {

class DeclaredEntities {
 public:
  void declare(std::string_view name, std::string_view value) { unchecked_.emplace(name, value); }

  // Whether every entity that `markup` refers to, also through other entities, is declared.
  bool cover(std::string_view markup);

 private:
  // Each entity, with its value until that has been looked through.
  std::map<std::string, std::string, std::less<>> unchecked_ = {
      {"amp", ""}, {"apos", ""}, {"gt", ""}, {"lt", ""}, {"quot", ""}};
};

}  // namespace orlax
