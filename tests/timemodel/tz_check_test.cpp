// check_tz_value() over TZ values that people really set: zone names, other
// programs' POSIX rules, sign traps, numbers past 32 bits, and values in
// tickdate's own syntax that must pass without a finding; and its C form.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "tickdate/timemodel.h"
#include "tickdate/timemodel_c.h"

namespace {

using tickdate::ForeignKind;
using K = ForeignKind;

// The kinds are compared as a sequence, so they must stand in the order in which the findings are
// reported.
struct CheckCase {
    const char* value;
    std::vector<ForeignKind> kinds;
    const char* suggestion;  // "" for none
};

// How POSIX windows translate: week 5 becomes -1, the last one; a missing /time becomes 7200; J60
// is 3/1 and J300 is 10/27, as J days never count 2/29. A daylight offset becomes a shift:
// EST5EDT3 is two hours ahead of standard time, so 7200. The times must fit 32 bits: -596523:14:08
// is exactly -2147483648 seconds, and one second further there is no suggestion. The row with ten
// wrapped numbers has one in the offset and one in each of the nine window fields.
const CheckCase cases[] = {
    // Zone names, with the common rule where the table has one.
    {"Europe/Berlin", {K::AreaLocation}, "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600"},
    {"America/New_York", {K::AreaLocation}, "EST5EDT,3,2,0,7200,11,1,0,7200,3600"},
    {"Asia/Kolkata", {K::AreaLocation}, "IST-5:-30"},
    {"Europe/Nowhere", {K::AreaLocation}, ""},
    {"Etc/UTC", {K::AreaLocation}, "UTC0"},
    {"Etc/GMT+5", {K::AreaLocation}, "GMT5"},
    {"Etc/GMT-13", {K::AreaLocation}, "GMT-13"},
    {":America/Chicago", {K::AreaLocation}, "CST6CDT,3,2,0,7200,11,1,0,7200,3600"},
    {":/etc/localtime", {K::AreaLocation}, ""},
    {"/usr/share/zoneinfo/Europe/London", {K::AreaLocation}, ""},
    {":EST5EDT", {K::AreaLocation}, "EST5EDT"},
    {":ES\x7fT5", {K::AreaLocation}, ""},
    // Zones named by three letters alone, which tickdate reads as UTC.
    {"EST", {K::AreaLocation}, "EST5"},
    {"CET", {K::AreaLocation}, "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600"},
    {"PRC", {K::AreaLocation}, "CST-8"},
    {":MST", {K::AreaLocation}, "MST7"},
    // POSIX rules: M and J windows, /time, daylight offsets, long names.
    {"EST5EDT,M3.2.0,M11.1.0", {K::WindowForm}, "EST5EDT,3,2,0,7200,11,1,0,7200,3600"},
    {"CET-1CEST,M3.5.0,M10.5.0/3",
     {K::LongName, K::WindowForm},
     "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600"},
    {"AEST-10AEDT,M10.1.0,M4.1.0/3",
     {K::LongName, K::LongName, K::WindowForm},
     "AES-10AED,10,1,0,7200,4,1,0,10800,3600"},
    {"EST5EDT,J60,J300", {K::WindowForm}, "EST5EDT,3,0,1,7200,10,0,27,7200,3600"},
    {"EST5EDT,M3.2.0/-1:30,M11.1.0", {K::WindowForm}, "EST5EDT,3,2,0,-5400,11,1,0,7200,3600"},
    {"EST5EDT,M3.2.0/-596523:14:08,M11.1.0/596523:14:07",
     {K::WindowForm},
     "EST5EDT,3,2,0,-2147483648,11,1,0,2147483647,3600"},
    {"EST5EDT,M3.2.0/-596523:14:09,M11.1.0", {K::WindowForm}, ""},
    {"EST5EDT,M3.2.0,M11.1.0/596523:14:08", {K::WindowForm}, ""},
    {"EST5EDT,M3.2.1,M11.1.0", {K::WindowForm}, ""},
    {"EST5EDT4,M3.2.0/2,M11.1.0/2",
     {K::DaylightOffset, K::WindowForm},
     "EST5EDT,3,2,0,7200,11,1,0,7200,3600"},
    {"EST5EDT3", {K::DaylightOffset}, "EST5EDT,4,1,0,3600,10,-1,0,7200,7200"},
    {"<+0530>-5:30", {K::QuotedName, K::OffsetBeyondDay}, ""},
    {"AEST-10AEDT", {K::LongName, K::LongName}, "AES-10AED"},
    {"Zulu", {K::LongName}, "UTC0"},
    // Signs: UTC-5 means east to other programs, -5:30 has mixed signs.
    {"UTC-5", {K::UtcOffsetSign}, ""},
    {"GMT+1", {K::UtcOffsetSign}, ""},
    {"utc+3", {K::UtcOffsetSign}, ""},
    {"UTC-5:30", {K::UtcOffsetSign, K::MixedSignOffset}, "UTC-5:-30"},
    {"IST-5:30", {K::MixedSignOffset}, "IST-5:-30"},
    {"ABC25", {K::OffsetBeyondDay}, ""},
    // Numbers read modulo 2^32.
    {"EST4294967296", {K::WrappedNumber}, ""},
    {"EST71582788", {K::WrappedNumber}, ""},
    {"EST5EDT,4,1,0,3600,10,-1,0,7200,4294970896", {K::WrappedNumber}, ""},
    {"EST4294967296EDT,4294967300,4294967297,4294967296,4294967296,4294967306,4294967295,"
     "4294967296,4294967296,4294967296",
     std::vector<ForeignKind>(10, K::WrappedNumber), ""},
    // tickdate's own syntax, read as written: nothing found.
    {"", {}, ""},
    {"X", {}, ""},
    {"UTC", {}, ""},
    {"Est", {}, ""},
    {"UTC0", {}, ""},
    {"GMT+0", {}, ""},
    {"EST5EDT", {}, ""},
    {"CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", {}, ""},
    {"EST5EDT,4,1,0,-2147483648,10,-1,0,2147483647,3600", {}, ""},
    {"EST5EDT, 4, 1, 0, 3600, 10, -1, 0, 7200, 3600", {}, ""},
    {"IST-5:-30", {}, ""},
    {"ABC-24", {}, ""},
    {"EST0000000000000000005", {}, ""},
    // A window that fails is ignored, not foreign.
    {"EST5EDT,4,1,0,3600,10,-1,0,7200,90000", {}, ""},
};

TEST(TzCheck, FindsWhatPeopleSet) {
    for (const CheckCase& c : cases) {
        const tickdate::TzCheck check = tickdate::check_tz_value(c.value);
        std::vector<ForeignKind> kinds;
        const std::string_view text = c.value;
        for (int i = 0; i < check.count; ++i) {
            const tickdate::TzFinding& finding = check.findings[i];
            kinds.push_back(finding.kind);
            // A finding must lie inside the text and cover at least one byte, so that a caller can
            // quote it.
            EXPECT_LE(finding.at + finding.length, text.size()) << c.value;
            EXPECT_GT(finding.length, 0U) << c.value;
        }
        EXPECT_EQ(kinds, c.kinds) << c.value;
        EXPECT_STREQ(check.suggestion, c.suggestion) << c.value;
        // This holds for every row because each suggestion here fits its buffer; one that does not
        // has a length but empty text.
        EXPECT_EQ(check.suggestion_length, std::strlen(c.suggestion)) << c.value;
        // The report's reading is what the conversions apply.
        const tickdate::ZoneReading reading = tickdate::read_tz_value(c.value);
        EXPECT_EQ(check.reading.stop, reading.stop) << c.value;
        // A bytewise comparison covers any padding in the rule as well, so both readings must fill
        // it alike.
        EXPECT_EQ(std::memcmp(&check.reading.rule, &reading.rule, sizeof reading.rule), 0)
            << c.value;
    }
}

// Where each finding stands, and the numbers that explain it.
TEST(TzCheck, SpansAndNumbers) {
    // `field` is 0 for the part before the window and otherwise the place of the number among the
    // comma fields, from 1 to 9. What `number` means depends on the kind of finding.
    struct SpanCase {
        const char* value;
        int index;
        const char* span;
        std::int32_t field;
        std::int64_t number;
    };
    // Wrapped numbers show what is left modulo 2^32: 4294970896 gives 3600, and 71582788 hours
    // times 60 is 4294967280, which reads as -16. Sign findings give the offset in seconds: -5:30
    // is five hours east less thirty minutes, so -16200. For 25 hours the number is 1500 minutes.
    // For a zone name, 1 goes with a known common rule and 0 with none.
    const SpanCase spans[] = {
        {"EST4294967296", 0, "4294967296", 0, 0},
        {"EST71582788", 0, "71582788", 0, -16},
        {"EST5EDT,4,1,0,3600,10,-1,0,7200,4294970896", 0, "4294970896", 9, 3600},
        {"EST5EDT, 4294967300,1,0,3600,10,-1,0,7200,3600", 0, "4294967300", 1, 4},
        {"UTC-5", 0, "UTC-5", 0, -18000},
        {"IST-5:30", 0, "-5:30", 0, -16200},
        {"ABC25", 0, "25", 0, 1500},
        {"EST5EDT4,M3.2.0,M11.1.0", 0, "4", 0, 0},
        {"EST5EDT4,M3.2.0,M11.1.0", 1, ",M3.2.0,M11.1.0", 0, 0},
        {"<+0530>-5:30", 0, "<+0530>", 0, 0},
        {"AEST-10AEDT", 1, "AEDT", 0, 1},
        {"Europe/Berlin", 0, "Europe/Berlin", 0, 1},
        {"Europe/Nowhere", 0, "Europe/Nowhere", 0, 0},
    };
    for (const SpanCase& c : spans) {
        const tickdate::TzCheck check = tickdate::check_tz_value(c.value);
        // Ends the test before findings[] is read at an index that was not filled.
        ASSERT_GT(check.count, c.index) << c.value;
        const tickdate::TzFinding& finding = check.findings[c.index];
        EXPECT_EQ(std::string_view(c.value).substr(finding.at, finding.length), c.span) << c.value;
        EXPECT_EQ(finding.field, c.field) << c.value;
        EXPECT_EQ(finding.number, c.number) << c.value;
    }
    const tickdate::TzCheck berlin = tickdate::check_tz_value("Europe/Berlin");
    EXPECT_EQ(berlin.common_first_year, 1996);
    EXPECT_EQ(berlin.common_last_year, 2037);
}

// Ignored bytes are reported apart from findings: the row with shift 90000 has no finding among
// the cases above, yet its whole window, comma included, is ignored. In CET-1CEST the daylight
// name ends after three letters, so reading stops at the T and the window after it is lost as
// well.
TEST(TzCheck, IgnoredBytes) {
    struct IgnoredCase {
        const char* value;
        const char* ignored;
    };
    const IgnoredCase ignored[] = {
        {"XY", "XY"},
        {"CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600", "T,3,-1,0,7200,10,-1,0,10800,3600"},
        {"EST5EDT,4,1,0,3600,10,-1,0,7200,90000", ",4,1,0,3600,10,-1,0,7200,90000"},
        {"EST5EDT,4,1,0,3600,10,-1,0,7200,3600", ""},
        {"EST", ""},
    };
    for (const IgnoredCase& c : ignored) {
        const tickdate::TzCheck check = tickdate::check_tz_value(c.value);
        // Even with nothing ignored, the position must not exceed the length of the text, as
        // substr() throws beyond it.
        EXPECT_EQ(std::string_view(c.value).substr(check.ignored_at, check.ignored_length),
                  c.ignored)
            << c.value;
    }
}

// A suggestion longer than its buffer is reported by its length, never cut.
TEST(TzCheck, SuggestionTooLongForItsBuffer) {
    // Only the colon is dropped for the suggestion, so it would be seven characters longer than
    // the buffer size.
    const std::string name = ":EST5EDT" + std::string(tickdate::tz_suggestion_size, '0');
    const tickdate::TzCheck check = tickdate::check_tz_value(name.c_str());
    ASSERT_EQ(check.count, 1);
    EXPECT_EQ(check.suggestion_length, name.size() - 1);
    EXPECT_STREQ(check.suggestion, "");
    // The largest text that fits: one byte less than the buffer, which leaves room for the
    // terminating zero.
    const std::string fits = ":" + std::string(tickdate::tz_suggestion_size - 1, 'A');
    EXPECT_EQ(std::strlen(tickdate::check_tz_value(fits.c_str()).suggestion), fits.size() - 1);
    // One byte short of room for its terminating zero, the window's numbers
    // copied as written after the shortened names.
    const std::string window = "10,1,0,7200,4,1,0,10800,3600";
    const std::string names = "AES-10AED,";
    // The shortened names and comma take 10 characters and the window 28; the spaces fill the rest
    // up to the buffer size. That size must be at least 38, or the unsigned subtraction wraps to a
    // huge count.
    const std::string exact =
        "AEST-10AEDT," +
        std::string(tickdate::tz_suggestion_size - names.size() - window.size(), ' ') + window;
    const tickdate::TzCheck full = tickdate::check_tz_value(exact.c_str());
    // A length equal to the buffer size already means that the text was left empty, so callers
    // must test for "less than", not "at most".
    EXPECT_EQ(full.suggestion_length, tickdate::tz_suggestion_size);
    EXPECT_STREQ(full.suggestion, "");
}

// A null value is no error: it yields an empty report whose reading says Absent.
TEST(TzCheck, NoValue) {
    const tickdate::TzCheck check = tickdate::check_tz_value(nullptr);
    EXPECT_EQ(check.count, 0);
    EXPECT_EQ(check.reading.stop, tickdate::ReadingStop::Absent);
    EXPECT_STREQ(tickdate::foreign_kind_name(K::WrappedNumber), "wrapped_number");
}

// The C form reports what the C++ form does, field for field.
TEST(TzCheck, CInterfaceAgrees) {
    // The values cover one, two and no findings, with and without a suggestion, and bytes that are
    // ignored.
    for (const char* value : {"Europe/Berlin", "EST4294967296", "CET-1CEST,M3.5.0,M10.5.0/3",
                              "EST5EDT", "XY", "UTC-5:30"}) {
        const tickdate::TzCheck check = tickdate::check_tz_value(value);
        tickdate_tz_report report;
        // Filled with a pattern, so that a field the C function leaves unset does not pass by
        // happening to be zero.
        std::memset(&report, 0xa5, sizeof report);
        ASSERT_EQ(tickdate_check_tz_value(value, &report), check.count) << value;
        EXPECT_EQ(report.count, check.count) << value;
        EXPECT_EQ(report.reading.stop, static_cast<std::int32_t>(check.reading.stop)) << value;
        EXPECT_EQ(report.reading.offset_end, check.reading.offset_end) << value;
        EXPECT_EQ(report.ignored_at, check.ignored_at) << value;
        EXPECT_EQ(report.ignored_length, check.ignored_length) << value;
        for (int i = 0; i < check.count; ++i) {
            EXPECT_EQ(report.findings[i].kind, static_cast<std::int32_t>(check.findings[i].kind));
            EXPECT_EQ(report.findings[i].field, check.findings[i].field);
            EXPECT_EQ(report.findings[i].at, check.findings[i].at);
            EXPECT_EQ(report.findings[i].length, check.findings[i].length);
            EXPECT_EQ(report.findings[i].number, check.findings[i].number);
        }
        EXPECT_EQ(report.common_first_year, check.common_first_year) << value;
        EXPECT_EQ(report.suggestion_length, check.suggestion_length) << value;
        EXPECT_STREQ(report.suggestion, check.suggestion) << value;
    }
    tickdate_tz_report report{};
    EXPECT_EQ(tickdate_check_tz_value(nullptr, &report), 0);
    EXPECT_EQ(report.reading.stop, TICKDATE_READING_ABSENT);
    // Without a report to fill the call returns -1, which cannot be mistaken for a count; a null
    // value with a report returns 0.
    EXPECT_EQ(tickdate_check_tz_value("Etc/UTC", nullptr), -1);
    EXPECT_STREQ(tickdate_foreign_kind_name(TICKDATE_FOREIGN_AREA_LOCATION), "area_location");
    EXPECT_STREQ(tickdate_foreign_kind_name(TICKDATE_FOREIGN_WRAPPED_NUMBER), "wrapped_number");
    // Numbers on either side of the known kinds give an empty string, not null, so the result can
    // be printed without a check.
    EXPECT_STREQ(tickdate_foreign_kind_name(99), "");
    EXPECT_STREQ(tickdate_foreign_kind_name(-1), "");
}

}  // namespace
