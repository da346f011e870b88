#include <cstddef>

#include "tickdate/calendar.h"
#include "tickdate/character_class.h"
#include "tickdate/process_zone.h"
#include "tickdate/timemodel.h"
#include "tickdate/wrapping.h"
#include "tickdate/zone_rule_reading.h"

namespace tickdate {

namespace {

constexpr int name_length = zone_name_size - 1;

void copy_name(char (&name)[zone_name_size], const char* from, int length) {
    for (int i = 0; i < length; ++i) {
        name[i] = from[i];
    }
    name[length] = '\0';
}

// Up to three bytes of name, whatever they are; fewer when the text ends.
void read_name(const char*& text, char (&name)[zone_name_size]) {
    int length = 0;
    while (length < name_length && text[length] != '\0') {
        ++length;
    }
    copy_name(name, text, length);
    text += length;
}

// [+|-]digits, wrapping; no digits read 0.
std::int32_t read_plain_number(const char*& text) {
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+') {
        ++text;
    }
    std::int32_t value = 0;
    for (; is_digit(*text); ++text) {
        value = wrapping_add(wrapping_mul(value, 10), *text - '0');
    }
    return negative ? wrapping_sub(0, value) : value;
}

// hours[:minutes[:seconds]], each with its own sign, in minutes west of UTC.
// Seconds round to the nearest minute; the division truncates toward zero.
std::int32_t read_offset(const char*& text) {
    const std::int32_t hours = read_plain_number(text);
    std::int32_t minutes = 0;
    std::int32_t seconds = 0;
    if (*text == ':') {
        ++text;
        minutes = read_plain_number(text);
        if (*text == ':') {
            ++text;
            seconds = read_plain_number(text);
        }
    }
    return wrapping_add(wrapping_add(wrapping_mul(hours, minutes_per_hour), minutes),
                        wrapping_add(seconds, seconds_per_minute / 2) / seconds_per_minute);
}

bool valid_month(std::int32_t month) { return month >= 1 && month <= 12; }

bool valid_week(std::int32_t week) { return week >= -4 && week <= 4; }

bool valid_day(std::int32_t week, std::int32_t day) {
    return week == 0 ? day >= 1 && day <= 31 : day >= 0 && day <= 6;
}

bool valid_shift(std::int32_t shift) {
    // A shift of a whole day or more would carry the clock past the next or
    // previous day; such a rule is rejected like a bad month.
    return shift >= -max_shift_seconds && shift <= max_shift_seconds;
}

// The window's text as it is read, and where the reading stopped.
struct WindowReader {
    const char* start;         // the whole TZ text, for byte offsets
    const char* text;          // the next byte to read
    const char* number_start;  // where the last number read starts
    ZoneReading& reading;
};

bool reject(WindowReader& reader, std::int32_t field, RuleFailure failure, const char* at) {
    reader.reading.stop = ReadingStop::RuleRejected;
    reader.reading.rejected_field = field;
    reader.reading.failure = failure;
    reader.reading.rejected_at = static_cast<std::size_t>(at - reader.start);
    return false;
}

// ",", white space, plain number: window field `field` (1-9).
bool read_field(WindowReader& reader, std::int32_t field, std::int32_t& value) {
    if (*reader.text != ',') {
        return reject(reader, field, RuleFailure::MissingComma, reader.text);
    }
    ++reader.text;
    while (is_space(*reader.text)) {
        ++reader.text;
    }
    reader.number_start = reader.text;
    value = read_plain_number(reader.text);
    return true;
}

bool check_field(WindowReader& reader, std::int32_t field, bool valid, RuleFailure failure) {
    return valid || reject(reader, field, failure, reader.number_start);
}

struct WindowEnd {
    std::int32_t month;
    std::int32_t week;
    std::int32_t day;
    std::int32_t time;
};

// Month, week, day and time of one end, fields `first` to `first` + 3.
bool read_window_end(WindowReader& reader, std::int32_t first, WindowEnd& end) {
    constexpr RuleFailure range = RuleFailure::OutOfRange;
    return read_field(reader, first, end.month) &&
           check_field(reader, first, valid_month(end.month), range) &&
           read_field(reader, first + 1, end.week) &&
           check_field(reader, first + 1, valid_week(end.week), range) &&
           read_field(reader, first + 2, end.day) &&
           check_field(reader, first + 2, valid_day(end.week, end.day), range) &&
           read_field(reader, first + 3, end.time);
}

bool read_shift(WindowReader& reader, std::int32_t& shift) {
    constexpr std::int32_t field = 9;
    return read_field(reader, field, shift) &&
           (*reader.text == '\0' ||
            reject(reader, field, RuleFailure::TextAfterShift, reader.text)) &&
           check_field(reader, field, valid_shift(shift), RuleFailure::ShiftOutOfRange);
}

// The nine numbers of the window; the rule changes only when all of them pass.
void read_window(const char* start, const char* text, ZoneReading& reading) {
    WindowReader reader{start, text, text, reading};
    WindowEnd first{};
    WindowEnd last{};
    std::int32_t shift = 0;
    if (!read_window_end(reader, 1, first) || !read_window_end(reader, 5, last) ||
        !read_shift(reader, shift)) {
        return;
    }
    ZoneRule& rule = reading.rule;
    rule.start_month = first.month;
    rule.start_week = first.week;
    rule.start_day = first.day;
    rule.start_time = first.time;
    rule.end_month = last.month;
    rule.end_week = last.week;
    rule.end_day = last.day;
    rule.end_time = last.time;
    rule.shift = shift;
    reading.stop = ReadingStop::RuleStored;
}

}  // namespace

bool window_in_range(const ZoneRule& rule) noexcept {
    return valid_month(rule.start_month) && valid_week(rule.start_week) &&
           valid_day(rule.start_week, rule.start_day) && valid_month(rule.end_month) &&
           valid_week(rule.end_week) && valid_day(rule.end_week, rule.end_day) &&
           valid_shift(rule.shift);
}

const char* find_tz_value(const char* const* environment) noexcept {
    if (environment == nullptr) {
        return nullptr;
    }
    for (; *environment != nullptr; ++environment) {
        const char* entry = *environment;
        if (folded_case(entry[0]) == 't' && folded_case(entry[1]) == 'z' && entry[2] == '=') {
            return entry + 3;
        }
    }
    return nullptr;
}

// Each piece is stored as soon as it is read; a later piece that is missing
// or fails undoes nothing.
ZoneReading read_tz_value_over(const char* tz_value, const ZoneRule& base) noexcept {
    ZoneReading reading{.rule = base};
    ZoneRule& rule = reading.rule;
    if (tz_value == nullptr || *tz_value == '\0') {
        copy_name(rule.std_name, builtin_zone_rule.std_name, name_length);
        copy_name(rule.dst_name, builtin_zone_rule.dst_name, name_length);
        rule.minutes_west = builtin_zone_rule.minutes_west;
        return reading;
    }
    if (tz_value[1] == '\0' || tz_value[2] == '\0') {
        reading.stop = ReadingStop::TooShort;
        return reading;
    }
    const char* text = tz_value;
    read_name(text, rule.std_name);
    if (*text == '\0') {
        rule.minutes_west = 0;
        rule.dst_name[0] = '\0';
        reading.stop = ReadingStop::NameOnly;
        reading.offset_end = static_cast<std::size_t>(text - tz_value);
        return reading;
    }
    rule.minutes_west = read_offset(text);
    reading.offset_end = static_cast<std::size_t>(text - tz_value);
    read_name(text, rule.dst_name);
    if (rule.dst_name[0] == '\0') {
        reading.stop = ReadingStop::NameAndOffset;
        return reading;
    }
    reading.stop = ReadingStop::DaylightName;
    if (*text != '\0') {
        read_window(tz_value, text, reading);
    }
    return reading;
}

ZoneReading read_tz_value(const char* tz_value) noexcept {
    return read_tz_value_over(tz_value, builtin_zone_rule);
}

ZoneRule zone_rule_from_tz(const char* tz_value) noexcept { return read_tz_value(tz_value).rule; }

}  // namespace tickdate
