// Times are seconds since 1970-01-01T00:00:00Z. Nothing here depends on the host's time zone.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orlax {

// Stands for a text that was no date.
constexpr int64_t kInvalidDate = -1;

struct TimeFields {
  int64_t year = 1970;
  int month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

int64_t currentTime();
TimeFields splitTime(int64_t seconds);

// "1999-12-31T23:59:59Z", for any value.
std::string formatInstant(int64_t seconds);

// As formatInstant, but "invalid date" for kInvalidDate.
std::string formatDateTime(int64_t seconds);

// Reads "1999-12-31T23:59:59.5+01:00" or "1999/12/31 23:59:59", both of which may stop after any
// field from the month on, or a number of seconds: "90", "0x5A", or with a unit, "90m", "2 d".
std::optional<int64_t> parseDateTime(std::string_view text);

}  // namespace orlax
