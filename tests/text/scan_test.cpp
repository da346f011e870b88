/*
 * Checks how dates, times and numbers are read from text: the values, the count of fields, the
 * range error and the place where reading stops. The lenient scanners are held to tables of cases,
 * with dates and times going through one helper that starts from a struct full of a marker value.
 * The plain scanners are then compared with the lenient ones on random texts, so the tables are
 * the ground for those tests too. The generators have fixed seeds, which makes a failing text come
 * back on the next run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "scan.h"

namespace {

using tickdate::BrokenDownTime;
using tickdate::Scanned;

// No case in the date and time tables has 777 as a number, so a field that still holds it was not
// written.
constexpr int kept = 777;  // what a field held before the scan

// The result is the number of fields read, 0 when the text does not begin with a number, or -1
// when it is empty or all whitespace. Fields past the result are expected to be `kept`.
struct FieldCase {
    std::string text;
    int result;
    std::int32_t first, second, third;
    int error;  // the range error
};

std::ostream& operator<<(std::ostream& out, const FieldCase& c) {
    return out << testing::PrintToString(c.text);
}

// A scan starts from this rather than from zeros, because 0 is a value that a text such as
// "-0/1/1" stores.
BrokenDownTime filled_with_kept() { return {kept, kept, kept, kept, kept, kept, kept, kept, kept}; }

// Whitespace may stand before a number but not before a slash, so "12 /25/03" stops after one
// field. Values are kept as the low 32 bits, signed: 4294967295 becomes -1 and -4294967295 becomes
// 1. From 4294967296 up, with either sign, the field is -1 with error 2, yet it counts and the
// scan goes on. The literal "\x80" is split from "1/2/3" because a hex escape would take the digit
// 1 as well.
const std::vector<FieldCase> date_cases = {
    {"1/2/3", 3, 1, 2, 3, 0},
    {"12/ 25/ 03", 3, 12, 25, 3, 0},
    {"\t7/\n8/\r9", 3, 7, 8, 9, 0},
    {"12 /25/03", 1, 12, kept, kept, 0},
    {"+1/2/3", 3, 1, 2, 3, 0},
    {"1/-2/3", 3, 1, -2, 3, 0},
    {"1/2", 2, 1, 2, kept, 0},
    {"1/2/", 2, 1, 2, kept, 0},
    {"12", 1, 12, kept, kept, 0},
    {"1//3", 1, 1, kept, kept, 0},
    {"", -1, kept, kept, kept, 0},
    {" \t\n\v\f\r", -1, kept, kept, kept, 0},
    {"+", 0, kept, kept, kept, 0},
    {"+ 1/2/3", 0, kept, kept, kept, 0},
    {"-a", 0, kept, kept, kept, 0},
    {"abc", 0, kept, kept, kept, 0},
    {"/1/2", 0, kept, kept, kept, 0},
    {"0x1F", 1, 0, kept, kept, 0},
    {"12/25/03x", 3, 12, 25, 3, 0},
    {"1/2/3/4", 3, 1, 2, 3, 0},
    {"01/02/2003", 3, 1, 2, 2003, 0},
    {"0000000000000000000012/1/1", 3, 12, 1, 1, 0},
    {"-0/1/1", 3, 0, 1, 1, 0},
    {"4294967295/1/1", 3, -1, 1, 1, 0},
    {"4294967296/1/1", 3, -1, 1, 1, 2},
    {"-4294967296/1/1", 3, -1, 1, 1, 2},
    {"99999999999999999999999/1/1", 3, -1, 1, 1, 2},
    {"1/2/-4294967295", 3, 1, 2, 1, 0},
    {"1/2/-4294967296", 3, 1, 2, -1, 2},
    {"\x80"
     "1/2/3",
     0, kept, kept, kept, 0},
    {"1\xA0/2/3", 1, 1, kept, kept, 0},
};

using Scanner = Scanned<int> (*)(const char*, BrokenDownTime&);
using Field = std::int32_t BrokenDownTime::*;

// Runs `scan` on each case: the result, the three fields it reads in their
// order, the range error, and three fields it must leave alone.
void expect_scans(Scanner scan, const Field (&read)[3], const Field (&left_alone)[3],
                  const std::vector<FieldCase>& cases) {
    for (const FieldCase& c : cases) {
        BrokenDownTime t = filled_with_kept();
        const Scanned<int> fields = scan(c.text.c_str(), t);
        EXPECT_EQ(fields.value, c.result) << c;
        EXPECT_EQ(t.*read[0], c.first) << c;
        EXPECT_EQ(t.*read[1], c.second) << c;
        EXPECT_EQ(t.*read[2], c.third) << c;
        EXPECT_EQ(fields.error, c.error) << c;
        // A store into the wrong member shows up here, even when the three fields read are right.
        for (const Field field : left_alone) {
            EXPECT_EQ(t.*field, kept) << c;
        }
    }
}

// The members are listed in the order the text gives them, to match first, second and third; they
// share a type, so a swap would still compile. Values are stored as written, without the offsets
// of the C library's struct tm: "01/02/2003" gives month 1 and year 2003.
TEST(ScanDate, FieldsSignsSeparatorsAndRange) {
    expect_scans(tickdate::scan_date,
                 {&BrokenDownTime::tm_mon, &BrokenDownTime::tm_mday, &BrokenDownTime::tm_year},
                 {&BrokenDownTime::tm_sec, &BrokenDownTime::tm_hour, &BrokenDownTime::tm_isdst},
                 date_cases);
}

// Fields are not held to the clock: "25:61:99" is read in full with no error. A slash is no
// separator here, so "1/2/3" gives one field.
TEST(ScanTime, SameRulesWithColons) {
    expect_scans(tickdate::scan_time,
                 {&BrokenDownTime::tm_hour, &BrokenDownTime::tm_min, &BrokenDownTime::tm_sec},
                 {&BrokenDownTime::tm_mon, &BrokenDownTime::tm_mday, &BrokenDownTime::tm_year},
                 {
                     {"12:34:56", 3, 12, 34, 56, 0},
                     {"25:61:99", 3, 25, 61, 99, 0},
                     {"1:2", 2, 1, 2, kept, 0},
                     {"12 :3:4", 1, 12, kept, kept, 0},
                     {"-1:30", 2, -1, 30, kept, 0},
                     {"10:", 1, 10, kept, kept, 0},
                     {"ab:cd", 0, kept, kept, kept, 0},
                     {"1/2/3", 1, 1, kept, kept, 0},
                     {"0:0:4294967296", 3, 0, 0, -1, 2},
                 });
}

// The plain scanners, as dates and as times, on the date cases and on
// texts drawn from the bytes that fields are made of: wherever they claim
// to read as the lenient scanners do, they do, and where they read no
// field their end is the text's start.
TEST(ScanPlain, ReadsAsTheScannersWhereItSaysItDoes) {
    constexpr int drawn = 200000;
    std::vector<std::string> texts;
    texts.reserve(date_cases.size() + drawn);
    for (const FieldCase& c : date_cases) {
        texts.push_back(c.text);
    }
    // The standard fixes this generator's output for a given seed, and the draws below use %
    // rather than a distribution, whose results may differ between libraries.
    std::mt19937_64 random(5);
    // Both separators are listed twice to be drawn more often, which gives more texts with several
    // fields.
    const std::string bytes = "0123456789/:/: +-\tx";
    for (int i = 0; i < drawn; ++i) {
        std::string text;
        for (std::uint64_t length = random() % 16; length > 0; --length) {
            text += bytes[static_cast<std::size_t>(random() % bytes.size())];
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        // Each text is read both ways, so the date cases also test the time scanners with a
        // separator foreign to them.
        for (const bool date : {true, false}) {
            BrokenDownTime plain = filled_with_kept();
            BrokenDownTime lenient = filled_with_kept();
            const Scanned<int> plain_read = date ? tickdate::scan_plain_date(text.c_str(), plain)
                                                 : tickdate::scan_plain_time(text.c_str(), plain);
            const Scanned<int> lenient_read = date ? tickdate::scan_date(text.c_str(), lenient)
                                                   : tickdate::scan_time(text.c_str(), lenient);
            const int stored = plain_read.value;
            const char* plain_end = plain_read.end;
            // Zero is expected even for texts with a number too large for 32 bits, so the plain
            // scanners must stop short of such a number instead of reporting it.
            EXPECT_EQ(plain_read.error, 0) << text;
            ASSERT_GE(stored, 0);
            ASSERT_LE(stored, 3);
            // With no field stored there is nothing to compare. The lenient scanner may still read
            // the text, as it does "+1/2/3".
            if (stored == 0) {
                EXPECT_EQ(plain_end, text.c_str()) << text;
                continue;
            }
            // A stop at a separator before the third field makes no claim either, since the
            // lenient scanner may read on: in "1/-2/3" it gets all three. Any other stop must
            // match it in count, end and values.
            if (stored < 3 && *plain_end == (date ? '/' : ':')) {
                continue;
            }
            ASSERT_EQ(lenient_read.value, stored) << text;
            EXPECT_EQ(plain_end, lenient_read.end) << text;
            EXPECT_EQ(lenient_read.error, 0) << text;
            // Members in reading order, so that index k is the k-th field of the text. Both arms
            // name the vector type because ?: needs a common one.
            const auto fields =
                date ? std::vector<std::int32_t BrokenDownTime::*>{&BrokenDownTime::tm_mon,
                                                                   &BrokenDownTime::tm_mday,
                                                                   &BrokenDownTime::tm_year}
                     : std::vector<std::int32_t BrokenDownTime::*>{&BrokenDownTime::tm_hour,
                                                                   &BrokenDownTime::tm_min,
                                                                   &BrokenDownTime::tm_sec};
            // Only the stored fields are compared; the rest of the struct is not checked here.
            for (int k = 0; k < stored; ++k) {
                EXPECT_EQ(plain.*fields[static_cast<std::size_t>(k)],
                          lenient.*fields[static_cast<std::size_t>(k)])
                    << text;
            }
        }
    }
}

// The plain number scanner on digit runs of every length up to twelve,
// some with a byte of another kind: it takes exactly the runs of one to
// ten digits that begin with 1-9 and fit in 32 bits, and reads them as
// scan_number() does.
TEST(ScanPlain, NumbersAsScanNumberReadsThem) {
    // The largest value, and the one past it.
    std::uint32_t largest = 0;
    EXPECT_TRUE(tickdate::scan_plain_number("4294967295", 10, largest));
    EXPECT_EQ(largest, 4294967295u);
    EXPECT_FALSE(tickdate::scan_plain_number("4294967296", 10, largest));
    std::mt19937_64 random(6);
    // '/' and ':' are the ASCII neighbours of '0' and '9', where a digit test that is off by one
    // would fail. They appear twice, the second time as \x2f and \x3a, and the bytes from \x80 up
    // are negative where char is signed.
    const std::string others = "/: \t+-xa\x80\xff\x2f\x3a";
    for (int i = 0; i < 300000; ++i) {
        std::string text;
        // Lengths run from 0 to 12, on both sides of the ten-digit limit.
        for (std::uint64_t length = random() % 13; length > 0; --length) {
            text += static_cast<char>('0' + random() % 10);
        }
        if (!text.empty() && random() % 3 == 0) {
            text[static_cast<std::size_t>(random() % text.size())] =
                others[static_cast<std::size_t>(random() % others.size())];
        }
        // This comes after the swap above, so it can put a zero over a foreign byte in the first
        // place.
        if (!text.empty() && random() % 8 == 0) {
            text[0] = '0';
        }
        std::uint32_t plain = 0;
        const bool taken = tickdate::scan_plain_number(text.c_str(), text.size(), plain);
        // Base 0 reads a leading 0 as octal, "010" as 8, so the two scanners can agree only on
        // runs that begin with 1-9.
        const auto [value, error, end] = tickdate::scan_number(text.c_str(), 0);
        // An empty text has no byte that is not a digit either, so it is ruled out by name.
        const bool digits_only =
            text.find_first_not_of("0123456789") == std::string::npos && !text.empty();
        // The order matters: std::stoull throws when there are no digits or the value is too
        // large, and the tests before it leave at most ten digits, which fit in 64 bits.
        const bool expected =
            digits_only && text.size() <= 10 && text[0] != '0' && std::stoull(text) <= 4294967295u;
        ASSERT_EQ(taken, expected) << testing::PrintToString(text);
        if (taken) {
            EXPECT_EQ(plain, value) << text;
            EXPECT_EQ(end, text.c_str() + text.size()) << text;
            EXPECT_EQ(error, 0) << text;
        }
    }
}

struct NumberCase {
    std::string text;
    int base;
    std::uint32_t value;
    int error;
};

// Base 0 goes by the prefix: "0x10" is 16 and "010" is 8, while "09" stops at the 9 and gives 0.
// Base 16 takes the digits with or without "0x", so "1e5" is 256 + 14 * 16 + 5 = 485. A minus sign
// wraps, making "-0x10" 4294967296 - 16 = 4294967280, but a number too large gives 4294967295 and
// error 2 whatever its sign.
TEST(ScanNumber, PrefixesBasesSignsAndRange) {
    const std::vector<NumberCase> cases = {
        {"0x1F", 16, 31, 0},
        {"0x1F", 0, 31, 0},
        {"0X1f", 0, 31, 0},
        {"1F", 16, 31, 0},
        {"1e5", 16, 485, 0},
        {"1g", 16, 1, 0},
        {"0xg", 16, 0, 0},
        {"010", 0, 8, 0},
        {"0777", 0, 511, 0},
        {"09", 0, 0, 0},
        {"0x", 0, 0, 0},
        {"0x10", 0, 16, 0},
        {"-0x10", 0, 4294967280u, 0},
        {"-1", 0, 4294967295u, 0},
        {"  +12", 0, 12, 0},
        {"\t\n\v\f\r 7", 0, 7, 0},
        {"- 1", 0, 0, 0},
        {"+-1", 0, 0, 0},
        {"", 0, 0, 0},
        {"xyz", 0, 0, 0},
        {"12abc", 0, 12, 0},
        {"\xB1"
         "12",
         0, 0, 0},
        {"4294967295", 0, 4294967295u, 0},
        {"4294967296", 0, 4294967295u, 2},
        {"99999999999", 0, 4294967295u, 2},
        {"-4294967296", 0, 4294967295u, 2},
        {"ffffffff", 16, 4294967295u, 0},
        {"100000000", 16, 4294967295u, 2},
        {"037777777777", 0, 4294967295u, 0},
        {"040000000000", 0, 4294967295u, 2},
        {"00000000000000000000000000000000000001", 0, 1, 0},
    };
    for (const NumberCase& c : cases) {
        const Scanned<std::uint32_t> read = tickdate::scan_number(c.text.c_str(), c.base);
        EXPECT_EQ(read.value, c.value) << testing::PrintToString(c.text) << " base " << c.base;
        EXPECT_EQ(read.error, c.error) << testing::PrintToString(c.text);
    }
}

// Where the readings stop, which tells whether a word was read in full.
TEST(ScanEnd, AfterTheLastDigitsRead) {
    // A slash with no number after it is not counted as read, so "1/2/" ends at 3, and a lone "+"
    // ends at 0.
    const std::vector<std::pair<std::string, std::size_t>> dates = {
        {"1/2/3", 5}, {"12/25/03x", 8}, {"1/2/", 3}, {" 7", 2}, {"abc", 0}, {"", 0}, {"+", 0},
    };
    for (const auto& [text, end] : dates) {
        BrokenDownTime date = filled_with_kept();
        EXPECT_EQ(tickdate::scan_date(text.c_str(), date).end, text.c_str() + end)
            << testing::PrintToString(text);
    }
    BrokenDownTime time = filled_with_kept();
    const std::string clock = "10:30 x";
    EXPECT_EQ(tickdate::scan_time(clock.c_str(), time).end, clock.c_str() + 5);
    // "0x" without a hex digit ends after its zero. A number too large is still read to its last
    // digit, so "99999999999" ends at 11. Unlike in dates, a sign with no digits is passed over: "
    // +" ends at 3.
    const std::vector<std::pair<std::string, std::size_t>> numbers = {
        {"12", 2},  {" -0x1Fg", 6}, {"0x", 1},           {"09", 1},
        {"xyz", 0}, {"  +", 3},     {"99999999999", 11},
    };
    for (const auto& [text, end] : numbers) {
        EXPECT_EQ(tickdate::scan_number(text.c_str(), 0).end, text.c_str() + end)
            << testing::PrintToString(text);
    }
}

// 0 leaves the choice to the prefix, as scan_number() takes it, so "0x4650" needs no 16 here. A
// letter counts even past a space, as in "12 f". The bytes \xE1 and \xC1 are 'a' and 'A' with the
// top bit set and must not pass for them.
TEST(ChooseBase, AnyHexLetterAnywhereMeansSixteen) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"1000000000", 0}, {"0x4650", 0}, {"4650", 0}, {"1e9", 16}, {"3B9ACA00", 16},
        {"abcd", 16},      {"ABCD", 16},  {"xyz", 0},  {"", 0},     {"12 f", 16},
        {"\xE1\xC1", 0},   {"G", 0},      {"F", 16},
    };
    for (const auto& [text, base] : cases) {
        EXPECT_EQ(tickdate::choose_base(text.c_str()), base) << testing::PrintToString(text);
    }
}

}  // namespace
