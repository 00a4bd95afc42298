/*
 * Checks entity references with a worklist held in one string: the value of each entity found is
 * appended, so the same loop reaches the references inside it.
 */
#include "formats/rdfxml/declared_entities.h"

#include <utility>

namespace orlax {

bool DeclaredEntities::cover(std::string_view markup) {
  std::string text(markup);  // grows by the values that are found
  for (size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at)) {
    ++at;
    const std::string_view name = std::string_view(text).substr(at, text.find(';', at) - at);
    if (name.starts_with('#')) continue;
    const auto entity = unchecked_.find(name);
    if (entity == unchecked_.end()) return false;
    // The value is emptied as it is taken, so entities that refer to each other cannot keep the
    // loop going.
    text += std::exchange(entity->second, {});
  }
  return true;
}

}  // namespace orlax
