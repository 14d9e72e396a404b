// Periods as people type them on the editor pages ("Sep 2009 - Jun 2013", "2013 - 2015",
// "09/2017 – 03/2020", "2020 - now") read as ISO dates, and ISO dates written back as a period
// to show. Used by the JSON Resume exchange, whose dates are "YYYY", "YYYY-MM" or "YYYY-MM-DD".
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace resumaro {

struct IsoPeriod {
  std::string start;  // an ISO date
  std::string end;    // an ISO date; empty while ongoing ("now")
  bool operator==(const IsoPeriod&) const = default;
};

// The typed period as ISO dates; nullopt unless all of it reads as one or two dates (month names
// in English, full or three letters; "MM/YYYY"; a year alone) with a dash, en or em dash or "to"
// between them, the end possibly "now", "present", "current" or "today", and the end not before
// the start. A single date is a period that starts and ends then.
std::optional<IsoPeriod> parse_typed_period(std::string_view typed);

// True for "YYYY", "YYYY-MM" and "YYYY-MM-DD" with a real month and day.
bool is_iso_date(std::string_view date);

// The period as it is shown on the page: "Sep 2009 - Jun 2013", "2013 - 2015", "2020 - Now";
// start and end the same: the date alone. Dates are ISO dates; a day is not shown.
std::string format_period(const IsoPeriod& period);

}  // namespace resumaro
