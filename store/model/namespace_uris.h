// The vocabularies that the system knows by heart.
#pragma once

#include <string_view>

namespace orlax {

inline constexpr std::string_view kRdfNamespace = "http://www.w3.org/1999/02/22-rdf-syntax-ns#";
inline constexpr std::string_view kRdfsNamespace = "http://www.w3.org/2000/01/rdf-schema#";
inline constexpr std::string_view kXsdNamespace = "http://www.w3.org/2001/XMLSchema#";
inline constexpr std::string_view kXsdDecimal = "http://www.w3.org/2001/XMLSchema#decimal";

struct UsualPrefix {
  std::string_view prefix, uri;
};

// In the order in which a new store records them.
inline constexpr UsualPrefix kUsualPrefixes[] = {
    {"rdf", kRdfNamespace},
    {"rdfs", kRdfsNamespace},
    {"xsd", kXsdNamespace},
    {"foaf", "http://xmlns.com/foaf/0.1/"},
    {"owl", "http://www.w3.org/2002/07/owl#"},
    {"dc", "http://purl.org/dc/elements/1.1/"},
};

}  // namespace orlax
