/*
 * Answers calls by working rules backwards from their heads, with tables of answers so that
 * recursive rules come to an end. run() takes tasks off the agenda; a goal's next atom is matched
 * with stored triples, a complete table, or a growing one that it then follows as a consumer. A
 * proved goal adds its head to its table, which wakes the consumers waiting there. All steps share
 * two buffers: frame_ holds the frame of the goal last taken, and unified_ the result of the last
 * unify().
 */
#include "query/rules/solver.h"

#include <algorithm>
#include <utility>

#include "formats/writers/triple_writer.h"
#include "query/vm/cursors.h"
#include "store/support/error_text.h"

namespace orlax {
namespace {

// Whether every answer to the goal's atom is one of its table, but for the terms of the two calls.
bool isTailCall(const CGoal& goal, const CodedTriple& call) {
  if (!goal.next().isProved() || goal.atom().repeatsVariable()) return false;
  // For the call (a, p, 0) and the rule ?x p ?z if ?x p ?y and ?y p ?z, a last atom called as (b,
  // p, 0) passes: its object is the head's own variable, and addAnswer() puts a back in place of
  // b.
  return std::all_of(std::begin(kSlots), std::end(kSlots), [&](Slot slot) {
    if (goal.table->call[slot]) return call[slot] != 0;
    return !call[slot] && goal.atom().cells[slot] == goal.rule->head.cells[slot];
  });
}

[[noreturn]] void throwNegativeCircle(const CodedTriple& call, const TermCodes& codes) {
  constexpr std::string_view kFreeTerms[] = {"?s", "?p", "?o"};
  COutStream message;
  message << "rules are not stratified: ";
  for (Slot slot : kSlots) {
    if (call[slot]) {
      CTriple2stream(message, kListing).writeObject(codes.decode(call[slot]));
    } else {
      message << kFreeTerms[slot];
    }
    message << ' ';
  }
  message << "depends on its own negation";
  throwText(message.view());
}

}  // namespace

// Returns false when `visit` ended the search by returning false, and true when it ran through
// every match.
template <class Visit>
bool Solver::forEachStored(const CodedTriple& call, const Visit& visit) {
  return forEachMatch(graphs_, codes_.decode(call),
                      [&](const DBtripleKey& triple) { return visit(codes_.encode(triple)); });
}

CAnswerTable& Solver::getAnswerTable(const CodedTriple& call) {
  CallRecord& record = recordOf(call);
  if (record.table) return *record.table;
  CAnswerTable& table = createTable(call, record);
  run();
  return table;
}

Solver::CallRecord& Solver::recordOf(const CodedTriple& call) {
  uint32_t number = calls_.insert(call);
  // A new call gets the number records_.size(), so the numbers of calls_ stay the indexes of
  // records_. A record may lack a table, as tail calls make records too.
  return number < records_.size() ? records_[number] : records_.emplace_back();
}

void Solver::run() {
  while (!agenda_.empty()) {
    Agenda::Task task = agenda_.take(frame_);
    if (const CGoal* goal = std::get_if<CGoal>(&task)) {
      goal->isNegated() ? resolveNegatedAtom(*goal) : resolveFirstAtom(*goal);
    } else if (Consumer** consumer = std::get_if<Consumer*>(&task)) {
      feed(**consumer);
    } else {
      incomplete_.completeCall(*std::get<CAnswerTable*>(task));
    }
  }
  consumers_.reset();
}

CAnswerTable& Solver::createTable(const CodedTriple& call, CallRecord& record) {
  CAnswerTable& table = tables_.emplace_back(call, uint32_t(tables_.size()));
  record.table = &table;
  incomplete_.push(table);
  // Must go on the agenda before the goals of the call: the last added comes off first, so the
  // table comes up for completion only after all the work they lead to.
  agenda_.add(table);
  evaluateCall(call, table);
  return table;
}

void Solver::evaluateCall(const CodedTriple& call, CAnswerTable& table) {
  if (isStoredPredicate(call[kPredicateSlot])) {
    forEachStored(call, [&](const CodedTriple& triple) {
      addAnswer(table, triple);
      return true;
    });
  }
  // Backwards, so that they come off the agenda in the order written.
  std::span<const Rule* const> rules = program_.candidates(call);
  std::for_each(rules.rbegin(), rules.rend(), [&](const Rule* rule) {
    if (unify(rule->head, rule->firstFrame, call)) processGoal({rule, &table, 0}, unified_);
  });
}

// Most predicates of heads are in no stored triple. Knowing so saves a search for each call.
bool Solver::isStoredPredicate(TermCode predicate) {
  auto [entry, isNew] = storedPredicates_.try_emplace(predicate);
  if (isNew) entry->second = !forEachStored({0, predicate, 0}, [](const auto&) { return false; });
  return entry->second;
}

void Solver::resolveFirstAtom(const CGoal& goal) {
  const CodedTriple call = goal.atom().applyBindings(frame_);
  if (TermCodes::misplacesLiteral(call)) return;
  auto resolve = [&](const CodedTriple& answer) {
    resolveWithAnswer(goal, frame_, answer);
    return true;
  };
  if (!program_.mayAnswer(call)) {
    forEachStored(call, resolve);
    return;
  }

  CallRecord& record = recordOf(call);
  if (record.table && record.table->complete) {
    // A complete table gets no more answers, so its keys do not move during this walk.
    for (const CodedTriple& answer : record.table->answers.keys()) resolve(answer);
  } else if (record.table) {
    addConsumer(goal, *record.table);
  } else if (isTailCall(goal, call)) {
    resolveTailCall(goal, call, record);
  } else {
    suspendForNewCall(goal, call, record);
  }
}

void Solver::resolveNegatedAtom(const CGoal& goal) {
  const CodedTriple call = goal.atom().applyBindings(frame_);
  // Matching writes to unified_ alone, so the goal goes on with frame_ as it was: a negated atom
  // binds nothing.
  auto misses = [&](const CodedTriple& answer) { return !unify(goal.atom(), frame_, answer); };
  if (TermCodes::misplacesLiteral(call)) return processGoal(goal.next(), frame_);
  if (!program_.mayAnswer(call)) {
    if (forEachStored(call, misses)) processGoal(goal.next(), frame_);
    return;
  }

  CallRecord& record = recordOf(call);
  if (!record.table) return suspendForNewCall(goal, call, record);
  // A growing table may still get the answer that refutes the goal, so having no match yet proves
  // nothing.
  if (!record.table->complete) throwNegativeCircle(call, codes_);
  std::span<const CodedTriple> answers = record.table->answers.keys();
  if (std::all_of(answers.begin(), answers.end(), misses)) processGoal(goal.next(), frame_);
}

// A call that a second table asks for is worth a table of its own.
void Solver::resolveTailCall(const CGoal& goal, const CodedTriple& call, CallRecord& record) {
  // This table already gets the answers to that call; evaluating it again would add none, and on
  // circular data would not end.
  if (record.tailCaller == goal.table) return;
  if (record.tailCaller) return suspendForNewCall(goal, call, record);
  record.tailCaller = goal.table;
  evaluateCall(call, *goal.table);
}

// The goal comes up again, at the same atom, after all the work of the new table.
void Solver::suspendForNewCall(const CGoal& goal, const CodedTriple& call, CallRecord& record) {
  agenda_.add(goal, frame_);
  createTable(call, record);
}

void Solver::addConsumer(const CGoal& goal, CAnswerTable& source) {
  // With tables 0, 1 and 2 each leading a group, reading table 0 leaves only 0 as a leader, so 1
  // and 2 are not completed before it.
  incomplete_.joinWith(source);
  Consumer& consumer = consumers_.allocArray<Consumer>(1).front();
  consumer = {goal, consumers_.allocArray<TermCode>(frame_.size()), &source};
  std::copy(frame_.begin(), frame_.end(), consumer.frame.begin());
  feed(consumer);
}

void Solver::feed(Consumer& consumer) {
  CAnswerTable& source = *consumer.source;
  while (consumer.answersRead < source.answers.size()) {
    const CodedTriple answer = source.answers[consumer.answersRead++];  // the table may grow
    resolveWithAnswer(consumer.goal, consumer.frame, answer);
  }
  // Joins the waiting list only after catching up. Answers that arrive during the loop are read by
  // the loop itself, so the consumer is not put on the agenda twice.
  consumer.nextWaiting = std::exchange(source.waiting, &consumer);
}

inline bool Solver::unify(const Atom& atom, std::span<const TermCode> frame,
                          const CodedTriple& triple) {
  // The copy leaves `frame` intact for the next answer. `frame` must not be unified_ itself, and
  // the result lasts until the next call.
  unified_.assign(frame.begin(), frame.end());
  return atom.unify(triple, unified_);
}

inline void Solver::resolveWithAnswer(const CGoal& goal, std::span<const TermCode> frame,
                                      const CodedTriple& answer) {
  if (unify(goal.atom(), frame, answer)) processGoal(goal.next(), unified_);
}

void Solver::processGoal(const CGoal& goal, std::span<const TermCode> frame) {
  if (!goal.isProved()) return agenda_.add(goal, frame);
  const CodedTriple head = goal.rule->head.applyBindings(frame);
  if (!TermCodes::misplacesLiteral(head)) addAnswer(*goal.table, head);
}

void Solver::addAnswer(CAnswerTable& table, CodedTriple answer) {
  // The answer to a tail call has that call's terms in these places.
  for (Slot slot : kSlots) {
    if (table.call[slot]) answer[slot] = table.call[slot];
  }
  const size_t known = table.answers.size();
  // A repeated answer wakes nobody, which is what lets circular rules run dry.
  if (table.answers.insert(answer) < known) return;
  // Moves every waiting consumer to the agenda and leaves the list empty; feed() links each one in
  // again once it has caught up.
  for (; table.waiting; table.waiting = table.waiting->nextWaiting) agenda_.add(*table.waiting);
}

}  // namespace orlax
