#include "tickdate/foreign_syntax.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "tickdate/calendar.h"
#include "tickdate/character_class.h"
#include "tickdate/timemodel.h"

namespace tickdate {

void BoundedText::append(std::string_view text) noexcept {
    if (length < sizeof bytes && text.size() < sizeof bytes - length) {
        std::memcpy(bytes + length, text.data(), text.size());
        bytes[length + text.size()] = '\0';
    }
    length += text.size();
}

void BoundedText::append_decimal(std::int64_t value) noexcept {
    char digits[24];
    std::size_t at = sizeof digits;
    // The magnitude as unsigned, so that the most negative value has one.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    do {
        digits[--at] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        digits[--at] = '-';
    }
    append(std::string_view(digits + at, sizeof digits - at));
}

namespace {

constexpr std::size_t name_length = zone_name_size - 1;

// part = ["+" | "-"] digit{digit}, at most nine digits so that every sum
// below stays within 64 bits.
bool read_offset_part(std::string_view text, std::size_t& at, std::string_view& part,
                      std::int64_t& value) {
    const std::size_t begin = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const std::size_t digits = at;
    value = 0;
    while (at < text.size() && is_digit(text[at]) && at - digits < 9) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    if (at == digits || (at < text.size() && is_digit(text[at]))) {
        at = begin;
        return false;
    }
    part = bytes_of(text, begin, at - begin);
    if (text[begin] == '-') {
        value = -value;
    }
    return true;
}

// offset = part [":" part [":" part]]
void read_offset_text(std::string_view text, std::size_t& at, OffsetText& offset) {
    static constexpr std::int64_t unit[] = {3600, 60, 1};
    std::int64_t value = 0;
    if (!read_offset_part(text, at, offset.parts[0], value)) {
        return;
    }
    offset.present = true;
    offset.count = 1;
    offset.seconds = value * unit[0];
    offset.own_seconds = offset.seconds;
    const bool hours_negative = offset.parts[0][0] == '-';
    while (offset.count < 3 && at < text.size() && text[at] == ':') {
        std::size_t next = at + 1;
        std::string_view part;
        if (!read_offset_part(text, next, part, value)) {
            break;
        }
        at = next;
        offset.own_seconds += value * unit[offset.count];
        if (hours_negative && !has_sign(part)) {
            value = -value;
        }
        offset.seconds += value * unit[offset.count];
        offset.parts[offset.count++] = part;
    }
}

// The offset in tickdate's spelling: each part carries its own sign.
void append_own_offset_spelling(const OffsetText& offset, BoundedText& text) {
    text.append(offset.parts[0]);
    const bool hours_negative = offset.parts[0][0] == '-';
    for (int i = 1; i < offset.count; ++i) {
        text.append(":");
        if (hours_negative && !has_sign(offset.parts[i])) {
            text.append("-");
        }
        text.append(offset.parts[i]);
    }
}

// letter{letter}
std::string_view read_letters(std::string_view text, std::size_t& at) {
    const std::size_t begin = at;
    while (at < text.size() && is_letter(text[at])) {
        ++at;
    }
    return bytes_of(text, begin, at - begin);
}

// Up to four digits, not followed by a fifth.
bool read_small_number(std::string_view text, std::size_t& at, std::int64_t& value) {
    const std::size_t begin = at;
    value = 0;
    while (at < text.size() && is_digit(text[at]) && at - begin < 4) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    return at > begin && (at == text.size() || !is_digit(text[at]));
}

// One end of a window in the M or J form, with its optional "/time", as
// tickdate's month, week form, day and time.
struct ForeignWindowEnd {
    std::int64_t month = 0;
    std::int64_t week = 0;
    std::int64_t day = 0;
    std::int64_t time = 7200;  // 02:00, those programs' default
    bool expressible = false;  // tickdate has the same day
};

// "M" month "." week "." weekday, after the "M"
bool read_m_form(std::string_view text, std::size_t& at, ForeignWindowEnd& end) {
    std::int64_t month = 0;
    std::int64_t week = 0;
    std::int64_t weekday = 0;
    if (!read_small_number(text, at, month) || at >= text.size() || text[at++] != '.' ||
        !read_small_number(text, at, week) || at >= text.size() || text[at++] != '.' ||
        !read_small_number(text, at, weekday) || month < 1 || month > 12 || week < 1 || week > 5 ||
        weekday > 6) {
        return false;
    }
    // Only the n-th and the last Sunday have a week form here: other
    // weekdays count from a Sunday, not from the month's first of them.
    end = {month, week == 5 ? -1 : week, 0, end.time, weekday == 0};
    return true;
}

// "J" day, after the "J"
bool read_j_form(std::string_view text, std::size_t& at, ForeignWindowEnd& end) {
    std::int64_t julian = 0;
    if (!read_small_number(text, at, julian) || julian < 1 || julian > 365) {
        return false;
    }
    // Day n never counts 29 February, and neither does a day of a month.
    const std::int32_t month = month_of_yday(static_cast<std::int32_t>(julian) - 1, 0);
    end = {month, 0, julian - month_start_yday(month - 1, 0), end.time, true};
    return true;
}

// end = ("M" month "." week "." weekday | "J" day) ["/" offset]
bool read_foreign_window_end(std::string_view text, std::size_t& at, ForeignWindowEnd& end) {
    if (at >= text.size()) {
        return false;
    }
    const char form = text[at++];
    if (form == 'M' ? !read_m_form(text, at, end) : form != 'J' || !read_j_form(text, at, end)) {
        return false;
    }
    if (at < text.size() && text[at] == '/') {
        ++at;
        OffsetText time;
        read_offset_text(text, at, time);
        if (!time.present) {
            return false;
        }
        end.time = time.seconds;
    }
    return true;
}

// std offset [dst [offset]]; where it stops in `at`.
void read_names_and_offsets(std::string_view text, std::size_t& at, ForeignReading& foreign) {
    foreign.std_name = read_letters(text, at);
    read_offset_text(text, at, foreign.std_offset);
    if (foreign.std_name.empty() || !foreign.std_offset.present) {
        return;
    }
    foreign.dst_name = read_letters(text, at);
    const std::size_t dst_offset_at = at;
    if (!foreign.dst_name.empty()) {
        read_offset_text(text, at, foreign.dst_offset);
        foreign.dst_offset_text = bytes_of(text, dst_offset_at, at - dst_offset_at);
    }
}

// "," end "," end, after the ",": the nine numbers of the window appended to
// `spelling`; false when the ends have no equivalent here.
bool append_window(std::string_view text, std::size_t at, std::int64_t shift,
                   BoundedText& spelling) {
    ForeignWindowEnd start;
    ForeignWindowEnd end;
    if (!read_foreign_window_end(text, at, start) || at >= text.size() || text[at++] != ',' ||
        !read_foreign_window_end(text, at, end) || at != text.size() || !start.expressible ||
        !end.expressible || start.time < INT32_MIN || start.time > INT32_MAX ||
        end.time < INT32_MIN || end.time > INT32_MAX) {
        return false;
    }
    for (const std::int64_t number : {start.month, start.week, start.day, start.time, end.month,
                                      end.week, end.day, end.time, shift}) {
        spelling.append(",");
        spelling.append_decimal(number);
    }
    return true;
}

// Appends the spelling of what follows the names and offsets from `at`:
// nothing, tickdate's nine numbers, or the M/J window; false when there is
// none.
bool append_spelling_of_rest(std::string_view text, std::size_t at, const ForeignReading& foreign,
                             BoundedText& spelling) {
    const std::int64_t shift =
        foreign.dst_offset.present ? foreign.std_offset.seconds - foreign.dst_offset.seconds : 3600;
    if (shift < -max_shift_seconds || shift > max_shift_seconds) {
        return false;
    }
    if (at == text.size()) {
        if (shift != 3600) {
            spelling.append(",4,1,0,3600,10,-1,0,7200,");
            spelling.append_decimal(shift);
        }
        return true;
    }
    if (text[at] != ',') {
        return false;
    }
    if (at + 1 < text.size() && text[at + 1] != 'M' && text[at + 1] != 'J') {
        // A window of nine numbers already, unless a daylight offset
        // stands before it.
        spelling.append(bytes_of(text, at));
        return !foreign.dst_offset.present;
    }
    return append_window(text, at + 1, shift, spelling);
}

// Zone names of other programs' zone databases that name UTC.
constexpr std::string_view utc_names[] = {
    "UTC", "UCT", "GMT", "GMT0", "GMT+0", "GMT-0", "Greenwich", "Universal", "Zulu",
};

// The zones of the tz database named by three letters alone, each some
// hours from UTC or with daylight saving there.
constexpr std::string_view three_letter_zones[] = {
    "CET", "EET", "EST", "HST", "MET", "MST", "PRC", "ROC", "ROK", "WET",
};

}  // namespace

bool has_sign(std::string_view part) noexcept { return part[0] == '+' || part[0] == '-'; }

bool has_mixed_signs(const OffsetText& offset) noexcept {
    bool mixed = false;
    for (int i = 1; i < offset.count; ++i) {
        mixed = mixed || (offset.parts[0][0] == '-' && !has_sign(offset.parts[i]) &&
                          offset.parts[i].find_first_not_of('0') != std::string_view::npos);
    }
    return mixed;
}

ForeignReading read_foreign(std::string_view text) noexcept {
    ForeignReading foreign;
    std::size_t at = 0;
    read_names_and_offsets(text, at, foreign);
    if (foreign.std_name.empty() || !foreign.std_offset.present ||
        foreign.std_name.size() < name_length || (at < text.size() && foreign.dst_name.empty())) {
        return foreign;
    }
    BoundedText& spelling = foreign.spelling;
    spelling.append(bytes_of(foreign.std_name, 0, name_length));
    append_own_offset_spelling(foreign.std_offset, spelling);
    spelling.append(bytes_of(foreign.dst_name, 0, name_length));
    if (!append_spelling_of_rest(text, at, foreign, spelling)) {
        spelling.clear();
    }
    return foreign;
}

void spelling_of_zone_name(std::string_view name, BoundedText& spelling) noexcept {
    const std::size_t slash = name.rfind('/');
    const std::string_view last =
        slash == std::string_view::npos ? name : bytes_of(name, slash + 1);
    for (const std::string_view utc : utc_names) {
        if (last == utc) {
            spelling.append("UTC0");
            return;
        }
    }
    if (last.size() > 4 && bytes_of(last, 0, 3) == "GMT" && (last[3] == '+' || last[3] == '-')) {
        std::size_t at = 4;
        std::int64_t hours = 0;
        if (read_small_number(last, at, hours) && at == last.size() && hours <= 14) {
            spelling.append(last[3] == '-' ? "GMT-" : "GMT");
            spelling.append_decimal(hours);
        }
    }
}

bool is_three_letter_zone_name(std::string_view text) noexcept {
    return std::find(std::begin(three_letter_zones), std::end(three_letter_zones), text) !=
           std::end(three_letter_zones);
}

bool is_zone_name(std::string_view text) noexcept {
    const std::string_view head = bytes_of(text, 0, text.find(','));
    if (head.find('/') == std::string_view::npos) {
        return false;
    }
    return std::all_of(head.begin(), head.end(), [](char c) {
        return is_letter(c) || is_digit(c) || c == '/' || c == '_' || c == '-' || c == '+' ||
               c == '.';
    });
}

}  // namespace tickdate
