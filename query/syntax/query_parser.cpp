/*
 * Reads one query from its text into a Query: prologue, head, dataset clauses, pattern, then
 * ordering and limits. Each step consumes its tokens through the shared parser and writes straight
 * into the Query, so a parse that throws leaves it partly filled. Awaiting objects in nested
 * scopes tell the error reports which tokens may still come. The columns of "*" are filled in
 * last, once all variables are known.
 */
#include "query/syntax/query_parser.h"

#include <algorithm>
#include <limits>

#include "query/syntax/parser.h"
#include "store/support/numbers.h"
#include "store/support/text.h"

namespace orlax {
namespace {

class QueryParser : SparqlParser {
 public:
  QueryParser(std::string_view text, COutStream& messages, Query& query)
      : SparqlParser(text, messages, query.prologue, query.variables), query_(query) {}

  void parse();

 private:
  static constexpr TokenSet kStartsForm = {token::kSelect, token::kConstruct, token::kDescribe,
                                           token::kAsk};
  static constexpr TokenSet kStartsModifier = {token::kOrder, token::kLimit, token::kOffset};
  static constexpr TokenSet kFollowsHead = kStartsWhere | TokenSet{token::kFrom};

  void parseHead();
  void parseSelectHead();
  void parseConstructHead();
  void parseDescribeHead();
  void parseDatasetClause();
  void parseBody();
  void parseOrderClause();
  OrderCondition parseOrderCondition();
  void parseLimitOffsetClauses();
  uint32_t parseCount(const TokenSet& mayFollow);
  void projectAllVariables();

  Query& query_;
  bool projectsAll_ = false;
};

void QueryParser::parse() {
  {
    Awaiting awaiting(*this, kStartsForm);
    parsePrologue();
  }
  // No Awaiting is active here, so a wrong token is reported as unexpected; only at the end of the
  // text does the message say that SELECT was expected.
  if (!at(kStartsForm)) reportSyntaxError(token::kSelect);
  if (accept(token::kAsk)) {
    query_.form = QueryForm::kAsk;
    parseBody();
  } else {
    {
      // ASK takes no modifiers, so only the other forms await them. The scope ends before LIMIT
      // and OFFSET, which await their own successors.
      Awaiting awaiting(*this, kStartsModifier);
      parseHead();
      parseBody();
      if (accept(token::kOrder)) parseOrderClause();
    }
    parseLimitOffsetClauses();
  }
  expectEnd();
  if (projectsAll_) projectAllVariables();
}

void QueryParser::parseHead() {
  Awaiting awaiting(*this, kFollowsHead);
  if (accept(token::kSelect)) return parseSelectHead();
  if (accept(token::kConstruct)) return parseConstructHead();
  // parse() has checked the token and taken ASK itself, so only DESCRIBE is left.
  expect(token::kDescribe);
  parseDescribeHead();
}

void QueryParser::parseSelectHead() {
  query_.form = QueryForm::kSelect;
  if (accept(token::kDistinct)) {
    query_.duplicates = Duplicates::kDistinct;
  } else if (accept(token::kReduced)) {
    query_.duplicates = Duplicates::kReduced;
  }
  projectsAll_ = accept('*');
  if (projectsAll_) return;
  do {
    // A variable listed twice gives two columns.
    query_.projection.push_back(parseVariable().variable);
  } while (peek() == token::T_VAR);
}

void QueryParser::parseConstructHead() {
  query_.form = QueryForm::kConstruct;
  parseConstructTemplate(query_.constructTemplate);
  // Sized after the template is read, so that every variable in it has an index here. Columns
  // follow first appearance: a template of ?b ?p ?a and ?a ?p ?c gives ?b, ?p, ?a, ?c.
  std::vector<bool> projected(variables_.size());
  forEachPatternVariable(query_.constructTemplate, [&](uint32_t variable) {
    if (!projected[variable]) query_.projection.push_back(variable);
    projected[variable] = true;
  });
}

void QueryParser::parseDescribeHead() {
  query_.form = QueryForm::kDescribe;
  projectsAll_ = accept('*');
  if (projectsAll_) return;
  do {
    resTerm_t target = parseVarOrIriRef();
    if (target.isVariable()) {
      query_.projection.push_back(target.variable);
    } else if (target.isHeld()) {
      query_.describedIris.push_back(target.value.resource());
    }
  } while (at(kStartsVarOrIri));
}

void QueryParser::parseBody() {
  Awaiting awaiting(*this, kFollowsHead);
  while (accept(token::kFrom)) parseDatasetClause();
  // Only DESCRIBE may go without a pattern; for the other forms parseWhereClause is called
  // whatever the next token is.
  if (query_.form != QueryForm::kDescribe || at(kStartsWhere)) parseWhereClause(query_.where);
}

void QueryParser::parseDatasetClause() {
  bool rules = accept(token::kRules);
  // NAMED is not taken after RULES, so there it is left for parseIriText to meet.
  bool named = !rules && accept(token::kNamed);
  mystring iri = parseIriText();
  Dataset& dataset = query_.dataset;
  bool found = rules ? dataset.applyRulesClause(iri) : dataset.applyFromClause(iri, named);
  if (!found) semanticError(concat("unknown graph: ", iri));
}

void QueryParser::parseOrderClause() {
  // Static because Awaiting keeps a reference to the set, not a copy.
  static constexpr TokenSet kStartsKey = {token::kAsc, token::kDesc, token::T_VAR};
  Awaiting awaiting(*this, kStartsKey);
  expect(token::kBy);
  do {
    query_.orderBy.push_back(parseOrderCondition());
  } while (at(kStartsKey) || atConstraint());
}

OrderCondition QueryParser::parseOrderCondition() {
  if (accept(token::kAsc)) return {parseBrackettedExpression(), false};
  if (accept(token::kDesc)) return {parseBrackettedExpression(), true};
  if (atConstraint()) return {parseConstraint(), false};
  std::optional<uint32_t> variable = variables_.findVariable(expect(token::T_VAR));
  // An unknown variable is no error: the condition stays in the list without a key.
  if (!variable) return {};
  return {std::make_unique<exprVal_t>(term_t::ofVariable(*variable)), false};
}

void QueryParser::parseLimitOffsetClauses() {
  bool limitFirst = accept(token::kLimit);
  // The clauses come in either order, each at most once. The first count awaits the other keyword,
  // the second awaits nothing: after "LIMIT 5 OFFSET 10" no modifier can follow.
  if (limitFirst) query_.limit = parseCount({token::kOffset});
  bool hasOffset = accept(token::kOffset);
  if (hasOffset) query_.offset = limitFirst ? parseCount({}) : parseCount({token::kLimit});
  if (hasOffset && !limitFirst && accept(token::kLimit)) query_.limit = parseCount({});
  // With both clauses read nothing may go on, and expectEnd() reports what is left. Otherwise a
  // further clause was possible, so a stray token is unexpected.
  if (!hasOffset || !query_.limit) expectAwaited();
}

uint32_t QueryParser::parseCount(const TokenSet& mayFollow) {
  Awaiting awaiting(*this, mayFollow);
  // A number for which leadingInteger gives no value counts as 2147483647.
  return leadingInteger(expect(token::T_INTEGER)).value_or(std::numeric_limits<int32_t>::max());
}

void QueryParser::projectAllVariables() {
  // Runs after the whole text is read, as the pattern can name variables that the head did not.
  // Columns follow the order of the table.
  for (uint32_t variable = 0; variable < variables_.size(); ++variable) {
    if (!variables_.isHidden(variable)) query_.projection.push_back(variable);
  }
}

}  // namespace

void parseQuery(std::string_view text, COutStream& messages, Query& query) {
  QueryParser(text, messages, query).parse();
}

}  // namespace orlax
