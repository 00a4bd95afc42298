/*
 * Runs eight writers against two threads that keep closing and reopening the store, and checks
 * that no reader sees an account whose debit and credit differ. The accounts start at 0 before any
 * thread runs; each writer then raises both sides of its own account in one request, 25 times. The
 * threads work together through the store alone, so a call may find it closed, which `succeeded`
 * accepts as the one permitted failure. At the end each account must have reached 25.
 */
#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tests/frontends/c_store.h"

namespace orlax::test {
namespace {

using Threads = CStore;

constexpr int kWorkers = 8;
constexpr int kUpdatesEach = 25;

// False when another thread has the store closed.
bool succeeded(const char* failure) {
  if (failure) {
    EXPECT_STREQ(failure, "database closed");
    std::this_thread::yield();
  }
  return !failure;
}

// A worker's account has one debit and one credit, and they are equal outside an update.
void checkAccounts() {
  // The OPTIONAL parts keep the row of an account that lacks a side. Its cell then has no type and
  // fails the check, where a plain join would silently drop the row.
  const QueryResult result(
      "SELECT ?debit ?credit { ?a <owner> ?o OPTIONAL { ?a <debit> ?debit } "
      "OPTIONAL { ?a <credit> ?credit } }");
  if (!succeeded(result.failure)) return;
  ASSERT_EQ(result.rows, kWorkers);
  // A row has two cells, so eight rows are 16 cells, taken in steps of 2.
  for (const OrlaxDBcell* row = result.cells; row < result.cells + 2 * kWorkers; row += 2) {
    ASSERT_STREQ(row[0].type, "xsd:string");
    ASSERT_STREQ(row[0].value.string.text, row[1].value.string.text);
  }
}

std::string entry(int worker, std::string_view side, int amount) {
  return "{ <account" + std::to_string(worker) + "> <" + std::string(side) + "> \"" +
         std::to_string(amount) + "\" } ";
}

void work(int worker) {
  // The amount advances only after a success. A request refused by a closed store is sent again
  // with the same amount, because DELETE DATA names the value to take away.
  for (int amount = 0; amount < kUpdatesEach;) {
    std::string request;
    for (const char* side : {"debit", "credit"}) {
      request += "DELETE DATA " + entry(worker, side, amount) + "INSERT DATA " +
                 entry(worker, side, amount + 1);
    }
    EXPECT_STRNE(OrlaxDB_update((request + "DROP GRAPH <none>").c_str()), nullptr);
    if (succeeded(OrlaxDB_update(request.c_str()))) ++amount;
    for (int i = 0; i < 5; ++i) checkAccounts();
  }
}

// Ends with a result, a Lua state, an unfinished iterator and a finalizer that uses the store.
void visit() {
  checkAccounts();
  // The results are ignored, since the other reopening thread may have closed the store.
  exec("step = rdf.sparql 'SELECT * { ?s ?p ?o }' step()");
  exec("last = newproxy(true) getmetatable(last).__gc = rdf.graph.list");
}

TEST_F(Threads, ReadersNeverSeeHalfAnUpdate) {
  for (int worker = 0; worker < kWorkers; ++worker) {
    const std::string request = "INSERT DATA " + entry(worker, "owner", worker) + "INSERT DATA " +
                                entry(worker, "debit", 0) + "INSERT DATA " +
                                entry(worker, "credit", 0);
    ASSERT_STREQ(OrlaxDB_update(request.c_str()), nullptr);
  }
  {
    const auto reopen = [&](const std::stop_token& stop) {
      while (!stop.stop_requested()) {
        succeeded(OrlaxDB_close());
        // Opening succeeds even if the other thread has just done so.
        EXPECT_STREQ(OrlaxDB_open(options.c_str()), nullptr);
        for (int i = 0; i < 10; ++i) std::thread(visit).join();
      }
    };
    // Locals are destroyed in reverse order: the workers are joined first, then the reopeners are
    // told to stop. Each of those opens the store after its last close, so the final query finds
    // it open.
    const std::jthread reopeners[] = {std::jthread(reopen), std::jthread(reopen)};
    std::vector<std::jthread> workers;
    for (int worker = 0; worker < kWorkers; ++worker) workers.emplace_back(work, worker);
  }
  const std::string last = "SELECT * { ?a <credit> \"" + std::to_string(kUpdatesEach) + "\" }";
  EXPECT_EQ(QueryResult(last.c_str()).rows, kWorkers);
}

}  // namespace
}  // namespace orlax::test
