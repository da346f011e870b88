#include "line_filter.h"

#include <charconv>
#include <cstring>

#include "driver.h"
#include "format.h"
#include "scan.h"

namespace tickdate::lines {

namespace {

// The scanners' white space: the bytes 9 to 13 and 32.
bool is_space(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

enum class Reason {
    None,
    OutOfRange,
    NoLocalTime,
    Switch,
    ExtraWords,
    NulByte,
    TextAfter,
    Month,
    Day,
    Hour,
    Minute,
    Second,
    HexWithoutPrefix,
    NoField,
};

const char* reason_text(Reason reason) {
    switch (reason) {
        case Reason::None:
            break;
        case Reason::OutOfRange:
            return "more than 32 bits";
        case Reason::NoLocalTime:
            return "no local time";
        case Reason::Switch:
            return "a word begins with \"-\" or \"/\"";
        case Reason::ExtraWords:
            return "more words than one item";
        case Reason::NulByte:
            return "a NUL byte";
        case Reason::TextAfter:
            return "text after the value";
        case Reason::Month:
            return "month out of range";
        case Reason::Day:
            return "day out of range";
        case Reason::Hour:
            return "hour out of range";
        case Reason::Minute:
            return "minute out of range";
        case Reason::Second:
            return "second out of range";
        case Reason::HexWithoutPrefix:
            return "hexadecimal digits without \"0x\"";
        case Reason::NoField:
            return "no such field";
    }
    return "";
}

struct ItemResult {
    Reason reason;
    std::size_t length;  // of the result line in `result`, "\n" included; 0: no item
};

// --strict on a date argument and its time argument (null for none).
Reason strict_date(const char* date_text, const char* time_text) {
    BrokenDownTime date;
    std::int32_t error = 0;
    const char* end = nullptr;
    scan_date(date_text, date, error, end);
    if (error != 0) {
        return Reason::OutOfRange;
    }
    if (*end != '\0') {
        return Reason::TextAfter;
    }
    if (date.tm_mon < 1 || date.tm_mon > 12) {
        return Reason::Month;
    }
    // The year as the conversion windows it; only its leap flag counts here.
    const std::int32_t year = date.tm_year % 4;
    const std::int32_t month = date.tm_mon;
    const std::int32_t days =
        days_before_month[month] - days_before_month[month - 1] + (month == 2 && year == 0 ? 1 : 0);
    if (date.tm_mday < 1 || date.tm_mday > days) {
        return Reason::Day;
    }
    if (time_text == nullptr) {
        return Reason::None;
    }
    BrokenDownTime time;
    const int fields = scan_time(time_text, time, error, end);
    if (error != 0) {
        return Reason::OutOfRange;
    }
    if (fields < 1 || *end != '\0') {
        return Reason::TextAfter;
    }
    if (time.tm_hour < 0 || time.tm_hour > 23) {
        return Reason::Hour;
    }
    if (fields >= 2 && (time.tm_min < 0 || time.tm_min > 59)) {
        return Reason::Minute;
    }
    if (fields == 3 && (time.tm_sec < 0 || time.tm_sec > 59)) {
        return Reason::Second;
    }
    return Reason::None;
}

// --strict on a number argument.
Reason strict_number(const char* text) {
    const auto* cursor = reinterpret_cast<const unsigned char*>(text);
    while (is_space(*cursor)) {
        ++cursor;
    }
    if (*cursor == '+' || *cursor == '-') {
        ++cursor;
    }
    const bool prefix = cursor[0] == '0' && (cursor[1] == 'x' || cursor[1] == 'X');
    const int base = choose_base(text);
    if (base == 16 && !prefix) {
        return Reason::HexWithoutPrefix;
    }
    std::int32_t error = 0;
    const char* end = nullptr;
    scan_number(text, base, error, end);
    return *end != '\0' ? Reason::TextAfter : Reason::None;
}

// Converts the item of `length` bytes at `item` (item[length] writable, and
// restored) into `result`, which holds result_line_size + zone_name_size
// bytes.
ItemResult convert_item(const Filter& filter, char* item, std::size_t length, char* result) {
    // Up to three words, in one pass that also finds a NUL byte and the
    // "/" that every date has: a third word is always one too many.
    std::size_t starts[3];
    std::size_t ends[3];
    int words = 0;
    bool slash = false;
    std::size_t at = 0;
    while (words < 3) {
        while (at < length && is_space(static_cast<unsigned char>(item[at]))) {
            ++at;
        }
        if (at == length) {
            break;
        }
        starts[words] = at;
        for (; at < length; ++at) {
            const auto c = static_cast<unsigned char>(item[at]);
            if (c <= ' ') {
                if (c == '\0') {
                    return {Reason::NulByte, 0};
                }
                if (is_space(c)) {
                    break;
                }
            }
            slash = slash || c == '/';
        }
        ends[words] = at;
        ++words;
    }
    if (words == 0) {
        return {Reason::None, 0};
    }
    if (words == 3 || std::memchr(item + at, '\0', length - at) != nullptr) {
        return {std::memchr(item, '\0', length) != nullptr ? Reason::NulByte : Reason::ExtraWords,
                0};
    }
    char* const first = item + starts[0];
    if (first[0] == '-' || first[0] == '/') {
        return {Reason::Switch, 0};
    }
    char* const second = words == 2 ? item + starts[1] : nullptr;
    // The words as NUL-terminated texts for the scanners; the bytes that
    // end them are white space or item[length], put back before returning.
    const char saved_first = item[ends[0]];
    const char saved_second = words == 2 ? item[ends[1]] : '\0';
    item[ends[0]] = '\0';
    if (words == 2) {
        item[ends[1]] = '\0';
    }

    ItemResult outcome{Reason::None, 0};
    BrokenDownTime date;
    if (slash && is_date_argument(first, date)) {
        // A second word is the date's time when it holds ":", as the next
        // argument is for tickdate.
        const char* time_text = nullptr;
        if (second != nullptr) {
            time_text = std::strchr(second, ':') != nullptr ? second : nullptr;
            if (time_text == nullptr) {
                outcome.reason = Reason::ExtraWords;
            }
        }
        if (outcome.reason == Reason::None && filter.options.strict) {
            outcome.reason = strict_date(first, time_text);
        }
        if (outcome.reason == Reason::None) {
            outcome.length = convert_date_argument(*filter.zone, date, time_text, result);
        }
    } else if (second != nullptr) {
        outcome.reason = Reason::ExtraWords;
    } else {
        if (filter.options.strict) {
            outcome.reason = strict_number(first);
        }
        if (outcome.reason == Reason::None) {
            BrokenDownTime local;
            std::int32_t error = 0;
            const NumberConversion number =
                convert_number_argument(*filter.zone, first, result, local, error);
            switch (number.outcome) {
                case NumberOutcome::OutOfRange:
                    outcome.reason = Reason::OutOfRange;
                    break;
                case NumberOutcome::NoLocalTime:
                    outcome.reason = Reason::NoLocalTime;
                    break;
                case NumberOutcome::Converted:
                    outcome.length = number.length;
                    if (filter.options.name) {
                        const ZoneRule& rule = filter.zone->rule();
                        const char* name = local.tm_isdst > 0 ? rule.dst_name : rule.std_name;
                        const std::size_t name_length = ::strnlen(name, zone_name_size);
                        char* out = result + number.length - 1;
                        *out++ = ' ';
                        std::memcpy(out, name, name_length);
                        out += name_length;
                        *out++ = '\n';
                        outcome.length = static_cast<std::size_t>(out - result);
                    }
                    break;
            }
        }
    }

    item[ends[0]] = saved_first;
    if (words == 2) {
        item[ends[1]] = saved_second;
    }
    return outcome;
}

char* put(char* out, const char* text, std::size_t length) {
    std::memcpy(out, text, length);
    return out + length;
}

char* put(char* out, const char* text) { return put(out, text, std::strlen(text)); }

// The first max_shown_length bytes of `text`, with quotes, backslashes and
// control bytes escaped, and "..." when there is more.
char* put_shown(char* out, const char* text, std::size_t length) {
    const std::size_t shown = length < max_shown_length ? length : max_shown_length;
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            *out++ = '\\';
            *out++ = static_cast<char>(c);
        } else if (c == '\t') {
            out = put(out, "\\t", 2);
        } else if (c < 0x20 || c == 0x7F) {
            *out++ = '\\';
            *out++ = static_cast<char>('0' + (c >> 6));
            *out++ = static_cast<char>('0' + ((c >> 3) & 7));
            *out++ = static_cast<char>('0' + (c & 7));
        } else {
            *out++ = static_cast<char>(c);
        }
    }
    if (shown < length) {
        out = put(out, "...", 3);
    }
    return out;
}

char* put_number(char* out, std::uint64_t value) { return std::to_chars(out, out + 24, value).ptr; }

// "tickdate-lines: FILE:LINE: cannot convert "TEXT": " and the reason
// given by `reason` and `detail`.
void put_message(const Filter& filter, const char* text, std::size_t length, std::uint64_t number,
                 const char* reason, Block& messages) {
    char* out = messages.bytes + messages.used;
    out = put(out, "tickdate-lines: ");
    out = put(out, filter.file_name);
    *out++ = ':';
    out = put_number(out, number);
    out = put(out, ": cannot convert \"");
    out = put_shown(out, text, length);
    out = put(out, "\": ");
    out = put(out, reason);
    *out++ = '\n';
    messages.used = static_cast<std::size_t>(out - messages.bytes);
}

void put_output(Block& out, const char* bytes, std::size_t length) {
    std::memcpy(out.bytes + out.used, bytes, length);
    out.used += length;
}

}  // namespace

std::size_t output_room(const Filter& filter) {
    const std::size_t result = result_line_size + zone_name_size + 2;
    return filter.options.field != 0 ? max_line_length + result : result;
}

std::size_t message_room(const Filter& filter) {
    return std::strlen(filter.file_name) + 4 * max_shown_length + 160;
}

void report_long_line(const Filter& filter, const char* start, std::size_t length,
                      std::uint64_t number, Block& out, Block& messages) {
    char reason[64];
    char* end = put(reason, "longer than ");
    end = put_number(end, max_line_length);
    end = put(end, " bytes");
    *end = '\0';
    put_message(filter, start, length, number, reason, messages);
    put_output(out, "\n", 1);
}

bool convert_line(const Filter& filter, char* line, std::size_t length, std::uint64_t number,
                  Block& out, Block& messages) {
    if (length > 0 && line[length - 1] == '\r') {
        --length;
    }
    if (length > max_line_length) {
        report_long_line(filter, line, length, number, out, messages);
        return false;
    }
    char result[result_line_size + zone_name_size + 2];
    const std::uint32_t field = filter.options.field;
    if (field == 0) {
        // The result goes straight into the block, which has room for it.
        const ItemResult item = convert_item(filter, line, length, out.bytes + out.used);
        if (item.reason != Reason::None) {
            put_message(filter, line, length, number, reason_text(item.reason), messages);
            put_output(out, "\n", 1);
            return false;
        }
        if (item.length == 0) {
            put_output(out, "\n", 1);
        } else {
            out.used += item.length;
        }
        return true;
    }

    // Fields as cut counts them: a line without the delimiter is one field.
    const auto delimiter = filter.options.delimiter;
    std::size_t start = 0;
    std::uint32_t counted = 1;
    while (counted < field) {
        const void* next = std::memchr(line + start, delimiter, length - start);
        if (next == nullptr) {
            break;
        }
        start = static_cast<std::size_t>(static_cast<const char*>(next) - line) + 1;
        ++counted;
    }
    if (counted < field) {
        char reason[48];
        char* end = put(reason, "no field ");
        end = put_number(end, field);
        *end = '\0';
        put_message(filter, line, length, number, reason, messages);
        put_output(out, line, length);
        put_output(out, "\n", 1);
        return false;
    }
    const void* next = std::memchr(line + start, delimiter, length - start);
    const std::size_t end =
        next == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(next) - line);
    const ItemResult item = convert_item(filter, line + start, end - start, result);
    put_output(out, line, start);
    if (item.length > 0) {
        put_output(out, result, item.length - 1);
    }
    put_output(out, line + end, length - end);
    put_output(out, "\n", 1);
    if (item.reason != Reason::None) {
        put_message(filter, line + start, end - start, number, reason_text(item.reason), messages);
        return false;
    }
    return true;
}

void convert_lines(const Filter& filter, Lines& lines, Block& out, Block& messages) {
    const std::size_t out_room = output_room(filter);
    const std::size_t messages_room = message_room(filter);
    while (lines.cursor < lines.end && out.capacity - out.used >= out_room &&
           messages.capacity - messages.used >= messages_room) {
        char* const line_end = static_cast<char*>(
            std::memchr(lines.cursor, '\n', static_cast<std::size_t>(lines.end - lines.cursor)));
        if (!convert_line(filter, lines.cursor, static_cast<std::size_t>(line_end - lines.cursor),
                          lines.number, out, messages)) {
            ++lines.failed;
        }
        lines.cursor = line_end + 1;
        ++lines.number;
    }
}

}  // namespace tickdate::lines
