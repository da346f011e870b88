/*
 * Checks ISO times in both directions, reading and writing. Fixed cases pin the fields or the
 * error a text gives, and the text a reading gives. The later tests close the circle: a value
 * becomes a local time and an offset, these become text, the text is read back, and the lookup of
 * its reading together with its offset must lead to the same value again. Apart from the constant
 * table of read cases the tests share no state, and each random sequence starts from a fixed seed.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "iso.h"

namespace {

using tickdate::BrokenDownTime;
using tickdate::IsoError;
using tickdate::TimeValue;

// One text and what reading it must give. When an error is expected, the members after it are left
// zero and are not compared.
struct ReadCase {
    std::string text;
    IsoError error;
    // year, month (1-based), day, hour, minute, second, when read
    std::int32_t fields[6];
    std::uint32_t nanoseconds;
    bool has_offset;
    // Seconds to add to UTC, so -04:00 is -14400. It is 0 both for Z and for a text without an
    // offset; only has_offset tells these apart.
    std::int32_t offset;
};

// The near misses mark the borders between errors. A tenth fraction digit is accepted while it is
// 0 and is FractionTooFine otherwise. A sign with no digits after it is MissingPart, but a point
// with no digits, or a colon after a complete offset, is TextAfter. Hour 24 and second 60 are out
// of range, with no exception for midnight or leap seconds.
const std::vector<ReadCase> read_cases = {
    {"2001-09-08T21:46:40", IsoError::None, {2001, 9, 8, 21, 46, 40}, 0, false, 0},
    {"2001-09-08 21:46:40", IsoError::None, {2001, 9, 8, 21, 46, 40}, 0, false, 0},
    {"2001-09-08T21:46:40-04:00", IsoError::None, {2001, 9, 8, 21, 46, 40}, 0, true, -14400},
    {"2001-09-08T21:46:40+0530", IsoError::None, {2001, 9, 8, 21, 46, 40}, 0, true, 19800},
    {"2001-09-08T21:46:40+05", IsoError::None, {2001, 9, 8, 21, 46, 40}, 0, true, 18000},
    {"2001-09-08T21:46:40-00:30:15", IsoError::None, {2001, 9, 8, 21, 46, 40}, 0, true, -1815},
    {"2001-09-08T21:46:40Z", IsoError::None, {2001, 9, 8, 21, 46, 40}, 0, true, 0},
    {"2001-09-08T21:46:40+00:00", IsoError::None, {2001, 9, 8, 21, 46, 40}, 0, true, 0},
    {"2001-09-08T21:46:40.123", IsoError::None, {2001, 9, 8, 21, 46, 40}, 123000000, false, 0},
    {"2001-09-08T21:46:40.000000001Z", IsoError::None, {2001, 9, 8, 21, 46, 40}, 1, true, 0},
    {"2001-09-08T21:46:40.1234567890",
     IsoError::None,
     {2001, 9, 8, 21, 46, 40},
     123456789,
     false,
     0},
    {"2001-09-08T21:46:40.1234567891", IsoError::FractionTooFine, {}, 0, false, 0},
    {"2000-02-29T00:00:00", IsoError::None, {2000, 2, 29, 0, 0, 0}, 0, false, 0},
    {"2001-02-29T00:00:00", IsoError::DayOutOfRange, {}, 0, false, 0},
    {"1900-02-29T00:00:00", IsoError::DayOutOfRange, {}, 0, false, 0},
    {"2001-04-31T00:00:00", IsoError::DayOutOfRange, {}, 0, false, 0},
    {"2001-04-00T00:00:00", IsoError::DayOutOfRange, {}, 0, false, 0},
    {"2001-13-01T00:00:00", IsoError::MonthOutOfRange, {}, 0, false, 0},
    {"2001-00-01T00:00:00", IsoError::MonthOutOfRange, {}, 0, false, 0},
    {"2001-12-01T24:00:00", IsoError::HourOutOfRange, {}, 0, false, 0},
    {"2001-12-01T23:60:00", IsoError::MinuteOutOfRange, {}, 0, false, 0},
    {"2001-12-01T23:59:60", IsoError::SecondOutOfRange, {}, 0, false, 0},
    {"2001-12-01T23:59:59+24:00", IsoError::OffsetOutOfRange, {}, 0, false, 0},
    {"2001-12-01T23:59:59+05:60", IsoError::OffsetOutOfRange, {}, 0, false, 0},
    {"2001-09-08", IsoError::MissingPart, {}, 0, false, 0},
    {"2001-09-08T21:46", IsoError::MissingPart, {}, 0, false, 0},
    {"2001-09-08T21:46:4", IsoError::MissingPart, {}, 0, false, 0},
    {"2001-9-08T21:46:40", IsoError::MissingPart, {}, 0, false, 0},
    {"2001-09-08X21:46:40", IsoError::MissingPart, {}, 0, false, 0},
    {"2001-09-08T21:46:40+", IsoError::MissingPart, {}, 0, false, 0},
    {"", IsoError::MissingPart, {}, 0, false, 0},
    {"9/8/2001", IsoError::MissingPart, {}, 0, false, 0},
    {"2001-09-08T21:46:40x", IsoError::TextAfter, {}, 0, false, 0},
    {"2001-09-08T21:46:40.", IsoError::TextAfter, {}, 0, false, 0},
    {"2001-09-08T21:46:40 ", IsoError::TextAfter, {}, 0, false, 0},
    {"2001-09-08T21:46:40Z1", IsoError::TextAfter, {}, 0, false, 0},
    {"2001-09-08T21:46:40+05:", IsoError::TextAfter, {}, 0, false, 0},
    {"2001-09-08T21:46:40+05:30:", IsoError::TextAfter, {}, 0, false, 0},
    {"2001-09-08T21:46:405", IsoError::TextAfter, {}, 0, false, 0},
};

TEST(Iso, Read) {
    for (const ReadCase& c : read_cases) {
        SCOPED_TRACE(c.text);
        const tickdate::IsoRead read = tickdate::read_iso_time(c.text.data(), c.text.size());
        ASSERT_EQ(read.error, c.error);
        if (c.error != IsoError::None) {
            continue;
        }
        // A successful read must consume the whole text and leave its end one past the last
        // character.
        EXPECT_EQ(read.end, c.text.data() + c.text.size());
        const BrokenDownTime& r = read.time.reading;
        // The record counts years from 1900 and months from 0, the cases as people write them; 101
        // and 8 become 2001 and 9.
        const std::int32_t fields[6] = {r.tm_year + 1900, r.tm_mon + 1, r.tm_mday,
                                        r.tm_hour,        r.tm_min,     r.tm_sec};
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(fields[i], c.fields[i]) << "field " << i;
        }
        EXPECT_EQ(read.time.nanoseconds, c.nanoseconds);
        EXPECT_EQ(read.time.has_offset, c.has_offset);
        EXPECT_EQ(read.time.offset_seconds, c.offset);
    }
}

// Writes one time and returns exactly the characters reported as written. The offset is only
// appended: it does not move the clock fields, so the caller has to pass the one that belongs to
// the reading.
std::string iso_time(const BrokenDownTime& local, std::uint32_t nanoseconds, int digits,
                     std::int32_t offset) {
    char out[tickdate::iso_time_size];
    return {out, tickdate::format_iso_time(out, local, nanoseconds, digits, offset)};
}

// Uses the built-in zone, five hours behind UTC and four in daylight time. The two values of 2003
// lie 3600 seconds apart and have the same clock reading, so only the offset distinguishes their
// texts. Value 18000 is local midnight at the start of 1970.
TEST(Iso, WrittenWithTheOffsetInForce) {
    const tickdate::Zone zone;
    const struct {
        TimeValue value;
        std::uint32_t nanoseconds;
        // Fraction digits to write: 0 leaves out the point as well, and 3 keeps the leading
        // digits, so 123456789 nanoseconds become .123.
        int digits;
        std::string text;
    } cases[] = {
        {1000000000, 0, 0, "2001-09-08T21:46:40-04:00"},
        {1000000000, 123456789, 3, "2001-09-08T21:46:40.123-04:00"},
        {1000000000, 123456789, 9, "2001-09-08T21:46:40.123456789-04:00"},
        {1067146200, 0, 0, "2003-10-26T01:30:00-04:00"},  // the repeated hour, daylight time
        {1067149800, 0, 0, "2003-10-26T01:30:00-05:00"},  // and standard time
        {18000, 0, 0, "1970-01-01T00:00:00-05:00"},
    };
    for (const auto& c : cases) {
        BrokenDownTime local;
        ASSERT_TRUE(tickdate::local_time_of(zone, c.value, local));
        EXPECT_EQ(iso_time(local, c.nanoseconds, c.digits, tickdate::utc_offset_of(local, c.value)),
                  c.text);
    }
    char out[tickdate::iso_time_size];
    // Second, minute, hour, day, month from 0 and year from 1900 come first. The last three
    // members do not appear in the text, which is why the records for other years below can repeat
    // them unchanged.
    const tickdate::BrokenDownTime local{40, 46, 21, 8, 8, 101, 6, 250, 2};
    // 5000000 nanoseconds are 5 milliseconds, so the zeros in front must be kept: .005 and not .5.
    // This form ends without an offset.
    EXPECT_EQ(std::string(out, tickdate::format_iso_local_time(out, local, 5000000, 3)),
              "2001-09-08T21:46:40.005");
    EXPECT_EQ(iso_time(local, 0, 0, 0), "2001-09-08T21:46:40+00:00");
    // Years outside the table of year texts: their four last digits.
    const tickdate::BrokenDownTime year_5{40, 46, 21, 8, 8, 5 - 1900, 6, 250, 2};
    EXPECT_EQ(iso_time(year_5, 0, 0, 0), "0005-09-08T21:46:40+00:00");
    const tickdate::BrokenDownTime year_2100{40, 46, 21, 8, 8, 200, 6, 250, 2};
    EXPECT_EQ(iso_time(year_2100, 0, 0, 0), "2100-09-08T21:46:40+00:00");
    // The same reading with other offsets keeps its clock fields. The seconds of an offset are
    // written only when they are not zero: -1815 is 30 minutes and 15 seconds, while 19800 ends
    // after its minutes.
    EXPECT_EQ(iso_time(local, 0, 0, 19800), "2001-09-08T21:46:40+05:30");
    EXPECT_EQ(iso_time(local, 0, 0, -1815), "2001-09-08T21:46:40-00:30:15");
    char message[tickdate::offset_message_size];
    EXPECT_EQ(std::string(message, tickdate::format_offset_not_in_force(message, -18000)),
              "offset -05:00 is not in force at that reading");
}

// The kept texts of two offsets are the ones written for them; any other
// offset is written as it is.
TEST(Iso, KeptOffsetTexts) {
    const tickdate::OffsetTexts texts = tickdate::offset_texts(-18000, -1815);
    // The first two offsets are the kept ones. -18001 is one second away from a kept offset and
    // must not be given its text; 86399 is the largest offset below a full day.
    for (const std::int32_t offset : {-18000, -1815, -14400, 0, 19800, -18001, 86399}) {
        char kept[32];
        char written[32];
        const std::size_t length = tickdate::put_utc_offset(kept, offset, texts);
        ASSERT_EQ(std::string(kept, length),
                  std::string(written, tickdate::format_utc_offset(written, offset)))
            << offset;
    }
}

// Every value sampled over the whole 32-bit range that has a local time,
// written with its offset and read back, gives its reading and, through
// the lookup and the offset, the value itself, also in the repeated hours;
// the other offset of a repeated or any other reading is not in force.
TEST(Iso, WrittenTimesReadBackAsTheirValues) {
    // The rules cover both sides of UTC, a zone without daylight time, one whose window runs from
    // October into April with a shift of half an hour, and one with a shift of 1815 seconds, whose
    // daylight offset +00:30:15 needs the seconds part.
    const char* const rules[] = {
        "EST5EDT",
        "CET-1CEST",
        "UTC0",
        "NST3:30NDT",
        "LHT-10:30LHD,10,1,0,7200,4,1,0,7200,1800",
        "XST0XDT,4,1,0,3600,10,-1,0,7200,1815",
    };
    std::mt19937 random(20270106);
    // The limits are given because a default-constructed distribution would leave out the negative
    // values.
    std::uniform_int_distribution<std::int32_t> any(-2147483647 - 1, 2147483647);
    std::uniform_int_distribution<std::uint32_t> any_nanosecond(0, 999999999);
    for (const char* rule : rules) {
        SCOPED_TRACE(rule);
        const tickdate::Zone zone = tickdate::zone_from_tz(rule);
        int repeated = 0;
        for (int i = 0; i < 200000; ++i) {
            const TimeValue value = any(random);
            BrokenDownTime local;
            // Some values have no local time, as 4650 in the built-in zone, where local 1970
            // begins at 18000. They have no text to check.
            if (!tickdate::local_time_of(zone, value, local)) {
                continue;
            }
            const std::int32_t offset = tickdate::utc_offset_of(local, value);
            const std::uint32_t nanoseconds = any_nanosecond(random);
            // Nine digits keep each nanosecond, so the comparison after reading can be exact.
            const std::string text = iso_time(local, nanoseconds, 9, offset);
            const tickdate::IsoRead read = tickdate::read_iso_time(text.data(), text.size());
            ASSERT_EQ(read.error, IsoError::None) << text;
            ASSERT_EQ(read.time.nanoseconds, nanoseconds);
            ASSERT_TRUE(read.time.has_offset);
            ASSERT_EQ(read.time.offset_seconds, offset) << text;
            const BrokenDownTime& r = read.time.reading;
            ASSERT_EQ(r.tm_year, local.tm_year);
            ASSERT_EQ(r.tm_mon, local.tm_mon);
            ASSERT_EQ(r.tm_mday, local.tm_mday);
            ASSERT_EQ(r.tm_hour, local.tm_hour);
            ASSERT_EQ(r.tm_min, local.tm_min);
            ASSERT_EQ(r.tm_sec, local.tm_sec);
            const tickdate::LocalLookup lookup = tickdate::look_up_local(zone, r);
            if (lookup.kind == tickdate::LocalKind::None) {
                continue;  // 2038, which readings do not reach
            }
            // The reading alone may stand for two values; the offset picks one of them, which must
            // be the value the text was made from.
            const tickdate::OffsetPass pass = tickdate::pass_with_offset(lookup, r, offset);
            ASSERT_EQ(pass.match, tickdate::OffsetMatch::InForce) << text;
            ASSERT_EQ(pass.value, value) << text;
            const std::int32_t shift = zone.rule().shift;
            // The zone counts its offset with the opposite sign, so the negated one is standard
            // time. For EST5EDT, -18000 turns into -14400 and the other way round: always the
            // offset that does not belong to this value.
            const std::int32_t other = offset + (offset == -zone.offset_seconds() ? shift : -shift);
            const tickdate::OffsetPass wrong = tickdate::pass_with_offset(lookup, r, other);
            // In a repeated hour both offsets are in force, each for a different value. At any
            // other reading just one is, and the other must be refused.
            if (lookup.kind == tickdate::LocalKind::Repeated) {
                ++repeated;
                ASSERT_EQ(wrong.match, tickdate::OffsetMatch::InForce) << text;
                ASSERT_NE(wrong.value, value);
            } else {
                ASSERT_EQ(wrong.match, tickdate::OffsetMatch::NotInForce) << text;
            }
        }
        // Shows how many of the samples took the repeated-hour branch under this rule.
        std::printf("%s: %d readings of a repeated hour\n", rule, repeated);
    }
}

// Each second of the built-in rule's repeated hour in 2003 reads back, with
// its offset, as its own value.
TEST(Iso, EverySecondOfARepeatedHour) {
    const tickdate::Zone zone;
    // Half an hour on either side of the two 01:30 readings spans 01:00:00 to 01:59:59 twice,
    // first in daylight time and then in standard time, 7200 values in all.
    for (TimeValue value = 1067146200 - 1800; value < 1067149800 + 1800; ++value) {
        BrokenDownTime local;
        ASSERT_TRUE(tickdate::local_time_of(zone, value, local));
        const std::string text = iso_time(local, 0, 0, tickdate::utc_offset_of(local, value));
        const tickdate::IsoRead read = tickdate::read_iso_time(text.data(), text.size());
        ASSERT_EQ(read.error, IsoError::None);
        // Without the offset from the text, the lookup could not tell the two passes of the hour
        // apart.
        const tickdate::OffsetPass pass =
            tickdate::pass_with_offset(tickdate::look_up_local(zone, read.time.reading),
                                       read.time.reading, read.time.offset_seconds);
        ASSERT_EQ(pass.value, value) << text;
    }
    // A skipped reading is shown by no value, whatever its offset.
    const std::string skipped = "2003-04-06T01:30:00-05:00";
    const tickdate::IsoRead read = tickdate::read_iso_time(skipped.data(), skipped.size());
    const tickdate::LocalLookup lookup = tickdate::look_up_local(zone, read.time.reading);
    // On the first Sunday in April the clocks go from 01:00 to 02:00, so 01:30 does not exist that
    // day, not even with the standard offset.
    EXPECT_EQ(lookup.kind, tickdate::LocalKind::Skipped);
    EXPECT_EQ(tickdate::pass_with_offset(lookup, read.time.reading, -18000).match,
              tickdate::OffsetMatch::NotInForce);
    const std::string late = "2040-01-01T00:00:00-05:00";
    const tickdate::IsoRead late_read = tickdate::read_iso_time(late.data(), late.size());
    // A 32-bit value ends in January 2038, so for 2040 the answer is NoLocalTime and not
    // NotInForce: no offset could make the reading valid.
    EXPECT_EQ(tickdate::pass_with_offset(tickdate::look_up_local(zone, late_read.time.reading),
                                         late_read.time.reading, -18000)
                  .match,
              tickdate::OffsetMatch::NoLocalTime);
}

}  // namespace
