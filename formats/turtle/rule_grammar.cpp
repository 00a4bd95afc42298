// Rule texts, in the Datalog form and in the braced form.
#include "formats/turtle/turtle_interpret.h"

namespace orlax {

// A set `ruleSet_` is also what makes blankNodeTerm() refuse its node. After an error the rules
// read so far stay in `ruleSet`, the last one perhaps half filled.
bool CTurtleInterpret::parseRuleSet(DBrules& ruleSet) {
  ruleSet_ = &ruleSet;
  return parse(&CTurtleInterpret::ruleDocument);
}

// ruleDocument: (directive '.'? | datalogRule '.' | braceRule '.'?)*
void CTurtleInterpret::ruleDocument() {
  constexpr TokenSet kStart = kDirectiveStart | kVerbStart | kOpenBrace;
  while (tokens_.at(kStart, kEnd)) {
    if (kDirectiveStart.has(tokens_.token())) {
      directive(kStart | kDot);
      tokens_.accept(kDot, kStart);
      continue;
    }
    // The rule is added before it is read, since ruleBody() and variable() write into the last
    // one. Slots count within one rule, so the map starts empty.
    ruleSet_->rules.emplace_back();
    variableSlots_.clear();
    if (tokens_.token() == kOpenBrace) {
      braceRule(kStart | kDot);
      tokens_.accept(kDot, kStart);
    } else {
      datalogRule(kStart | kDot);
      tokens_.expect(kDot, kStart);
    }
  }
  // Only here can a text be complete with an IRI, that of a directive, as its last token.
  if (tokens_.cutOff()) tokens_.turtleSemanticError("unterminated uri");
}

// datalogRule: datalogAtom ':-' datalogAtom (',' 'not'? datalogAtom)*
void CTurtleInterpret::datalogRule(TokenSet follow) {
  // In this form the head is read first, so its variables get the lowest slots.
  ruleSet_->rules.back().head = datalogAtom(follow | kIf);
  tokens_.expect(kIf, follow);
  ruleBody(&CTurtleInterpret::datalogAtom, kComma, follow);
}

// braceRule: '{' triplePattern ('.' 'not'? triplePattern)* '}' '=>' '{' triplePattern '}'
void CTurtleInterpret::braceRule(TokenSet follow) {
  const TokenSet head = follow | kVariable | kCloseBrace;
  tokens_.nextTurtleToken();
  // The body comes first here, so its variables are numbered before those of the head.
  ruleBody(&CTurtleInterpret::triplePattern, kDot, head | kImplies);
  tokens_.expect(kCloseBrace, head | kImplies);
  tokens_.expect(kImplies, head);
  tokens_.expect(kOpenBrace, head);
  ruleSet_->rules.back().head = triplePattern(follow | kCloseBrace);
  tokens_.expect(kCloseBrace, follow);
}

// Both forms share this loop and pass in their own atom rule. The first atom can't be negated, so
// `body` holds at least one atom. With the body "q(?x,?z), not r(?z,?y)", q goes to `body`, r to
// `negated`, and the whole set is marked as using negation.
void CTurtleInterpret::ruleBody(AtomRule atom, TurtleToken separator, TokenSet follow) {
  DBrule& rule = ruleSet_->rules.back();
  rule.body.push_back((this->*atom)(follow | separator));
  // A separator commits to another atom: a dot right before the closing brace ends the parse with
  // a message that asks for a variable.
  while (tokens_.accept(separator, follow)) {
    const bool negated = tokens_.accept(kNot, follow | separator);
    (negated ? rule.negated : rule.body).push_back((this->*atom)(follow | separator));
    ruleSet_->withNegation |= negated;
  }
}

// datalogAtom: verb '(' ruleTerm ',' ruleObjectTerm ')'
DBatom CTurtleInterpret::datalogAtom(TokenSet follow) {
  const TokenSet arguments = follow | kVariable | kComma | kCloseParen;
  DBatom atom;
  // The predicate is a constant in this form, so `predicateSlot` keeps its initial value.
  atom.key.predicate = verb(arguments | kOpenParen);
  tokens_.expect(kOpenParen, arguments);
  ruleTerm(atom.key.subject, atom.subjectSlot, arguments);
  tokens_.expect(kComma, arguments | kObjectStart);
  ruleObjectTerm(atom, follow | kCloseParen);
  tokens_.expect(kCloseParen, follow);
  return atom;
}

// triplePattern: ruleTerm ruleTerm ruleObjectTerm
DBatom CTurtleInterpret::triplePattern(TokenSet follow) {
  DBatom atom;
  ruleTerm(atom.key.subject, atom.subjectSlot, follow | kObjectStart);
  // Unlike in datalogAtom(), the predicate may be a variable.
  ruleTerm(atom.key.predicate, atom.predicateSlot, follow | kObjectStart);
  ruleObjectTerm(atom, follow);
  return atom;
}

// ruleTerm: resource | variable
void CTurtleInterpret::ruleTerm(ResourceRef& constant, int32_t& slot, TokenSet follow) {
  // Fills either `constant` or `slot` and leaves the other as it was. If nothing fits, variable()
  // raises the error.
  if (tokens_.at(kResourceStart, follow | kVariable | kBlankNodeStart)) {
    constant = resource(follow);
  } else if (kBlankNodeStart.has(tokens_.token())) {
    refuseBlankNode();
  } else {
    slot = variable(follow);
  }
}

// ruleObjectTerm: variable | object
void CTurtleInterpret::ruleObjectTerm(DBatom& atom, TokenSet follow) {
  if (tokens_.at(kVariable, follow | kObjectStart)) {
    atom.objectSlot = variable(follow);
  } else {
    atom.key.object = object(follow);
  }
}

int32_t CTurtleInterpret::variable(TokenSet follow) {
  tokens_.require(kVariable, follow);
  std::vector<mystring>& names = ruleSet_->rules.back().variableNames;
  // A new name gets the current size as its slot and is then appended, so slot i belongs to
  // variableNames[i]. In "p(?x,?y) :- q(?x,?z)" x is 0, y is 1 and z is 2; the second ?x finds 0
  // again.
  const auto [entry, isNew] = variableSlots_.try_emplace(tokens_.text(), int32_t(names.size()));
  if (isNew) names.emplace_back(tokens_.text());
  tokens_.nextTurtleToken();
  return entry->second;
}

// A rule set has no graph for the node to live in.
void CTurtleInterpret::refuseBlankNode() const {
  tokens_.turtleSemanticError("blank node or collection in a rule");
}

}  // namespace orlax
