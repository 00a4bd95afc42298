/*
 * Converts between seconds and calendar fields, and between seconds and text. Parsing tries a
 * count of seconds first and a date second; both take pieces off the front of a string_view, and a
 * date's fields are joined and then shifted to UTC. Splitting and joining both set whole 400-year
 * cycles aside.
 */
#include "store/support/date_time.h"

#include <charconv>
#include <chrono>
#include <cinttypes>
#include <cstdio>

#include "store/support/text.h"

namespace orlax {
namespace {

namespace chrono = std::chrono;

constexpr int64_t kSecondsPerDay = 86400;

// The calendar repeats every 400 years. Counting whole cycles apart keeps every year within what
// std::chrono can hold.
constexpr int64_t kYearsPerCycle = 400;
// 400 * 365 days and 97 leap days.
constexpr int64_t kDaysPerCycle = 146097;

// A field beyond its range carries into the next larger one.
int64_t joinTime(const TimeFields& time) {
  chrono::year_month month =
      chrono::year(time.year % kYearsPerCycle) / chrono::January + chrono::months(time.month - 1);
  // Days are added to the first of the month as a plain count, which is what makes them carry:
  // 2023-02-31 is February 1 plus 30 days, March 3.
  int64_t days = chrono::sys_days(month / 1).time_since_epoch().count() + time.day - 1 +
                 time.year / kYearsPerCycle * kDaysPerCycle;
  return days * kSecondsPerDay + time.hour * 3600 + time.minute * 60 + time.second;
}

bool isBlank(char c) { return c >= 1 && c <= ' '; }

void skipBlanks(std::string_view& text) {
  while (!text.empty() && isBlank(text[0])) text.remove_prefix(1);
}

// Takes a number off the text; false, and nothing taken, when none is there or it is too large.
template <class Number>
bool takeNumber(std::string_view& text, Number& value, int base = 10) {
  // from_chars accepts a minus sign but neither a plus nor leading blanks.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  if (error != std::errc()) return false;
  text.remove_prefix(end - text.data());
  return true;
}

// Takes `separator` and a field off the text; true when the field had its two digits.
bool takeField(std::string_view& text, char separator, int& field) {
  // The digit test keeps out the minus sign that takeNumber would accept.
  if (text.size() < 2 || text[0] != separator || !isAsciiDigit(text[1])) return false;
  std::string_view digits = text.substr(1, 2);
  takeNumber(digits, field);
  size_t taken = digits.data() - text.data();
  text.remove_prefix(taken);
  // A single digit is still taken and stored, but the false ends the caller's chain: "-5T10"
  // yields 5 and leaves "T10".
  return taken == 3;
}

std::optional<int64_t> parseDuration(std::string_view text) {
  int64_t count = 0;
  if (text.starts_with("0x") || text.starts_with("0X")) {
    std::string_view digits = text.substr(2);
    // Without hexadecimal digits the text falls through, is read as 0 and fails at the "x", which
    // is no unit.
    if (!digits.starts_with('-') && takeNumber(digits, count, 16)) return count;
  }
  if (!takeNumber(text, count)) return std::nullopt;
  skipBlanks(text);
  // A bare number is seconds, so "1999" is never a year; "1999-12-31" fails below at the "-" and
  // is left to parseDate.
  if (text.empty()) return count;

  constexpr std::string_view kUnits = "smhd";
  constexpr int64_t kUnitSeconds[] = {1, 60, 3600, kSecondsPerDay};
  size_t unit = kUnits.find(asciiLower(text[0]));
  // The unit must stand alone: "2 d" is 172800, but "2 days" is refused.
  if (unit == std::string_view::npos || (text.size() > 1 && !isBlank(text[1]))) return std::nullopt;
  if (__builtin_mul_overflow(count, kUnitSeconds[unit], &count)) return std::nullopt;
  return count;
}

// The seconds that the zone at the start of `text`, if any, is ahead of UTC.
int zoneOffset(std::string_view text) {
  int hours = 0;
  int minutes = 0;
  bool behind = text.starts_with('-');
  // "Z", no zone and an incomplete one such as "+0100" all count as UTC; "-05:30" gives -19800.
  if (!takeField(text, behind ? '-' : '+', hours) || !takeField(text, ':', minutes)) return 0;
  return (behind ? -60 : 60) * (hours * 60 + minutes);
}

std::optional<int64_t> parseDate(std::string_view text) {
  size_t length = text.size();
  int32_t year = 0;
  // The year needs four characters, so "99-12-31" is no date.
  if (!takeNumber(text, year) || length - text.size() < 4) return std::nullopt;
  if (!text.starts_with('-') && !text.starts_with('/')) return std::nullopt;

  TimeFields time{.year = year};
  char separator = text[0];
  // The chain stops at the first field that is missing or short. Later fields keep their defaults,
  // and the rest of the text is tried as a zone.
  if (takeField(text, separator, time.month) && takeField(text, separator, time.day) &&
      takeField(text, separator == '-' ? 'T' : ' ', time.hour) &&
      takeField(text, ':', time.minute) && takeField(text, ':', time.second) &&
      text.starts_with('.')) {
    // The fraction is dropped, not rounded. The search gives npos when digits end the text, hence
    // the min.
    text.remove_prefix(std::min(text.size(), text.find_first_not_of("0123456789", 1)));
  }
  // Local time ahead of UTC is a smaller instant: midnight at +01:00 is 23:00 UTC the day before.
  return joinTime(time) - zoneOffset(text);
}

}  // namespace

int64_t currentTime() { return chrono::system_clock::to_time_t(chrono::system_clock::now()); }

TimeFields splitTime(int64_t seconds) {
  int64_t days = seconds / kSecondsPerDay;
  int ofDay = seconds % kSecondsPerDay;
  // Division truncates toward zero, so times before 1970 need a day borrowed: -1 becomes day -1,
  // second 86399.
  if (ofDay < 0) {
    ofDay += kSecondsPerDay;
    --days;
  }
  // The remainder keeps the date handed to chrono between 1570 and 2369, whatever the input.
  chrono::year_month_day date{chrono::sys_days(chrono::days(days % kDaysPerCycle))};
  return {.year = int(date.year()) + days / kDaysPerCycle * kYearsPerCycle,
          .month = int(unsigned(date.month())),
          .day = int(unsigned(date.day())),
          .hour = ofDay / 3600,
          .minute = ofDay / 60 % 60,
          .second = ofDay % 60};
}

std::string formatInstant(int64_t seconds) {
  TimeFields time = splitTime(seconds);
  char text[80];
  std::snprintf(text, sizeof text, "%.4" PRId64 "-%02d-%02dT%02d:%02d:%02dZ", time.year, time.month,
                time.day, time.hour, time.minute, time.second);
  return text;
}

std::string formatDateTime(int64_t seconds) {
  // The marker is itself a valid second, so 1969-12-31T23:59:59Z can be shown only by
  // formatInstant.
  return seconds == kInvalidDate ? "invalid date" : formatInstant(seconds);
}

std::optional<int64_t> parseDateTime(std::string_view text) {
  skipBlanks(text);
  std::optional<int64_t> duration = parseDuration(text);
  return duration ? duration : parseDate(text);
}

}  // namespace orlax
