/*
 * Writes rules as text in two passes: the first collects the namespaces of the constants in all
 * rules, the second writes each rule after the prefixes are declared. The braced and the Datalog
 * shape share writeBody, which is handed the method that writes one atom, and both end in
 * writeTerm. There an atom's slot decides: kConstant means the term in the atom's key, any other
 * value is an index into the rule's variable names.
 */
#include "formats/writers/rule_writer.h"

#include "formats/writers/turtle_writer.h"

namespace orlax {
namespace {

template <class Visit>
void forEachAtom(const DBrule& rule, Visit visit) {
  visit(rule.head);
  for (const DBatom& atom : rule.body) visit(atom);
  for (const DBatom& atom : rule.negated) visit(atom);
}

// One variable predicate anywhere, even in a negated atom, puts the whole rule in braces, because
// writeDatalogAtom writes the key's predicate without looking at its slot.
bool hasVariablePredicate(const DBrule& rule) {
  bool found = false;
  forEachAtom(rule, [&](const DBatom& atom) { found |= atom.predicateSlot != DBatom::kConstant; });
  return found;
}

class CRule2stream : CTurtle2stream {
 public:
  explicit CRule2stream(COutStream& out) : CTurtle2stream(out, kRuleText) {}

  void writeRuleSet(std::span<const DBrule> rules, RuleForm form) {
    for (const DBrule& rule : rules) {
      forEachAtom(rule, [&](const DBatom& atom) { collectAtomNamespaces(atom); });
    }
    writePrefixes();
    for (const DBrule& rule : rules) {
      if (form == RuleForm::kDatalog && !hasVariablePredicate(rule)) {
        writeDatalogRule(rule);
      } else {
        writeBracedRule(rule);
      }
      out_ << ".\n\n";
    }
  }

 private:
  void collectAtomNamespaces(const DBatom& atom) {
    const DBtripleKey& key = atom.key;
    if (atom.subjectSlot == DBatom::kConstant) collectNamespace(key.subject);
    if (atom.predicateSlot == DBatom::kConstant) collectNamespace(key.predicate);
    if (atom.objectSlot == DBatom::kConstant) {
      // A literal is written with its datatype's IRI, so that is the name which may need a prefix.
      collectNamespace(key.object.isResource() ? key.object.resource() : key.object.datatype);
    }
  }

  void writeDatalogRule(const DBrule& rule) {
    writeDatalogAtom(rule.head, rule);
    out_ << " :- \n";
    writeBody(rule, &CRule2stream::writeDatalogAtom, ",\n", "\t");
  }

  void writeBracedRule(const DBrule& rule) {
    out_ << '{';
    writeBody(rule, &CRule2stream::writeTripleAtom, ".\n", "");
    out_ << "} => \n\t{";
    writeTripleAtom(rule.head, rule);
    out_ << '}';
  }

  void writeBody(const DBrule& rule, void (CRule2stream::*writeAtom)(const DBatom&, const DBrule&),
                 std::string_view separator, std::string_view indent) {
    // Empty before the first atom, the separator after it. Both lists share it, so a body of one
    // atom and one negated atom gets a single separator between the two, and "not " follows it.
    std::string_view before;
    const auto writeAtoms = [&](std::span<const DBatom> atoms, std::string_view sign) {
      for (const DBatom& atom : atoms) {
        out_ << before << indent << sign;
        (this->*writeAtom)(atom, rule);
        before = separator;
      }
    };
    writeAtoms(rule.body, "");
    writeAtoms(rule.negated, "not ");
  }

  void writeDatalogAtom(const DBatom& atom, const DBrule& rule) {
    writeStoredResource(atom.key.predicate);
    out_ << '(';
    writeTerm(DBobject::ofResource(atom.key.subject), atom.subjectSlot, rule);
    out_ << ',';
    writeTerm(atom.key.object, atom.objectSlot, rule);
    out_ << ')';
  }

  void writeTripleAtom(const DBatom& atom, const DBrule& rule) {
    writeTerm(DBobject::ofResource(atom.key.subject), atom.subjectSlot, rule);
    out_ << ' ';
    writeTerm(DBobject::ofResource(atom.key.predicate), atom.predicateSlot, rule);
    out_ << ' ';
    writeTerm(atom.key.object, atom.objectSlot, rule);
  }

  void writeTerm(const DBobject& constant, int32_t slot, const DBrule& rule) {
    if (slot == DBatom::kConstant) return writeObject(constant);
    // The name goes out as it is, without escapes. With the names "a" and "b", slot 1 gives "?b".
    requireUtf8(rule.variableNames[slot]);
    out_ << '?' << rule.variableNames[slot];
  }
};

}  // namespace

void writeRuleSet(COutStream& out, std::span<const DBrule> rules, RuleForm form) {
  CRule2stream(out).writeRuleSet(rules, form);
}

}  // namespace orlax
