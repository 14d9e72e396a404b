// Typed periods read as ISO dates and shown again.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "document/typed_period.h"

namespace resumaro {
namespace {

// Checks parse_typed_period, format_period and is_iso_date against tables of input and expected
// result. An IsoPeriod is a start and an end string, and an empty end beside a filled start stands
// for a period still running. The first two functions are also run back to back, so display
// wording that the parser cannot read fails here.
TEST(TypedPeriod, ReadsTheWaysPeopleTypeAPeriod) {
  struct Case {
    const char* typed;
    std::optional<IsoPeriod> expected;
  };
  // The em dash literal is split before "3/2020" because a hex escape takes in each hex digit that
  // follows, so \x94 would swallow the 3.
  const Case cases[] = {
      {"Sep 2009 - Jun 2013", IsoPeriod{"2009-09", "2013-06"}},
      {"2013 - 2015", IsoPeriod{"2013", "2015"}},
      {"2013-2015", IsoPeriod{"2013", "2015"}},
      {"09/2017 \xE2\x80\x93 03/2020", IsoPeriod{"2017-09", "2020-03"}},
      {"9/2017\xE2\x80\x94" "3/2020", IsoPeriod{"2017-09", "2020-03"}},
      {"2020 - now", IsoPeriod{"2020", ""}},
      {"  March 2018 to Present ", IsoPeriod{"2018-03", ""}},
      {"sept. 2001 - DEC 2002", IsoPeriod{"2001-09", "2002-12"}},
      {"2019", IsoPeriod{"2019", "2019"}},
      {"2017-09", IsoPeriod{"2017-09", "2017-09"}},
      {"Sep 2015 - 2016", IsoPeriod{"2015-09", "2016"}},
      // not a period we can be sure of
      {"", std::nullopt},
      {"Summer '19", std::nullopt},
      {"2015 -", std::nullopt},
      {"Jun 2013 - Sep 2009", std::nullopt},  // ends before it starts
      {"13/2017 - 03/2020", std::nullopt},
      {"2013 - 2015 - 2017", std::nullopt},
      {"Mai 2010 - 2012", std::nullopt},
      {"1850 - 1852", std::nullopt},
      {"2020 - never", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_typed_period(c.typed), c.expected) << c.typed;
}

TEST(TypedPeriod, ShowsDatesAsThePageDoes) {
  struct Case {
    IsoPeriod period;
    const char* shown;
  };
  const Case cases[] = {
      {{"2009-09", "2013-06"}, "Sep 2009 - Jun 2013"},
      {{"2013", "2015"}, "2013 - 2015"},
      {{"2020", ""}, "2020 - Now"},
      {{"2019-03-15", "2021-12-01"}, "Mar 2019 - Dec 2021"},
      {{"2019", "2019"}, "2019"},
      {{"", "2012"}, "2012"},
      {{"", ""}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(format_period(c.period), c.shown);
  // What it shows reads back as the same dates (days aside).
  for (const Case& c : cases) {
    // Only a start of 4 or 7 characters survives the round trip: "2019-03-15" is shown as "Mar
    // 2019", which has lost its day, and {"", "2012"} is shown as "2012", which reads back with
    // 2012 at both ends.
    if (c.period.start.size() != 4 && c.period.start.size() != 7) continue;
    EXPECT_EQ(parse_typed_period(format_period(c.period)), c.period) << c.shown;
  }
}

TEST(TypedPeriod, IsoDatesHaveRealMonthsAndDays) {
  for (const char* good : {"2020", "2020-01", "2020-12-31", "2024-02-29", "2000-02-29"})
    EXPECT_TRUE(is_iso_date(good)) << good;
  // Century years divide the two lists: 2000 is divisible by 400 and has a 29 February, 1900 is
  // not and has none.
  for (const char* bad : {"", "20", "2020-1", "2020-13", "2020-00", "2023-02-29", "1900-02-29",
                          "2020-04-31", "2020/01", "2020-01-1", "Jan 2020", "2020-01-01T00"})
    EXPECT_FALSE(is_iso_date(bad)) << bad;
}

}  // namespace
}  // namespace resumaro
