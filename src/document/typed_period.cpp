/*
 * Turns a typed period such as "Sep 2009 - 2013" into ISO start and end dates, and such a pair
 * back into display text. parse_typed_period splits the text with split_period and gives each half
 * to parse_date; text that does not split is tried as a single date. An empty end means the period
 * is still running, both when parsing and in format_period. Input that fits no form gives nullopt,
 * not a partial result.
 */
#include "document/typed_period.h"

#include <array>
#include <cctype>
#include <vector>

namespace resumaro {
namespace {

// Lower case because month_of_name lowers the typed word before comparing; the position plus 1 is
// the month number.
constexpr std::array<std::string_view, 12> kMonths = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};
constexpr std::array<std::string_view, 12> kMonthShort = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

bool all_digits(std::string_view s) {
  // Empty text is refused, so "/2017" does not pass as having a month.
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Checks neither for digits nor for overflow; the callers pass at most four characters.
int to_int(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast is needed because std::tolower is undefined for negative values, which bytes of
  // non-ASCII letters can be where char is signed.
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Holds for 0-99 only: 9 gives "09".
std::string two_digits(int v) { return std::string(1, char('0' + v / 10)) + char('0' + v % 10); }

bool plausible_year(std::string_view s) {
  return s.size() == 4 && all_digits(s) && to_int(s) >= 1900 && to_int(s) <= 2199;
}

// 1-12 for an English month name (full, or its first three letters, with an optional '.').
int month_of_name(std::string_view word) {
  if (!word.empty() && word.back() == '.') word.remove_suffix(1);
  std::string w = lower(word);
  // "Sep." has lost its dot by now and matches as "sep"; "Se" is too short to name a month.
  if (w.size() < 3) return 0;
  for (size_t i = 0; i < kMonths.size(); ++i)
    if (w == kMonths[i] || (w.size() == 3 && kMonths[i].substr(0, 3) == w) ||
        (w == "sept" && i == 8))
      return int(i) + 1;
  return 0;
}

// One typed date: "2013", "Sep 2009", "September 2009", "09/2017", "9/2017", "2017-09".
std::optional<std::string> parse_date(std::string_view s) {
  s = trim(s);
  if (plausible_year(s)) return std::string(s);
  // "9/2017" splits into "9" and "2017" and becomes "2017-09".
  if (size_t slash = s.find('/'); slash != std::string_view::npos) {
    std::string_view m = s.substr(0, slash), y = s.substr(slash + 1);
    if (m.size() > 2 || !all_digits(m) || !plausible_year(y)) return std::nullopt;
    int month = to_int(m);
    if (month < 1 || month > 12) return std::nullopt;
    return std::string(y) + "-" + two_digits(month);
  }
  // Accepts year and month only; a full date such as "2017-09-15" fits none of the typed forms.
  if (s.size() == 7 && s[4] == '-' && is_iso_date(s)) return std::string(s);
  size_t space = s.find(' ');
  if (space == std::string_view::npos) return std::nullopt;
  int month = month_of_name(s.substr(0, space));
  // Trimmed again so that several spaces between month and year do no harm.
  std::string_view y = trim(s.substr(space + 1));
  if (!month || !plausible_year(y)) return std::nullopt;
  return std::string(y) + "-" + two_digits(month);
}

bool is_now(std::string_view s) {
  std::string w = lower(trim(s));
  return w == "now" || w == "present" || w == "current" || w == "today";
}

// The typed text split at its one separator into start and end; nullopt when there is none.
std::optional<std::pair<std::string_view, std::string_view>> split_period(std::string_view s) {
  // These are tried before the bare '-', so "2013-05 - 2015-02" splits at " - " and not inside a
  // date.
  for (std::string_view dash : {"\xE2\x80\x93", "\xE2\x80\x94", " - ", " to "}) {
    size_t at = s.find(dash);
    if (at == std::string_view::npos) continue;
    // A separator found twice leaves the halves unclear, so the text is not split.
    if (s.find(dash, at + 1) != std::string_view::npos) return std::nullopt;
    return std::pair{s.substr(0, at), s.substr(at + dash.size())};
  }
  // A bare '-' separates only when it is the one dash ("2013-2015"), not inside "2017-09".
  size_t at = s.find('-');
  if (at == std::string_view::npos || s.find('-', at + 1) != std::string_view::npos)
    return std::nullopt;
  std::string_view left = trim(s.substr(0, at)), right = trim(s.substr(at + 1));
  // "2017-09" is a year and month, not a period. "2013-15" is not split either, and then fails as
  // a date because there is no month 15.
  if (plausible_year(left) && right.size() == 2 && all_digits(right)) return std::nullopt;
  return std::pair{left, right};
}

}  // namespace

bool is_iso_date(std::string_view d) {
  // The length sets the precision: 4 for a year, 7 with a month, 10 with a day. It is tested
  // first, so the fixed positions used below exist.
  if (d.size() != 4 && d.size() != 7 && d.size() != 10) return false;
  if (!all_digits(d.substr(0, 4))) return false;
  if (d.size() == 4) return true;
  if (d[4] != '-' || !all_digits(d.substr(5, 2))) return false;
  int month = to_int(d.substr(5, 2));
  if (month < 1 || month > 12) return false;
  if (d.size() == 7) return true;
  if (d[7] != '-' || !all_digits(d.substr(8, 2))) return false;
  int year = to_int(d.substr(0, 4)), day = to_int(d.substr(8, 2));
  static constexpr std::array<int, 12> kDays = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // By this rule 2000 is a leap year and 1900 is not, so "1900-02-29" is refused.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int days = month == 2 && !leap ? 28 : kDays[size_t(month - 1)];
  return day >= 1 && day <= days;
}

std::optional<IsoPeriod> parse_typed_period(std::string_view typed) {
  typed = trim(typed);
  if (typed.empty()) return std::nullopt;
  IsoPeriod p;
  if (auto parts = split_period(typed)) {
    std::optional<std::string> start = parse_date(parts->first);
    if (!start) return std::nullopt;
    p.start = *start;
    // For "now" and its like p.end stays empty, which format_period shows as "Now".
    if (!is_now(parts->second)) {
      std::optional<std::string> end = parse_date(parts->second);
      if (!end) return std::nullopt;
      // ISO dates of the same precision order as text; of mixed precision, by their common part.
      size_t common = std::min(start->size(), end->size());
      // "2013-05" to "2013" compares only "2013" with "2013" and is accepted; "2013-05" to "2012"
      // is refused.
      if (end->compare(0, common, *start, 0, common) < 0) return std::nullopt;
      p.end = *end;
    }
    return p;
  }
  std::optional<std::string> single = parse_date(typed);
  if (!single) return std::nullopt;
  // Equal start and end mark a single date, which format_period prints once.
  p.start = p.end = *single;
  return p;
}

std::string format_period(const IsoPeriod& period) {
  auto date = [](const std::string& iso) -> std::string {
    // A year alone has no month to name and is returned as it stands.
    if (iso.size() < 7) return iso;
    int month = to_int(iso.substr(5, 2));
    if (month < 1 || month > 12) return iso;
    // "2017-09" becomes "Sep 2017"; a day, if there is one, is not shown.
    return std::string(kMonthShort[size_t(month - 1)]) + " " + iso.substr(0, 4);
  };
  // With no start, only the end is shown, and two empty dates give an empty text.
  if (period.start.empty()) return period.end.empty() ? "" : date(period.end);
  if (period.end == period.start) return date(period.start);
  // "2009-09" with an empty end gives "Sep 2009 - Now", which parse_typed_period reads back as the
  // same period.
  return date(period.start) + " - " + (period.end.empty() ? "Now" : date(period.end));
}

}  // namespace resumaro
