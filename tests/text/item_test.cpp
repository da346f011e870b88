/*
 * Follows a command word from its classification to its result line. classify_item decides from
 * the word and the one after it whether it is a switch, a date, a date with a time, or a value,
 * and stores a date's numbers. convert_date then takes that record and the time word, while
 * convert_number takes the text of a value. Both conversions run once without tables and once with
 * them, and must give the same results either way.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "format.h"
#include "item.h"
#include "scan.h"
#include "tickdate/batch.h"
#include "tickdate/timemodel.h"

namespace {

using tickdate::BrokenDownTime;
using tickdate::ItemKind;

// A null next stands for a word with nothing after it.
struct ItemCase {
    const char* word;
    const char* next;
    ItemKind kind;
};

TEST(ClassifyItem, SwitchesDatesTheirTimesAndValues) {
    // A leading - or / makes a switch even when a date follows, but a space in front prevents
    // that. A date needs two slashes with numbers between them, so 20000/6 is a value and does not
    // take the 10:30 after it. A colon in the next word is enough to make it a time, as ab:cd
    // shows.
    const std::vector<ItemCase> cases = {
        {"-h", nullptr, ItemKind::Switch},
        {"/x", nullptr, ItemKind::Switch},
        {"-", nullptr, ItemKind::Switch},
        {"-1/2/3", nullptr, ItemKind::Switch},
        {"/1/2", "10:30", ItemKind::Switch},
        {"12/25/03", nullptr, ItemKind::Date},
        {"12/25/03", "1000000000", ItemKind::Date},
        {"12/25/03", "10:30:15", ItemKind::DateWithTime},
        {"12/25/03", "-1:30", ItemKind::DateWithTime},
        {"12/25/03", "ab:cd", ItemKind::DateWithTime},
        {"12/25/03", ":", ItemKind::DateWithTime},
        {" 1/2/3", nullptr, ItemKind::Date},
        {"1/2/3/4", nullptr, ItemKind::Date},
        {"20000/6", "10:30", ItemKind::Value},
        {"1//3", nullptr, ItemKind::Value},
        {"12 /25/03", nullptr, ItemKind::Value},
        {"1000000000", "10:30", ItemKind::Value},
        {"3B9ACA00", nullptr, ItemKind::Value},
        {"", nullptr, ItemKind::Value},
        {" -1/2/3", nullptr, ItemKind::Date},
    };
    for (const ItemCase& c : cases) {
        BrokenDownTime date{};
        EXPECT_EQ(tickdate::classify_item(c.word, c.next, date), c.kind)
            << c.word << " " << (c.next != nullptr ? c.next : "(none)");
    }
}

// The record holds the numbers as typed, month 12 and year 2003, not the month from 0 and year
// from 1900 that a local time has. convert_date expects this form.
TEST(ClassifyItem, StoresTheDateAsWritten) {
    BrokenDownTime date{};
    ASSERT_EQ(tickdate::classify_item("12/25/2003", nullptr, date), ItemKind::Date);
    EXPECT_EQ(date.tm_mon, 12);
    EXPECT_EQ(date.tm_mday, 25);
    EXPECT_EQ(date.tm_year, 2003);
}

struct DateCase {
    const char* date;
    const char* time;
    std::string line;
};

// The dates under the built-in rule, one by one and through the tables,
// which give the same lines.
TEST(ConvertDate, ResultLinesWithAndWithoutTables) {
    const tickdate::Zone zone;
    auto tables = std::make_unique<tickdate::BatchTables>();
    tickdate::fill_batch_tables(zone, true, 100000, *tables);
    // Only the hour of -1:30 is negative: an hour back and 30 minutes forward end 1800 seconds
    // before midnight. Month 0 gives January, year 100 is 2000, and an oversized year still gives
    // a result, in 1999. The repeated 1:30 of October 26 resolves to its earlier value, in
    // daylight time.
    const std::vector<DateCase> cases = {
        {"12/25/03", nullptr, "1072328400\n"},
        {"12/25/03", "10:30:15", "1072366215\n"},
        {"12/25/03", "10:30", "1072366200\n"},
        {"9/8/2001", "21:46:40", "1000000000\n"},
        {"10/26/03", "1:30:00", "1067146200\n"},
        {"12/25/03", "-1:30", "1072326600\n"},
        {"0/1/03", nullptr, "1041397200\n"},
        {"1/1/70", nullptr, "-1\n"},
        {"1/1/1970", nullptr, "18000\n"},
        {"1/1/100", nullptr, "946702800\n"},
        {"1/1/99999999999", nullptr, "915166800\n"},
    };
    for (const DateCase& c : cases) {
        // The casts give both list elements one pointer type; a bare nullptr beside the table
        // pointer would not compile. The null pass runs without tables.
        for (const tickdate::BatchTables* with :
             {static_cast<const tickdate::BatchTables*>(nullptr),
              static_cast<const tickdate::BatchTables*>(tables.get())}) {
            BrokenDownTime date{};
            // Clock fields left over from another date do not count.
            date.tm_hour = 7;
            date.tm_min = 7;
            ASSERT_NE(tickdate::classify_item(c.date, c.time, date), ItemKind::Value) << c.date;
            char line[tickdate::result_line_size];
            const std::size_t length = tickdate::convert_date(zone, with, date, c.time, line);
            EXPECT_EQ(std::string(line, length), c.line)
                << c.date << " " << (c.time != nullptr ? c.time : "") << (with ? " (tables)" : "");
        }
    }
}

// The value is checked for each outcome, even where no line is written; error is 0 unless the
// number is out of range.
struct NumberCase {
    const char* text;
    tickdate::NumberOutcome outcome;
    std::int32_t error;
    tickdate::TimeValue value;
    std::string line;
};

TEST(ConvertNumber, OutcomesValuesAndLines) {
    using tickdate::NumberOutcome;
    const tickdate::Zone zone;
    auto tables = std::make_unique<tickdate::BatchTables>();
    tickdate::fill_batch_tables(zone, false, 100000, *tables);
    // A text with a hexadecimal letter is read as hexadecimal even without 0x, so 1e9 is 489 and
    // not a power of ten, while 4650 stays decimal and 0x4650 is 18000. Eight digits f fill 32
    // bits and give -1 as an ordinary value; a ninth makes the number out of range, which also
    // gives -1, so the outcome has to be checked to tell them apart.
    const std::vector<NumberCase> cases = {
        {"1000000000", NumberOutcome::Converted, 0, 1000000000, "9/8/2001 21:46:40\n"},
        {"3B9ACA00", NumberOutcome::Converted, 0, 1000000000, "9/8/2001 21:46:40\n"},
        {"abcd", NumberOutcome::Converted, 0, 43981, "1/1/1970 7:13:01\n"},
        {"0x4650", NumberOutcome::Converted, 0, 18000, "1/1/1970 0:00:00\n"},
        {"20000/6", NumberOutcome::Converted, 0, 20000, "1/1/1970 0:33:20\n"},
        {"4650", NumberOutcome::NoLocalTime, 0, 4650, ""},
        {"1e9", NumberOutcome::NoLocalTime, 0, 489, ""},
        {"ffffffff", NumberOutcome::NoLocalTime, 0, -1, ""},
        {"", NumberOutcome::NoLocalTime, 0, 0, ""},
        {"99999999999", NumberOutcome::OutOfRange, tickdate::scan_range_error, -1, ""},
        {"fffffffff", NumberOutcome::OutOfRange, tickdate::scan_range_error, -1, ""},
    };
    for (const NumberCase& c : cases) {
        for (const tickdate::BatchTables* with :
             {static_cast<const tickdate::BatchTables*>(nullptr),
              static_cast<const tickdate::BatchTables*>(tables.get())}) {
            char line[tickdate::result_line_size];
            BrokenDownTime local{};
            const tickdate::NumberConversion number =
                tickdate::convert_number(zone, with, c.text, line, local);
            EXPECT_EQ(number.outcome, c.outcome) << c.text;
            EXPECT_EQ(number.error, c.error) << c.text;
            EXPECT_EQ(number.value, c.value) << c.text;
            // The buffer is read only after a conversion; for the other outcomes the expected line
            // is empty.
            const std::string shown =
                number.outcome == NumberOutcome::Converted ? std::string(line, number.length) : "";
            EXPECT_EQ(shown, c.line) << c.text;
        }
    }
}

}  // namespace
