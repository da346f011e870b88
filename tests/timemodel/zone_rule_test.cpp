/*
 * Table-driven tests of how a TZ text becomes a zone rule, from finding the entry in an
 * environment to the offset in seconds. A table row pairs one text with the names, offset,
 * daylight window and flag it should give, and with where and why the reading stopped. The
 * parameterized test puts each row through the direct reader, the rule and zone factories and the
 * fixture's reader that works over an existing rule, so these paths must agree. Separate tests
 * cover reading a second value over a changed rule, the environment search, and the fallback for
 * offsets beyond a day. That last test changes the process's active rule, so it works inside a
 * scope that puts the built-in rule back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "tickdate/environment.h"
#include "tickdate/timemodel.h"
#include "zone_fixture.h"

namespace {

using testing_zone::read_zone_rule;
using tickdate::builtin_zone_rule;
using tickdate::ReadingStop;
using tickdate::RuleFailure;
using tickdate::ZoneReading;
using tickdate::ZoneRule;

// The nine window fields in TZ order.
struct Window {
    // A nonzero week counts weekdays from the start of the month, or from its end when negative,
    // and the day is then 0 to 6 with Sunday as 0. Week 0 makes the day a day of the month, 1 to
    // 31, so the table refuses day 0 under week 0 and day 7 under week 1.
    int start_month, start_week, start_day, start_time;
    // Times are seconds after midnight and the shift is in seconds too. The end time is on the
    // daylight clock, so 10800 with a shift of 3600 is 03:00 daylight time.
    int end_month, end_week, end_day, end_time, shift;
    // Compares the nine fields one by one, which lets EXPECT_EQ check a whole window at once.
    bool operator==(const Window&) const = default;
};

// First Sunday in April at 01:00 to the last Sunday in October at 02:00, with one hour of shift.
// Rows whose text stores no window of its own expect this one.
constexpr Window builtin_window{4, 1, 0, 3600, 10, -1, 0, 7200, 3600};

// Leaves out the names and the offset, which the tests check separately. The braces fill Window by
// position and the fields are all integers, so a swapped pair would still compile; keep this order
// equal to the struct's.
Window window_of(const ZoneRule& rule) {
    return {rule.start_month, rule.start_week, rule.start_day, rule.start_time, rule.end_month,
            rule.end_week,    rule.end_day,    rule.end_time,  rule.shift};
}

// A TZ text and all that reading it gives: the rule's fields, the flag, and
// how far the reading went.
struct ZoneCase {
    // Null stands for a variable that is not set, and the table expects the same result for it as
    // for an empty text.
    const char* tz;
    const char* std_name;
    // Whole minutes, positive to the west. The expected values fit hours * 60 + minutes + (seconds
    // + 30) / 60 with division toward zero: 5:30:29 gives 330, 5:30:30 gives 331, 0:0:-31 gives 0
    // and 0:0:-90 gives -1. A minus on the hours does not carry over to the minutes, so -1:30 is
    // -60 + 30 = -30.
    int minutes_west;
    // At most three characters, taken as they stand, even a comma or a space. In "CET-1CEST,3,..."
    // the name is "CES", and the "T" left over is refused at index 8 because a comma is due there.
    const char* dst_name;
    // 1 when a daylight name was read or the built-in rule applies, 0 when the text gives no
    // daylight name, or `kept`. A refused window still leaves it 1, since the name before it was
    // accepted.
    int flag;
    // A window is stored whole or not at all: a row refused at its ninth number expects the
    // built-in window, with none of the eight good numbers before it.
    Window window;
    ReadingStop stop;
    // Counts the window's numbers from 1 (start month) to 9 (shift); 0 when nothing was refused.
    std::int32_t rejected_field;
    RuleFailure failure;
    // Index into the text, from 0. For a number out of range it is the number's first character;
    // for a missing comma or text after the shift it is the place where the reading could not go
    // on. In "EST5EDT,13,..." the 13 is refused at 8. It is 0 when nothing was refused.
    std::size_t rejected_at;
    // Index just past the standard name and the offset: 4 for "EST5EDT", 3 for "ABC", which has no
    // offset, and 0 when no name was read.
    std::size_t offset_end;
};

// GoogleTest prints a failing row through this, and finds it because it shares ZoneCase's
// namespace. The label matters for the null row, as a null character pointer must not be streamed.
std::ostream& operator<<(std::ostream& out, const ZoneCase& c) {
    return out << "TZ=" << testing_zone::label(c.tz);
}

class ReadTzValue : public testing::TestWithParam<ZoneCase> {};

// The flag column for a value too short to read: the flag keeps what it held.
constexpr int kept = -1;

// The field checks come first, so that a failure names the field; the byte comparisons then hold
// the other ways of reading to the same rule.
TEST_P(ReadTzValue, SetsTheRuleAndReportsHowFarItRead) {
    const ZoneCase& c = GetParam();
    const ZoneReading reading = tickdate::read_tz_value(c.tz);
    EXPECT_STREQ(reading.rule.std_name, c.std_name);
    EXPECT_EQ(reading.rule.minutes_west, c.minutes_west);
    EXPECT_STREQ(reading.rule.dst_name, c.dst_name);
    EXPECT_EQ(window_of(reading.rule), c.window);
    EXPECT_EQ(reading.stop, c.stop);
    EXPECT_EQ(reading.rejected_field, c.rejected_field);
    EXPECT_EQ(reading.failure, c.failure);
    EXPECT_EQ(reading.rejected_at, c.rejected_at);
    EXPECT_EQ(reading.offset_end, c.offset_end);
    // Compares every byte of the two rules, so bytes that a string comparison passes over, such as
    // those after a name's terminator, must match as well.
    EXPECT_TRUE(testing_zone::same_bytes(tickdate::zone_rule_from_tz(c.tz), reading.rule));
    // The command's reader, from either flag, so that each value is seen to
    // set the flag it implies.
    for (const std::int32_t flag_before : {0, 1}) {
        // A fresh built-in rule for each pass, because the reader works over the rule it is given
        // and the first pass would otherwise feed the second.
        ZoneRule rule = builtin_zone_rule;
        std::int32_t flag = flag_before;
        read_zone_rule(c.tz, rule, flag);
        EXPECT_TRUE(testing_zone::same_bytes(rule, reading.rule));
        // With both starting flags tried, a value that sets the flag cannot pass by leaving it
        // alone, and a `kept` row cannot pass by setting a fixed one.
        EXPECT_EQ(flag, c.flag == kept ? flag_before : c.flag) << "flag before " << flag_before;
    }
    // `kept` is no flag value but a mark that the flag stays as it was; a zone made straight from
    // the text has no earlier flag to compare with.
    if (c.flag != kept) {
        EXPECT_EQ(tickdate::zone_from_tz(c.tz).daylight_flag(), c.flag);
    }
}

// The start month comes after the end month, so the daylight period runs across the new year.
constexpr Window southern_window{10, -1, 0, 7200, 3, -1, 0, 10800, 3600};
constexpr auto none = RuleFailure::None;
// Also the failure for a text that ends where another number is due: "EST5EDT,4" is refused for
// number 2 at index 9, the end of the text.
constexpr auto comma = RuleFailure::MissingComma;
constexpr auto range = RuleFailure::OutOfRange;
// The limit is less than a day either way: 86399 and -86399 are stored, 86400 and -86400 refused.
constexpr auto shift_range = RuleFailure::ShiftOutOfRange;
constexpr auto after_shift = RuleFailure::TextAfterShift;

// A row can be checked by counting characters. In "EST5EDT,4,,0,..." the empty week at index 10
// reads as 0, which makes the day a day of the month; the day 0 at index 11 is then out of range,
// hence number 3 and index 11. With a day of 1 instead, the same empty week is stored.
INSTANTIATE_TEST_SUITE_P(
    Values, ReadTzValue,
    testing::Values(
        ZoneCase{nullptr, "EST", 300, "EDT", 1, builtin_window, ReadingStop::Absent, 0, none, 0, 0},
        ZoneCase{"", "EST", 300, "EDT", 1, builtin_window, ReadingStop::Absent, 0, none, 0, 0},
        ZoneCase{"X", "EST", 300, "EDT", kept, builtin_window, ReadingStop::TooShort, 0, none, 0,
                 0},
        ZoneCase{"XY", "EST", 300, "EDT", kept, builtin_window, ReadingStop::TooShort, 0, none, 0,
                 0},
        ZoneCase{"ABC", "ABC", 0, "", 0, builtin_window, ReadingStop::NameOnly, 0, none, 0, 3},
        ZoneCase{"EST5EDT", "EST", 300, "EDT", 1, builtin_window, ReadingStop::DaylightName, 0,
                 none, 0, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,10,-1,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleStored, 0, none, 0, 4},
        ZoneCase{"EST5", "EST", 300, "", 0, builtin_window, ReadingStop::NameAndOffset, 0, none, 0,
                 4},
        ZoneCase{"ABC25", "ABC", 1500, "", 0, builtin_window, ReadingStop::NameAndOffset, 0, none,
                 0, 5},
        ZoneCase{"EST+5EDT", "EST", 300, "EDT", 1, builtin_window, ReadingStop::DaylightName, 0,
                 none, 0, 5},
        ZoneCase{"EST+5:+30:+30EDT", "EST", 331, "EDT", 1, builtin_window,
                 ReadingStop::DaylightName, 0, none, 0, 13},
        ZoneCase{"EST5:30:29X", "EST", 330, "X", 1, builtin_window, ReadingStop::DaylightName, 0,
                 none, 0, 10},
        ZoneCase{"EST5:30:30X", "EST", 331, "X", 1, builtin_window, ReadingStop::DaylightName, 0,
                 none, 0, 10},
        ZoneCase{"EST0:0:-31X", "EST", 0, "X", 1, builtin_window, ReadingStop::DaylightName, 0,
                 none, 0, 10},
        ZoneCase{"EST0:0:-90X", "EST", -1, "X", 1, builtin_window, ReadingStop::DaylightName, 0,
                 none, 0, 10},
        ZoneCase{"EST-1:30", "EST", -30, "", 0, builtin_window, ReadingStop::NameAndOffset, 0, none,
                 0, 8},
        ZoneCase{"ESTEDT", "EST", 0, "EDT", 1, builtin_window, ReadingStop::DaylightName, 0, none,
                 0, 3},
        ZoneCase{"EST5.5EDT", "EST", 300, ".5E", 1, builtin_window, ReadingStop::RuleRejected, 1,
                 comma, 7, 4},
        ZoneCase{"EST 5EDT", "EST", 0, " 5E", 1, builtin_window, ReadingStop::RuleRejected, 1,
                 comma, 6, 3},
        ZoneCase{"EST5ED", "EST", 300, "ED", 1, builtin_window, ReadingStop::DaylightName, 0, none,
                 0, 4},
        // Offset digits wrap in 32 bits: 4294967296 reads as 0.
        ZoneCase{"ABC4294967296", "ABC", 0, "", 0, builtin_window, ReadingStop::NameAndOffset, 0,
                 none, 0, 13},
        ZoneCase{"CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600", "CET", -60, "CES", 1, builtin_window,
                 ReadingStop::RuleRejected, 1, comma, 8, 5},
        ZoneCase{"CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", "CET", -60, "CES", 1,
                 Window{3, -1, 0, 7200, 10, -1, 0, 10800, 3600}, ReadingStop::RuleStored, 0, none,
                 0, 5},
        ZoneCase{"EST5,4,1,0,3600,10,-1,0,7200,3600", "EST", 300, ",4,", 1, builtin_window,
                 ReadingStop::RuleRejected, 1, comma, 7, 4},
        ZoneCase{"AES-10ADT,10,-1,0,7200,3,-1,0,10800,3600", "AES", -600, "ADT", 1, southern_window,
                 ReadingStop::RuleStored, 0, none, 0, 6},
        // White space only right after a comma.
        ZoneCase{"EST5EDT, 5, 2, 1, 60, 9,\t-2, 3, 120,\n1800", "EST", 300, "EDT", 1,
                 Window{5, 2, 1, 60, 9, -2, 3, 120, 1800}, ReadingStop::RuleStored, 0, none, 0, 4},
        ZoneCase{"EST5EDT,  5,\r2,\r\r1, \t 60,9,-2,3,120,1800", "EST", 300, "EDT", 1,
                 Window{5, 2, 1, 60, 9, -2, 3, 120, 1800}, ReadingStop::RuleStored, 0, none, 0, 4},
        ZoneCase{"EST5EDT,5 ,2,1,60,9,-2,3,120,1800", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 2, comma, 9, 4},
        ZoneCase{"EST5EDT;5;2;1;60;9;-2;3;120;1800", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 1, comma, 7, 4},
        ZoneCase{"EST5EDT,5,2,1,60,9,-2,3,120,1800 ", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 9, after_shift, 32, 4},
        ZoneCase{"EST5EDT,5,2,1,60,9,-2,3,120,1800,", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 9, after_shift, 32, 4},
        // Empty numbers read 0.
        ZoneCase{"EST5EDT,4,1,0,3600,10,-1,0,7200,", "EST", 300, "EDT", 1,
                 Window{4, 1, 0, 3600, 10, -1, 0, 7200, 0}, ReadingStop::RuleStored, 0, none, 0, 4},
        ZoneCase{"EST5EDT,4,,0,3600,10,-1,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 3, range, 11, 4},
        ZoneCase{"EST5EDT,4,,1,,10,-1,0,7200,3600", "EST", 300, "EDT", 1,
                 Window{4, 0, 1, 0, 10, -1, 0, 7200, 3600}, ReadingStop::RuleStored, 0, none, 0, 4},
        // Day ranges depend on the week form.
        ZoneCase{"EST5EDT,4,1,7,3600,10,-1,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 3, range, 12, 4},
        ZoneCase{"EST5EDT,4,0,0,3600,10,-1,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 3, range, 12, 4},
        ZoneCase{"EST5EDT,4,0,32,3600,10,-1,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 3, range, 12, 4},
        ZoneCase{"EST5EDT,2,0,31,3600,10,-1,6,7200,3600", "EST", 300, "EDT", 1,
                 Window{2, 0, 31, 3600, 10, -1, 6, 7200, 3600}, ReadingStop::RuleStored, 0, none, 0,
                 4},
        ZoneCase{"EST5EDT,13,1,0,3600,10,-1,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 1, range, 8, 4},
        ZoneCase{"EST5EDT,0,1,0,3600,10,-1,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 1, range, 8, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,0,-1,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 5, range, 19, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,13,-1,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 5, range, 19, 4},
        ZoneCase{"EST5EDT,1,1,0,3600,12,-1,0,7200,3600", "EST", 300, "EDT", 1,
                 Window{1, 1, 0, 3600, 12, -1, 0, 7200, 3600}, ReadingStop::RuleStored, 0, none, 0,
                 4},
        ZoneCase{"EST5EDT,4,5,0,3600,10,-1,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 2, range, 10, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,10,-5,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 6, range, 22, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,10,-1,0,7200", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 9, comma, 31, 4},
        // Times take any value; shifts of a whole day or more are refused.
        ZoneCase{"EST5EDT,4,1,0,-99999,10,-1,0,999999,-86399", "EST", 300, "EDT", 1,
                 Window{4, 1, 0, -99999, 10, -1, 0, 999999, -86399}, ReadingStop::RuleStored, 0,
                 none, 0, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,10,-1,0,7200,86399", "EST", 300, "EDT", 1,
                 Window{4, 1, 0, 3600, 10, -1, 0, 7200, 86399}, ReadingStop::RuleStored, 0, none, 0,
                 4},
        ZoneCase{"EST5EDT,4,1,0,3600,10,-1,0,7200,86400", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 9, shift_range, 32, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,10,-1,0,7200,-86400", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 9, shift_range, 32, 4},
        ZoneCase{"EST5:30:29", "EST", 330, "", 0, builtin_window, ReadingStop::NameAndOffset, 0,
                 none, 0, 10},
        ZoneCase{"EST5EDT, 4, 1, 0, 3600, 10, -1, 0, 7200, 3600", "EST", 300, "EDT", 1,
                 builtin_window, ReadingStop::RuleStored, 0, none, 0, 4},
        ZoneCase{"EST5EDT,4,-5,0,3600,10,-1,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 2, range, 10, 4},
        // A text that ends before a number names that number.
        ZoneCase{"EST5EDT,4", "EST", 300, "EDT", 1, builtin_window, ReadingStop::RuleRejected, 2,
                 comma, 9, 4},
        ZoneCase{"EST5EDT,4,1", "EST", 300, "EDT", 1, builtin_window, ReadingStop::RuleRejected, 3,
                 comma, 11, 4},
        ZoneCase{"EST5EDT,4,1,0", "EST", 300, "EDT", 1, builtin_window, ReadingStop::RuleRejected,
                 4, comma, 13, 4},
        ZoneCase{"EST5EDT,4,1,0,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 5, comma, 18, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,10", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 6, comma, 21, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,10,-1", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 7, comma, 24, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,10,5,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 6, range, 22, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,10,0,0,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 7, range, 24, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,10,-1,0 ,7200,3600", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 8, comma, 26, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,10,-1,0,7200,90000", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 9, shift_range, 32, 4},
        ZoneCase{"EST5EDT,4,1,0,3600,10,-1,0,7200,3600 ", "EST", 300, "EDT", 1, builtin_window,
                 ReadingStop::RuleRejected, 9, after_shift, 36, 4}));

// An empty value brings back the built-in names and offset but leaves the window of the rule it is
// read over. The table cannot show this, since its rows start from the built-in rule.
TEST(ReadZoneRule, LaterValuesKeepWhatEarlierStepsStored) {
    ZoneRule rule = builtin_zone_rule;
    std::int32_t flag = 1;
    read_zone_rule("AES-10ADT,10,-1,0,7200,3,-1,0,10800,3600", rule, flag);
    read_zone_rule("", rule, flag);
    EXPECT_STREQ(rule.std_name, "EST");
    EXPECT_STREQ(rule.dst_name, "EDT");
    EXPECT_EQ(rule.minutes_west, 300);
    EXPECT_EQ(window_of(rule), southern_window);
}

// The name has to be exactly the two letters followed by "=", so "TZA=ABC" and a bare "TZ" do not
// match. The value is all that follows the first "=", and an empty value in the first matching
// entry still hides a later one.
TEST(FindTzValue, MatchesTheNameInAnyCaseFirstEntryWins) {
    struct Case {
        std::vector<const char*> environment;
        const char* value;
    };
    const std::vector<Case> cases = {
        {{"HOME=/root", "TZ=EST5"}, "EST5"},
        {{"tz=ABC"}, "ABC"},
        {{"tZ=", "TZ=EST5"}, ""},
        {{"Tz=ABC", "tz=DEF"}, "ABC"},
        {{"TZA=ABC", "TZ", "XTZ=ABC", "T=ABC"}, nullptr},
        {{"TZ=a=b"}, "a=b"},
        {{}, nullptr},
    };
    for (const Case& c : cases) {
        std::vector<const char*> environment = c.environment;
        // The search gets no count, only the array, so a null entry has to mark its end, even for
        // the empty environment.
        environment.push_back(nullptr);
        const char* found = tickdate::find_tz_value(environment.data());
        if (c.value == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            // ASSERT rather than EXPECT, so that the test ends here instead of comparing the text
            // of a null result.
            ASSERT_NE(found, nullptr);
            EXPECT_STREQ(found, c.value);
        }
    }
    EXPECT_EQ(tickdate::find_tz_value(nullptr), nullptr);
}

// The limit includes a whole day: 24 hours give 86400 either way, while 25 hours give 18000, the
// built-in five hours, whatever their sign. The reading itself keeps the larger offset, as the
// 1500 minutes of the "ABC25" row show.
TEST(ZoneOffsetSeconds, FallsBackToFiveHoursOutsideOneDay) {
    const std::vector<std::pair<const char*, int>> cases = {
        {nullptr, 18000}, {"ABC", 0},        {"ABC24", 86400}, {"ABC-24", -86400},
        {"ABC25", 18000}, {"ABC-25", 18000}, {"CET-1", -3600},
    };
    for (const auto& [tz, seconds] : cases) {
        // The offset function takes no argument and answers for the active rule, so this object
        // needs a name to live until after the check; a temporary would put the built-in rule back
        // at the end of its own statement.
        const testing_zone::ScopedZone zone(tz);
        EXPECT_EQ(tickdate::zone_offset_seconds(), seconds) << testing_zone::label(tz);
    }
}

}  // namespace
