#include "item_reading.h"

#include <cstring>

#include "field_ranges.h"
#include "item.h"
#include "scan.h"
#include "tickdate/character_class.h"
#include "time_stamps.h"

namespace tickdate::lines {

namespace {

// The scanners' white space, for a byte of a line.
bool is_space(unsigned char c) { return tickdate::is_space(static_cast<char>(c)); }

// A time argument read in full.
Reason clean_time(const char* time_text) {
    BrokenDownTime time;
    const Scanned<int> fields = scan_time(time_text, time);
    if (fields.error != 0) {
        return Reason::OutOfRange;
    }
    if (fields.value < 1 || *fields.end != '\0') {
        return Reason::TextAfter;
    }
    return clock_in_range(time, fields.value);
}

// A date argument and its time argument (null for none) read in full.
Reason clean_date(const char* date_text, const char* time_text) {
    BrokenDownTime date;
    const Scanned<int> fields = scan_date(date_text, date);
    if (fields.error != 0) {
        return Reason::OutOfRange;
    }
    if (*fields.end != '\0') {
        return Reason::TextAfter;
    }
    if (const Reason reason = date_in_range(date); reason != Reason::None) {
        return reason;
    }
    return time_text == nullptr ? Reason::None : clean_time(time_text);
}

// Where the digits of a number would begin: after its white space and sign.
const unsigned char* number_start(const char* text) {
    const auto* cursor = reinterpret_cast<const unsigned char*>(text);
    while (is_space(*cursor)) {
        ++cursor;
    }
    if (*cursor == '+' || *cursor == '-') {
        ++cursor;
    }
    return cursor;
}

// A header, a quoted value or a byte order mark is no number at all, though
// the scanners read one from it.
bool begins_with_digit(const char* text) {
    return static_cast<unsigned char>(*number_start(text) - '0') < 10;
}

// A number argument read in full.
Reason clean_number(const char* text) {
    const unsigned char* const start = number_start(text);
    if (static_cast<unsigned char>(*start - '0') >= 10) {
        return Reason::NotANumber;
    }
    // With a letter a-f the scanners read hexadecimal; the letters are its
    // digits only when they take the reading to the end.
    const int base = choose_base(text);
    if (*scan_number(text, base).end != '\0') {
        return Reason::TextAfter;
    }
    const bool prefix = start[0] == '0' && (start[1] == 'x' || start[1] == 'X');
    return base == 16 && !prefix ? Reason::HexWithoutPrefix : Reason::None;
}

// The words of an item: up to two.
struct Words {
    std::size_t starts[2];
    std::size_t ends[2];
    int count;
};

// The end of the word that starts at `at`, or `length` past the item's end
// when a NUL byte stops it.
std::size_t word_end(const char* item, std::size_t at, std::size_t length) {
    for (; at < length; ++at) {
        const auto c = static_cast<unsigned char>(item[at]);
        if (c <= ' ') {
            if (c == '\0') {
                return length + 1;
            }
            if (is_space(c)) {
                break;
            }
        }
    }
    return at;
}

// Splits the item into words, in one pass that also finds a NUL byte: a
// third word is always one too many.
Reason split_words(const char* item, std::size_t length, Words& words) {
    words = {{0, 0}, {0, 0}, 0};
    std::size_t at = 0;
    while (true) {
        while (at < length && is_space(static_cast<unsigned char>(item[at]))) {
            ++at;
        }
        if (at == length) {
            return Reason::None;
        }
        if (words.count == 2) {
            return std::memchr(item + at, '\0', length - at) != nullptr ? Reason::NulByte
                                                                        : Reason::ExtraWords;
        }
        const std::size_t end = word_end(item, at, length);
        if (end > length) {
            return Reason::NulByte;
        }
        words.starts[words.count] = at;
        words.ends[words.count] = end;
        ++words.count;
        at = end;
    }
}

// A date and its time (or null) into `result`.
ItemResult convert_date_item(const Filter& filter, BrokenDownTime& date, const char* first,
                             const char* time_text, char* result) {
    if (!filter.options.lenient) {
        if (const Reason reason = clean_date(first, time_text); reason != Reason::None) {
            return {reason, 0};
        }
    }
    const std::size_t length = convert_date(*filter.zone, nullptr, date, time_text, result);
    return {Reason::None, value_line_in_unit(filter, result, length)};
}

// A time value into `result`.
ItemResult convert_number_item(const Filter& filter, const char* text, char* result) {
    if (!filter.options.lenient) {
        if (const Reason reason = clean_number(text); reason != Reason::None) {
            return {reason, 0};
        }
    }
    BrokenDownTime local;
    const NumberConversion number =
        convert_number(*filter.zone, filter.value_tables, text, result, local);
    switch (number.outcome) {
        case NumberOutcome::OutOfRange:
            return {Reason::OutOfRange, 0};
        case NumberOutcome::NoLocalTime:
            // What no digit begins is read as 0 or as a few letters, which
            // are no time a user meant.
            return {begins_with_digit(text) ? Reason::NoLocalTime : Reason::NotANumber, 0};
        case NumberOutcome::Converted:
            break;
    }
    if (!tickdate_results(filter.options)) {
        return {Reason::None, format_local_result(filter, local, number.value, 0, result)};
    }
    return {Reason::None, filter.options.name ? with_zone_name(filter, local, result, number.length)
                                              : number.length};
}

// The item's words (`second` null for one) into `result`.
ItemResult convert_words(const Filter& filter, const char* first, const char* second,
                         char* result) {
    // A value in a unit, or with a fraction (which tickdate's reading
    // passes over), is read to the nanosecond.
    const bool stamp = filter.options.unit != TimeUnit::Seconds ||
                       (!filter.options.lenient && std::strchr(first, '.') != nullptr);
    if (stamp && second == nullptr && std::strchr(first, '/') == nullptr) {
        return convert_stamp_value(filter, first, result);
    }
    BrokenDownTime date;
    switch (classify_item(first, second, date)) {
        case ItemKind::Switch:
            return {Reason::Switch, 0};
        case ItemKind::Date:
            if (second != nullptr) {
                return {Reason::ExtraWords, 0};
            }
            return convert_date_item(filter, date, first, nullptr, result);
        case ItemKind::DateWithTime:
            return convert_date_item(filter, date, first, second, result);
        case ItemKind::Value:
            break;
    }
    if (second != nullptr) {
        return {Reason::ExtraWords, 0};
    }
    return convert_number_item(filter, first, result);
}

}  // namespace

ItemResult convert_item(const Filter& filter, char* item, std::size_t length, char* result) {
    // An ISO 8601 date-time, which tickdate would read as a number.
    if (!filter.options.lenient && looks_like_iso(item, length)) {
        return convert_iso_item(filter, item, length, result);
    }
    Words words;
    if (const Reason reason = split_words(item, length, words); reason != Reason::None) {
        return {reason, 0};
    }
    if (words.count == 0) {
        return {Reason::None, 0};
    }
    char* const first = item + words.starts[0];
    char* const second = words.count == 2 ? item + words.starts[1] : nullptr;
    // The words as NUL-terminated texts for the scanners; the bytes that
    // end them are white space or item[length], put back before returning.
    const char saved[2] = {item[words.ends[0]], second != nullptr ? item[words.ends[1]] : '\0'};
    item[words.ends[0]] = '\0';
    if (second != nullptr) {
        item[words.ends[1]] = '\0';
    }
    const ItemResult outcome = convert_words(filter, first, second, result);
    item[words.ends[0]] = saved[0];
    if (second != nullptr) {
        item[words.ends[1]] = saved[1];
    }
    return outcome;
}

std::size_t with_zone_name(const Filter& filter, const BrokenDownTime& local, char* result,
                           std::size_t length) {
    const ZoneRule& rule = filter.zone->rule();
    const char* name =
        is_daylight(static_cast<DstClass>(local.tm_isdst)) ? rule.dst_name : rule.std_name;
    const std::size_t name_length = ::strnlen(name, zone_name_size);
    char* out = result + length - 1;
    *out++ = ' ';
    std::memcpy(out, name, name_length);
    out += name_length;
    *out++ = '\n';
    return static_cast<std::size_t>(out - result);
}

}  // namespace tickdate::lines
