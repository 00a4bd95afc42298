/*
 * Takes a load through opening, parsing, storing and committing, and rolls the store back when one
 * of these fails. The steps run inside reportingErrors, which turns an exception into a message
 * and false, so loadGraph has one kind of failure to handle. TimingReport cuts the elapsed time
 * into adjoining phases, each starting where the one before it ended.
 */
#include "formats/graph_load.h"

#include <chrono>
#include <string_view>

#include "store/model/insert_context.h"
#include "store/model/store.h"
#include "store/support/error_text.h"

namespace orlax {
namespace {

// The time that each phase of a load took, in whole seconds.
class TimingReport {
 public:
  using Clock = std::chrono::steady_clock;

  void endPhase(std::string_view name, Clock::time_point end = Clock::now()) {
    addLine(name, end - phaseStart_);
    phaseStart_ = end;
  }

  std::string_view finish() {
    // Runs to the end of the last phase, not to the present moment.
    addLine("all", phaseStart_ - start_);
    return lines_.view();
  }

 private:
  void addLine(std::string_view name, Clock::duration time) {
    // The division drops fractions line by line: phases of 1.6 and 1.7 seconds print as 1 and 1,
    // but "all" prints 3.
    lines_ << '\t' << name << " = " << time / std::chrono::seconds(1) << " sec\n";
  }

  const Clock::time_point start_ = Clock::now();
  Clock::time_point phaseStart_ = start_;
  COutStream lines_;
};

}  // namespace

bool loadGraph(CInsertContext& target, const LoadSteps& steps, COutStream& messages, bool timing) {
  TimingReport report;
  if (!reportingErrors(messages, steps.open)) {
    theStore().rollback();
    return false;
  }
  report.endPhase("creation");
  const bool parsed = reportingErrors(messages, steps.parse);
  report.endPhase("parsing");

  // A failed commit counts as rollback time, as a failed indexing does.
  TimingReport::Clock::time_point indexed;
  const auto store = [&] {
    target.storeGraph();
    indexed = TimingReport::Clock::now();
    theStore().commit();
    return true;
  };
  if (parsed && reportingErrors(messages, store)) {
    // Uses the moment noted between storeGraph and commit, so the commit phase starts there
    // although both ran in one step.
    report.endPhase("indexing", indexed);
    report.endPhase("commit");
    const int32_t count = target.graph().tripleCount;
    if (timing) messages << report.finish() << "SUCCESS: " << count << " triples inserted\n";
    return true;
  }
  theStore().rollback();
  report.endPhase("rollback");
  if (timing) messages << report.finish() << "FAILED: (rollback)\n";
  return false;
}

bool reportingErrors(COutStream& messages, const std::function<bool()>& step) {
  try {
    return step();
  } catch (...) {
    messages << currentErrorText() << '\n';
    return false;
  }
}

}  // namespace orlax
