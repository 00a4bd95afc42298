// What the fuzz targets share: a small store that holds a little of everything, and a way to tell
// whether anything in it has changed.
//
// - The store is made once for each process, committed, and its file kept; restoreStore() puts
//   that file back, so every input meets the same store.
// - Nothing here takes the store lock: a target runs on one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace orlax::fuzz {

// The named graph, with triples of every kind of term, and the rule set of the store.
inline constexpr std::string_view kGraphUri = "http://fuzz.test/g";
inline constexpr std::string_view kRulesUri = "http://fuzz.test/rules";
// A graph that the store does not hold.
inline constexpr std::string_view kNewGraphUri = "http://fuzz.test/new";

// Opens the store unless it is open. The path is that of the store's file.
std::string openStore();

// require(), for what has been committed: after the store is closed and opened again, it holds the
// same. Then puts the kept file back, as restoreStore() does.
void requireDurableThenRestore();

// Closes the store and opens the kept file again.
void restoreStore();

// All that the store holds, as text: every graph's record and triples, every rule set and every
// namespace. Needs the store open.
std::string describeStore();

// require(), for what every committed store holds: each graph's three indexes hold as many
// triples as its record counts.
void requireSound();

// require(), for a graph that has just been committed: what each writer makes of it loads again as
// a graph with the same triples. A graph that a format cannot hold is not written in it.
void requireRoundTrips(std::string_view uri);

// The input as text.
inline std::string_view textOf(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// Ends the process, with `what` and the input's effect on standard error, when `holds` is false.
void require(bool holds, std::string_view what, std::string_view detail = {});

// require(), for a refused write: the store must be as `before` describes it.
void requireUnchanged(const std::string& before, std::string_view what);

}  // namespace orlax::fuzz
