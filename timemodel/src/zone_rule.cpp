#include "tickdate/timemodel.h"

#include "wrapping.h"

#ifdef _WIN32
#include <cstdlib>  // _environ: the Microsoft C runtime's name for it
#define environ _environ
#else
extern "C" {
extern char** environ;
}
#endif

namespace tickdate {

ZoneRule active_zone_rule = builtin_zone_rule;
std::int32_t daylight_flag = 1;

namespace {

// A shift of a whole day or more would carry the clock past the next or
// previous day; such a rule is rejected like a bad month.
constexpr std::int32_t max_shift_magnitude = 86399;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_letter_folded(char c, char lower) { return c == lower || c == lower - ('a' - 'A'); }

void copy_name(char (&name)[zone_name_size], const char* from, int length) {
    for (int i = 0; i < length; ++i) {
        name[i] = from[i];
    }
    name[length] = '\0';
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

// ",", white space, plain number. False, consuming nothing, without the comma.
bool read_comma_number(const char*& text, std::int32_t& value) {
    if (*text != ',') {
        return false;
    }
    ++text;
    while (is_space(*text)) {
        ++text;
    }
    value = read_plain_number(text);
    return true;
}

bool valid_month(std::int32_t month) { return month >= 1 && month <= 12; }

bool valid_week(std::int32_t week) { return week >= -4 && week <= 4; }

bool valid_day(std::int32_t week, std::int32_t day) {
    return week == 0 ? day >= 1 && day <= 31 : day >= 0 && day <= 6;
}

struct WindowEnd {
    std::int32_t month;
    std::int32_t week;
    std::int32_t day;
    std::int32_t time;
};

bool read_window_end(const char*& text, WindowEnd& end) {
    return read_comma_number(text, end.month) && valid_month(end.month) &&
           read_comma_number(text, end.week) && valid_week(end.week) &&
           read_comma_number(text, end.day) && valid_day(end.week, end.day) &&
           read_comma_number(text, end.time);
}

// The nine numbers of the window; the rule changes only when all of them pass.
void read_window(const char* text, ZoneRule& rule) {
    WindowEnd start{};
    WindowEnd end{};
    std::int32_t shift = 0;
    if (!read_window_end(text, start) || !read_window_end(text, end) ||
        !read_comma_number(text, shift) || *text != '\0' || shift < -max_shift_magnitude ||
        shift > max_shift_magnitude) {
        return;
    }
    rule.start_month = start.month;
    rule.start_week = start.week;
    rule.start_day = start.day;
    rule.start_time = start.time;
    rule.end_month = end.month;
    rule.end_week = end.week;
    rule.end_day = end.day;
    rule.end_time = end.time;
    rule.shift = shift;
}

}  // namespace

const char* find_tz_value(const char* const* environment) {
    if (environment == nullptr) {
        return nullptr;
    }
    for (; *environment != nullptr; ++environment) {
        const char* entry = *environment;
        if (is_letter_folded(entry[0], 't') && is_letter_folded(entry[1], 'z') && entry[2] == '=') {
            return entry + 3;
        }
    }
    return nullptr;
}

void read_zone_rule(const char* tz_value, ZoneRule& rule, std::int32_t& flag) {
    const char* text = tz_value;
    if (text == nullptr || *text == '\0') {
        copy_name(rule.std_name, builtin_zone_rule.std_name, 3);
        copy_name(rule.dst_name, builtin_zone_rule.dst_name, 3);
        rule.minutes_west = builtin_zone_rule.minutes_west;
        flag = 1;
        return;
    }
    if (text[1] == '\0' || text[2] == '\0') {
        return;
    }
    copy_name(rule.std_name, text, 3);
    text += 3;
    if (*text == '\0') {
        rule.minutes_west = 0;
        copy_name(rule.dst_name, text, 0);
        flag = 0;
        return;
    }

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
    // Seconds round to the nearest minute; the division truncates toward zero.
    rule.minutes_west = wrapping_add(wrapping_add(wrapping_mul(hours, 60), minutes),
                                     wrapping_add(seconds, 30) / 60);
    if (*text == '\0') {
        copy_name(rule.dst_name, text, 0);
        flag = 0;
        return;
    }

    int name_length = 0;
    while (name_length < 3 && text[name_length] != '\0') {
        ++name_length;
    }
    copy_name(rule.dst_name, text, name_length);
    flag = 1;
    text += name_length;
    if (*text != '\0') {
        read_window(text, rule);
    }
}

void load_zone_rule() { read_zone_rule(find_tz_value(environ), active_zone_rule, daylight_flag); }

std::int32_t zone_offset_seconds() {
    const std::int32_t minutes_west = active_zone_rule.minutes_west;
    if (minutes_west >= -1440 && minutes_west <= 1440) {
        return minutes_west * 60;
    }
    return builtin_zone_rule.minutes_west * 60;
}

}  // namespace tickdate
