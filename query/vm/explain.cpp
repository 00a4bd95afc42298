/*
 * Prints a compiled program as readable text, one instruction to a line. A table gives each opcode
 * a format; the explainer copies its plain characters and fills each marked field from the
 * instruction itself or from the program's graphs, regexes and functions. Terms become text
 * according to their kind and datatype. The table is looked up by the number of the opcode, so its
 * order is checked at compile time.
 */
#include "query/vm/explain.h"

#include <iterator>

#include "formats/writers/triple_writer.h"
#include "query/syntax/builtins.h"
#include "query/vm/values.h"
#include "store/support/text.h"

namespace orlax {
namespace {

using enum Opcode;

// A "%" and a letter stand for a part of the instruction: see Explainer::dumpField.
struct Listing {
  Opcode opcode;
  std::string_view format;
};

// The place of an entry is the number of its opcode. CALL_WITH_GRAPH and CALL_FOR_VARIABLE keep
// the address to call in the argument, because the graph or variable fills the operand, so they
// use %N where CALL uses %n.
constexpr Listing kListings[] = {
    {END, "END\t"},
    {SET_REG_VAR, "%S =\t\t?%v"},
    {SET_REG_RES, "%S =\t\t%t"},
    {SET_OBJ_LIT, "%S =\t\t%t"},
    {SET_VAR_REG, "?%v =\t%S"},
    {SET_VAR_RES, "?%V =\t\t%t"},
    {PUSH, "PUSH\t\t%t"},
    {PUSHVAR, "PUSHVAR\t\t?%v"},
    {CLEARSTACK, "CLEARSTACK"},
    {COMPUTE, "COMPUTE\t%C\tgoto %n"},
    {CALL, "CALL\t\t%n"},
    {RETURN, "RETURN"},
    {GOTO, "GOTO\t\t%n"},
    {CLEAR_SPO, "CLEAR SPO"},
    {SAVEVARS, "SAVEVARS\t%N"},
    {RESTOREVARS, "RESTOREVARS\t%N"},
    {SET_FLAG, "SET_FLAG\t%N\t%b"},
    {IF_FLAG, "IF_FLAG\t\t%N\tgoto %n"},
    {IF_NOTFLAG, "IF_NOTFLAG\t%N\tgoto %n"},
    {RETURN_IF, "RETURN IF\t%s != %S"},
    {CURSOR_EXACT, "%K\t\t%n"},
    {CURSOR_ALL, "%K ()     call %n"},
    {CURSOR_ANY, "%K (?)     call %n"},
    {CURSOR_S, "%K (S)     call %n"},
    {CURSOR_SP, "%K (SP)     call %n"},
    {CURSOR_P, "%K (P)     call %n"},
    {CURSOR_PO, "%K (PO)     call %n"},
    {CURSOR_O, "%K (O)     call %n"},
    {CURSOR_OS, "%K (OS)     call %n"},
    {ROW_INSERT, "ROW_INSERT"},
    {TREE_INSERT, "TREE_INSERT"},
    {ROW_RETRACT, "ROW_RETRACT"},
    {BUILTIN, "BUILTIN\t%B   if true goto %n"},
    {REGEX, "REGEX\t\t\"%R\"   if true goto %n"},
    {FUNCTION, "FUNCTION\t%F   if true goto %n"},
    {LT, "<\t\t%n"},
    {LE, "<=\t\t%n"},
    {GT, ">\t\t%n"},
    {GE, ">=\t\t%n"},
    {EQ, "=\t\t%n"},
    {NE, "!=\t\t%n"},
    {NOTNULL, "!=NULL\t%n"},
    {CALL_WITH_GRAPH, "CALL\t%N\tWITH GRAPH <%g>"},
    {CALL_FOR_VARIABLE, "CALL\t%N\tFOR VARIABLE ?%v"},
    {TREE_2_ROWS, "TREE_2_ROWS"},
    {SORT_ROWS, "SORT_ROWS\t%n"},
    {ROWCMP, "ROWCMP\t\t%D"},
    {INSERT_INTO, "INSERT INTO\t%g"},
    {RETRACT_FROM, "RETRACT FROM\t%g"},
    {NOP, "NOP"},
    {LEAVE_GRAPH, "LEAVE GRAPH"},
    {TRUTH, "TRUTH\t\t%n"},
};

// Compares the place of each entry with its opcode, then the length of the table with TRUTH, which
// therefore has to stay the last opcode. An entry left out or swapped stops the build instead of
// printing wrong names.
constexpr bool listsEveryOpcodeInOrder() {
  for (size_t i = 0; i < std::size(kListings); ++i) {
    if (kListings[i].opcode != Opcode(i)) return false;
  }
  return std::size(kListings) == size_t(TRUTH) + 1;
}
static_assert(listsEveryOpcodeInOrder());

// A number other than those of the subject and predicate gives the object. The space after OBJ
// makes the three names equally wide.
std::string_view slotName(uint32_t slot) {
  return slot == kSubjectSlot ? "SUBJ" : slot == kPredicateSlot ? "PRED" : "OBJ ";
}

class Explainer {
 public:
  Explainer(COutStream& out, const Program& program, const VariableTable& variables)
      : out_(out), program_(program), variables_(variables) {}

  void dumpInstruction(const vmInstr_t& instruction) {
    std::string_view format = kListings[size_t(instruction.opcode)].format;
    for (size_t i = 0; i < format.size(); ++i) {
      if (format[i] == '%') {
        // Steps over the letter too, so that it is not printed as plain text. A format may not end
        // in a lone %, since this would read past its end.
        dumpField(format[++i], instruction);
      } else {
        out_ << format[i];
      }
    }
  }

 private:
  // Capitals show the argument, small letters the operand.
  COutStream& dumpField(char field, const vmInstr_t& instruction) {
    // Capitals come before small letters in ASCII. For IF_FLAG with argument 2 and word 17, %N
    // takes 2 and %n takes 17, so the line reads IF_FLAG, 2, goto 17.
    uint32_t number = field < 'a' ? instruction.argument : instruction.word();
    switch (field) {
      case 'S':
      case 's':
        return out_ << slotName(number);
      case 'V':
      case 'v':
        return out_ << variables_.name(number);
      case 'B':
        return out_ << sparqlTokenName(syntaxOf(Builtin(number)).keyword);
      case 'C':
        return out_ << char(number);
      case 'D':
        return out_ << (number ? "ASC" : "DESC");
      case 'F':
        return out_ << program_.functions[number]->name;
      case 'K':
        return out_ << (number ? "DATALOG" : "CURSOR");
      case 'R':
        return out_ << program_.regexes[number].pattern();
      case 'b':
        return out_ << booleanText(number != 0);
      case 'g':
        return out_ << program_.graphs[number].uri;
      case 't':
        // A literal needs the whole operand, with its datatype; for a resource the word is enough.
        return instruction.operand.term.isLiteral() ? dumpLiteral(instruction.operand)
                                                    : dumpResource({number});
      default:
        return out_ << number;
    }
  }

  COutStream& dumpResource(ResourceRef resource) {
    if (!resource) return out_ << "<->";
    return out_ << '<' << ResourceView(resource).text() << '>';
  }

  COutStream& dumpLiteral(const vmValue_t& value) {
    ResourceRef datatype = value.term.datatype;
    // Comes before the native test, whose branch writes the text without quotes or type.
    if (datatype == wellKnown.xsdDateTime) {
      return out_ << '"' << nativeText(value.term) << "\"^^xsd::dateTime";
    }
    if (value.term.isNative()) return out_ << nativeText(value.term);
    ValueText text(value);
    // Decimals stand bare, like native values; the literals after this point are quoted.
    if (datatype == wellKnown.xsdDecimal) return out_ << text.text();
    out_ << '"' << text.text() << '"';
    if (!text.language().empty()) return out_ << '@' << text.language();
    // A literal with a language has already returned, and a plain xsd:string is left without a
    // type.
    if (datatype != wellKnown.xsdString) {
      out_ << "^^";
      CTriple2stream(out_, kListing).writeResource(datatypeIri(value));
    }
    return out_;
  }

  COutStream& out_;
  const Program& program_;
  const VariableTable& variables_;
};

}  // namespace

void dumpCode(COutStream& out, const Program& program, const VariableTable& variables) {
  Explainer explainer(out, program, variables);
  for (uint32_t index = 0; index < program.here(); ++index) {
    const vmInstr_t& instruction = program.code[index];
    // Jumps and calls name their target by this same index, so it can be looked up in the listing.
    out << index << '\t';
    explainer.dumpInstruction(instruction);
    out.endLine();
    Opcode opcode = instruction.opcode;
    // RETURN_IF is not among these, since control runs on when its two registers are equal.
    if (opcode == END || opcode == RETURN || opcode == GOTO) out.endLine();
  }
}

}  // namespace orlax
