/*
 * Writes local times and UTC offsets as ISO 8601 text and parses such text back, naming the first
 * fault. The date and clock go to fixed positions, while the fraction and offset vary in length,
 * so each writer returns its length for the next to continue from. Reading moves one cursor
 * through date and clock, fraction and offset in that order, and a fault skips the later stages. A
 * parsed reading and offset can then be matched against the passes that a zone lookup found.
 */
#include "iso.h"

#include <cstring>

#include "digit_texts.h"
#include "format.h"
#include "scan.h"
#include "tickdate/calendar.h"
#include "tickdate/character_class.h"

namespace tickdate {

namespace {

// The last two digits of `value`.
char* put_two_digits(char* out, std::uint32_t value) { return put_pair(out, value % 100); }

// A field as the unsigned bits that the text shows.
std::uint32_t as_unsigned(std::int32_t field) { return static_cast<std::uint32_t>(field); }

}  // namespace

// The reading counted as if it were UTC, minus the real moment, leaves the offset. For 1000000000
// shown as 2001-09-08 21:46:40, that is 999985600 - 1000000000 = -14400.
std::int32_t utc_offset_of(const BrokenDownTime& local, TimeValue value) {
    return static_cast<std::int32_t>(wall_seconds_of_record(local) - value);
}

std::size_t format_utc_offset(char* out, std::int32_t offset_east) {
    // Negating as unsigned keeps even the lowest 32-bit offset defined, where a signed negation
    // would overflow.
    const std::uint32_t magnitude =
        offset_east < 0 ? 0u - as_unsigned(offset_east) : as_unsigned(offset_east);
    char* cursor = out;
    *cursor++ = offset_east < 0 ? '-' : '+';
    // The hours are written modulo 100. For -16200 the magnitude gives 4 hours and 30 minutes, so
    // the text is "-04:30".
    cursor = put_two_digits(cursor, magnitude / 3600);
    *cursor++ = ':';
    cursor = put_two_digits(cursor, magnitude / 60 % 60);
    // The text is 6 bytes long without seconds and 9 with them, so it fits the 16 bytes that
    // OffsetTexts keeps for each.
    if (magnitude % 60 != 0) {
        *cursor++ = ':';
        cursor = put_two_digits(cursor, magnitude % 60);
    }
    return static_cast<std::size_t>(cursor - out);
}

OffsetTexts offset_texts(std::int32_t standard_east, std::int32_t daylight_east) {
    // The empty braces zero the texts, so put_utc_offset() can copy all 16 bytes of an entry
    // without reading unset ones.
    OffsetTexts texts{{standard_east, daylight_east}, {}, {}};
    for (int k = 0; k < 2; ++k) {
        texts.lengths[k] =
            static_cast<std::uint8_t>(format_utc_offset(texts.texts[k], texts.offsets[k]));
    }
    return texts;
}

std::size_t put_utc_offset(char* out, std::int32_t offset_east, const OffsetTexts& texts) {
    // The text is chosen without a branch, which local times in no order
    // would mispredict as often as their offset changes.
    const std::size_t kept = offset_east == texts.offsets[1] ? 1 : 0;
    if (offset_east != texts.offsets[kept]) {
        return format_utc_offset(out, offset_east);
    }
    // The whole 16-byte entry is copied, a constant size, so bytes past the returned length are
    // overwritten too. Whatever follows the offset must be written after this call.
    std::memcpy(out, texts.texts[kept], sizeof texts.texts[kept]);
    return texts.lengths[kept];
}

std::size_t format_iso_local_time(char* out, const BrokenDownTime& local, std::uint32_t nanoseconds,
                                  int digits) {
    // When put_year_text() returns false, the year is put together here from two halves: tm_year
    // 101 is 2001, written as 20 and 01.
    if (!put_year_text(out, as_unsigned(local.tm_year))) {
        const std::uint32_t year = as_unsigned(local.tm_year) + 1900;
        put_two_digits(put_two_digits(out, year / 100), year % 100);
    }
    out[4] = '-';
    put_two_digits(out + 5, as_unsigned(local.tm_mon) + 1);
    out[7] = '-';
    put_two_digits(out + 8, as_unsigned(local.tm_mday));
    out[10] = 'T';
    put_two_digits(out + 11, as_unsigned(local.tm_hour));
    out[13] = ':';
    put_two_digits(out + 14, as_unsigned(local.tm_min));
    out[16] = ':';
    put_two_digits(out + 17, as_unsigned(local.tm_sec));
    // The fields above fill exactly 19 bytes, so the fraction starts there.
    return 19 + format_fraction(out + 19, nanoseconds, digits);
}

std::size_t format_iso_time(char* out, const BrokenDownTime& local, std::uint32_t nanoseconds,
                            int digits, std::int32_t offset_east) {
    const std::size_t length = format_iso_local_time(out, local, nanoseconds, digits);
    return length + format_utc_offset(out + length, offset_east);
}

namespace {

// Reads the fixed-width fields of an ISO time one by one, left to right.
struct IsoCursor {
    const char* at;
    const char* end;

    // Compares the bytes left rather than forming `at + count`, which could point beyond the
    // buffer.
    bool has(std::ptrdiff_t count) const { return end - at >= count; }

    // The `count` digits at the cursor, or -1 when they are not all there.
    std::int32_t digits(int count) {
        if (!has(count)) {
            return -1;
        }
        std::int32_t value = 0;
        for (int i = 0; i < count; ++i) {
            if (!is_digit(at[i])) {
                return -1;
            }
            value = value * 10 + (at[i] - '0');
        }
        // The cursor moves only after every digit has been read, so a failed call leaves it in
        // place. read_offset() relies on this when the minutes are absent.
        at += count;
        return value;
    }

    bool take(char byte) {
        if (at == end || *at != byte) {
            return false;
        }
        ++at;
        return true;
    }
};

bool is_leap_year(std::int32_t year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// `month` must be 1 to 12 since it indexes the table; the caller checks that first.
std::int32_t days_in_month(std::int32_t year, std::int32_t month) {
    constexpr std::int32_t lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap_year(year) ? 29 : lengths[month - 1];
}

// The date and the clock into `time.reading`; None or the first fault.
IsoError read_date_and_clock(IsoCursor& cursor, IsoTime& time) {
    const std::int32_t year = cursor.digits(4);
    if (year < 0 || !cursor.take('-')) {
        return IsoError::MissingPart;
    }
    const std::int32_t month = cursor.digits(2);
    if (month < 0) {
        return IsoError::MissingPart;
    }
    if (month < 1 || month > 12) {
        return IsoError::MonthOutOfRange;
    }
    const std::int32_t day = cursor.take('-') ? cursor.digits(2) : -1;
    if (day < 0) {
        return IsoError::MissingPart;
    }
    if (day < 1 || day > days_in_month(year, month)) {
        return IsoError::DayOutOfRange;
    }
    if (!cursor.take('T') && !cursor.take(' ')) {
        return IsoError::MissingPart;
    }
    const std::int32_t hour = cursor.digits(2);
    // Each field is read only if the one before it and its ":" were there, so a gap anywhere
    // leaves `second` at -1. Presence is thus settled before the ranges: "25:00" without seconds
    // is MissingPart, not HourOutOfRange.
    const std::int32_t minute = hour >= 0 && cursor.take(':') ? cursor.digits(2) : -1;
    const std::int32_t second = minute >= 0 && cursor.take(':') ? cursor.digits(2) : -1;
    if (second < 0) {
        return IsoError::MissingPart;
    }
    if (hour > 23) {
        return IsoError::HourOutOfRange;
    }
    if (minute > 59) {
        return IsoError::MinuteOutOfRange;
    }
    if (second > 59) {
        return IsoError::SecondOutOfRange;
    }
    time.reading = {second, minute, hour, day, month - 1, year - 1900, 0, 0, 0};
    return IsoError::None;
}

// The fraction of the second that the cursor stands on, if any, read by
// the reader of time values as the seconds' own fraction.
IsoError read_fraction(IsoCursor& cursor, IsoTime& time) {
    // A "." without a digit is left unread, and read_iso_time() then reports it as TextAfter.
    if (!cursor.has(2) || cursor.at[0] != '.' || !is_digit(cursor.at[1])) {
        return IsoError::None;
    }
    // Steps back over the two digits of the seconds, so that the scan sees "40.5" rather than
    // ".5". This holds only directly after read_date_and_clock() has succeeded.
    const char* const seconds = cursor.at - 2;
    const Scanned<TimeStamp> read =
        scan_time_stamp(seconds, static_cast<std::size_t>(cursor.end - seconds), TimeUnit::Seconds);
    cursor.at = read.end;
    if (read.error != 0) {
        return IsoError::FractionTooFine;
    }
    time.nanoseconds = read.value.nanoseconds;
    return IsoError::None;
}

// "Z", or a sign and hours, with minutes and seconds, each after an
// optional ":" (the seconds only after one).
IsoError read_offset(IsoCursor& cursor, IsoTime& time) {
    if (cursor.take('Z')) {
        time.has_offset = true;
        return IsoError::None;
    }
    // The sign is noted before take() consumes it.
    const bool west = cursor.at != cursor.end && *cursor.at == '-';
    if (!cursor.take('+') && !cursor.take('-')) {
        return IsoError::None;
    }
    const std::int32_t hours = cursor.digits(2);
    if (hours < 0) {
        return IsoError::MissingPart;
    }
    const bool colon = cursor.take(':');
    std::int32_t minutes = cursor.digits(2);
    const bool has_minutes = minutes >= 0;
    if (!has_minutes) {
        minutes = 0;
        cursor.at -= colon ? 1 : 0;  // a ":" without minutes is text after the offset
    }
    std::int32_t seconds = 0;
    // Seconds need the first ":" as well, so "+0430:15" leaves ":15" as text after the offset.
    if (colon && has_minutes && cursor.has(3) && cursor.at[0] == ':' && is_digit(cursor.at[1])) {
        ++cursor.at;
        seconds = cursor.digits(2);
        if (seconds < 0) {
            return IsoError::MissingPart;
        }
    }
    if (hours > 23 || minutes > 59 || seconds > 59) {
        return IsoError::OffsetOutOfRange;
    }
    const std::int32_t magnitude = hours * 3600 + minutes * 60 + seconds;
    time.has_offset = true;
    // "-05:30" gives 5 * 3600 + 30 * 60 = 19800, stored as -19800.
    time.offset_seconds = west ? -magnitude : magnitude;
    return IsoError::None;
}

}  // namespace

IsoRead read_iso_time(const char* text, std::size_t length) {
    IsoCursor cursor{text, text + length};
    IsoRead read{{{}, 0, false, 0}, IsoError::None, text};
    read.error = read_date_and_clock(cursor, read.time);
    if (read.error == IsoError::None) {
        read.error = read_fraction(cursor, read.time);
    }
    if (read.error == IsoError::None) {
        read.error = read_offset(cursor, read.time);
    }
    if (read.error == IsoError::None && cursor.at != cursor.end) {
        read.error = IsoError::TextAfter;
    }
    // Set after a fault as well, to show where reading stopped.
    read.end = cursor.at;
    return read;
}

OffsetPass pass_with_offset(const LocalLookup& lookup, const BrokenDownTime& reading,
                            std::int32_t offset_east) {
    std::int64_t wall = 0;
    if (lookup.kind == LocalKind::None || !wall_seconds_of_reading(reading, wall)) {
        return {OffsetMatch::NoLocalTime, -1};
    }
    if (lookup.kind == LocalKind::Skipped) {
        return {OffsetMatch::NotInForce, -1};
    }
    // The moment that the reading and the offset name, whichever pass
    // shows it, if one does.
    const std::int64_t named = wall - offset_east;
    // For 1:30:00 on 10/26/2003 the wall seconds are 1067131800. Offset -18000 names 1067149800,
    // the second pass, while -21600 names 1067153400, which is neither.
    if (named == lookup.first_pass || named == lookup.second_pass) {
        return {OffsetMatch::InForce, static_cast<TimeValue>(named)};
    }
    return {OffsetMatch::NotInForce, -1};
}

std::size_t format_offset_not_in_force(char* out, std::int32_t offset_east) {
    static constexpr char before[] = "offset ";
    static constexpr char after[] = " is not in force at that reading";
    // Each `sizeof` counts the closing NUL, hence the - 1. The longest message is 7 + 9 + 32 = 48
    // bytes.
    std::memcpy(out, before, sizeof before - 1);
    std::size_t length = sizeof before - 1;
    length += format_utc_offset(out + length, offset_east);
    std::memcpy(out + length, after, sizeof after - 1);
    return length + sizeof after - 1;
}

}  // namespace tickdate
