#include "line_filter.h"

#include <charconv>
#include <cstring>
#include <iterator>

#include "format.h"
#include "item.h"
#include "scan.h"
#include "tickdate/batch.h"
#include "tickdate/calendar.h"
#include "tickdate/character_class.h"

namespace tickdate::lines {

namespace {

// The scanners' white space, for a byte of a line.
bool is_space(unsigned char c) { return tickdate::is_space(static_cast<char>(c)); }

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
    NotANumber,
};

const char* reason_text(Reason reason) {
    // In the order of Reason.
    static constexpr const char* texts[] = {
        "",
        "more than 32 bits",
        "no local time",
        R"(a word begins with "-" or "/")",
        "more words than one item",
        "a NUL byte",
        "text after the value",
        "month out of range",
        "day out of range",
        "hour out of range",
        "minute out of range",
        "second out of range",
        R"(hexadecimal digits without "0x")",
        "no such field",
        "not a number",
    };
    static_assert(std::size(texts) == static_cast<std::size_t>(Reason::NotANumber) + 1);
    return texts[static_cast<std::size_t>(reason)];
}

struct ItemResult {
    Reason reason;
    std::size_t length;  // of the result line in `result`, "\n" included; 0: no item
};

// Whether the clock fields that scan_time() stored, `fields` of them, are
// a time of day. A negative field, as unsigned, is out of range too.
Reason clock_in_range(const BrokenDownTime& time, int fields) {
    if (static_cast<std::uint32_t>(time.tm_hour) > 23) {
        return Reason::Hour;
    }
    if (fields >= 2 && static_cast<std::uint32_t>(time.tm_min) > 59) {
        return Reason::Minute;
    }
    if (fields == 3 && static_cast<std::uint32_t>(time.tm_sec) > 59) {
        return Reason::Second;
    }
    return Reason::None;
}

// Whether the month and day that scan_date() stored are a day of the year.
Reason date_in_range(const BrokenDownTime& date) {
    const auto month = static_cast<std::uint32_t>(date.tm_mon);
    if (month - 1 >= 12) {
        return Reason::Month;
    }
    // The year as the conversion windows it; only its leap flag counts
    // here, which the low bits of its two's complement give.
    const std::int32_t leap = (static_cast<std::uint32_t>(date.tm_year) & 3) == 0 ? 1 : 0;
    const auto m = static_cast<std::int32_t>(month);
    const auto days =
        static_cast<std::uint32_t>(month_start_yday(m, leap) - month_start_yday(m - 1, leap));
    if (static_cast<std::uint32_t>(date.tm_mday) - 1 >= days) {
        return Reason::Day;
    }
    return Reason::None;
}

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

// The zone name in force appended to the local time of `length` bytes in
// `result`; the new length.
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

// A date and its time (or null) into `result`.
ItemResult convert_date_item(const Filter& filter, BrokenDownTime& date, const char* first,
                             const char* time_text, char* result) {
    if (!filter.options.lenient) {
        if (const Reason reason = clean_date(first, time_text); reason != Reason::None) {
            return {reason, 0};
        }
    }
    return {Reason::None, convert_date(*filter.zone, nullptr, date, time_text, result)};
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
    return {Reason::None, filter.options.name ? with_zone_name(filter, local, result, number.length)
                                              : number.length};
}

// The item's words (`second` null for one) into `result`.
ItemResult convert_words(const Filter& filter, const char* first, const char* second,
                         char* result) {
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

// Converts the item of `length` bytes at `item` (item[length] writable, and
// restored) into `result`, which holds result_line_size + zone_name_size
// bytes.
ItemResult convert_item(const Filter& filter, char* item, std::size_t length, char* result) {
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

// The stored form of "tickdate-lines: FILE:LINE: cannot convert "TEXT": "
// and the reason: the line's number, then the text from ": cannot".
void put_message(const char* text, std::size_t length, std::uint64_t number, const char* reason,
                 Block& messages) {
    char* out = messages.bytes + messages.used;
    std::memcpy(out, &number, sizeof number);
    out += sizeof number;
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

void show_messages(const Filter& filter, std::uint64_t offset, const char*& stored,
                   const char* stored_end, Block& shown) {
    const std::size_t room = message_room(filter);
    while (stored < stored_end && shown.capacity - shown.used >= room) {
        std::uint64_t number = 0;
        std::memcpy(&number, stored, sizeof number);
        stored += sizeof number;
        const char* const end = static_cast<const char*>(std::memchr(
                                    stored, '\n', static_cast<std::size_t>(stored_end - stored))) +
                                1;
        char* out = shown.bytes + shown.used;
        out = put(out, "tickdate-lines: ");
        out = put(out, filter.file_name);
        *out++ = ':';
        out = put_number(out, offset + number);
        out = put(out, stored, static_cast<std::size_t>(end - stored));
        shown.used = static_cast<std::size_t>(out - shown.bytes);
        stored = end;
    }
}

std::size_t message_room(const Filter& filter) {
    return std::strlen(filter.file_name) + 4 * max_shown_length + 160;
}

void report_long_line(const char* start, std::size_t length, std::uint64_t number, Block& out,
                      Block& messages) {
    char reason[64];
    char* end = put(reason, "longer than ");
    end = put_number(end, max_line_length);
    end = put(end, " bytes");
    *end = '\0';
    put_message(start, length, number, reason, messages);
    put_output(out, "\n", 1);
}

namespace {

// The common lines read without first splitting them into words. A line
// that begins with a digit and that scan_number() reads to its end is one
// word without "/", so the general way reads the same value; a line whose
// first word scan_plain_date() reads to its white space, and whose time, if
// any, scan_plain_time() reads to the line's end, is the same date and time
// in words, read the same; a number read so is also one read in full. Lines
// that fail, and dates and times out of range unless the filter is lenient,
// take the general way, which reports them. callgrind over 200000 lines of
// bench/compare.sh's kinds: 640 instructions a value line down to 479, and
// with the plain scanners 1211 a date-and-time line down to 775.

// A line of a value; 0 when it is not one that converts.
std::size_t convert_plain_number(const Filter& filter, char* line, char* line_end, char* result) {
    std::uint32_t bits = 0;
    if (!scan_plain_number(line, static_cast<std::size_t>(line_end - line), bits)) {
        // The line as a text for scan_number(); its end is put back.
        const char saved = *line_end;
        *line_end = '\0';
        const Scanned<std::uint32_t> read = scan_number(line, 0);
        *line_end = saved;
        if (read.end != line_end || read.error != 0) {
            return 0;
        }
        bits = read.value;
    }
    BrokenDownTime local;
    if (!local_time_of(*filter.zone, *filter.value_tables, static_cast<TimeValue>(bits), local)) {
        return 0;
    }
    const std::size_t length = format_local_time(result, local);
    return filter.options.name ? with_zone_name(filter, local, result, length) : length;
}

// A line of a date and its time; 0 when it is not one. The byte at
// `line_end`, a line end, ends the scanners' reading as the text's end
// would.
std::size_t convert_plain_date(const Filter& filter, const char* line, const char* line_end,
                               char* result) {
    BrokenDownTime date;
    const Scanned<int> date_fields = scan_plain_date(line, date);
    if (date_fields.value != 3 ||
        (!filter.options.lenient && date_in_range(date) != Reason::None)) {
        return 0;
    }
    // No white space after the date leaves a byte that no time begins with.
    const char* time = date_fields.end;
    while (time < line_end && is_space(static_cast<unsigned char>(*time))) {
        ++time;
    }
    date.tm_hour = 0;
    date.tm_min = 0;
    date.tm_sec = 0;
    if (time != line_end) {
        const Scanned<int> fields = scan_plain_time(time, date);
        if (fields.value < 2 || fields.end != line_end ||
            (!filter.options.lenient && clock_in_range(date, fields.value) != Reason::None)) {
            return 0;
        }
    }
    return convert_reading(*filter.zone, filter.reading_tables, date, result);
}

// A line of either, its LF taken off (and here a CR before it); line[length]
// is writable, and restored.
std::size_t convert_plain_line(const Filter& filter, char* line, std::size_t length, char* result) {
    if (length > 0 && line[length - 1] == '\r') {
        --length;
    }
    if (length == 0 || length > max_line_length ||
        static_cast<unsigned char>(line[0] - '0') >= 10) {
        return 0;
    }
    // A "/" among the first three bytes tells a date, which the number
    // would read only a field of.
    const bool date = line[1] == '/' || (length > 2 && line[2] == '/');
    std::size_t produced = date ? convert_plain_date(filter, line, line + length, result)
                                : convert_plain_number(filter, line, line + length, result);
    if (produced == 0) {
        produced = date ? convert_plain_number(filter, line, line + length, result)
                        : convert_plain_date(filter, line, line + length, result);
    }
    return produced;
}

// The whole line as the item; its result goes straight into the block,
// which has room for it.
bool convert_whole_line(const Filter& filter, char* line, std::size_t length, std::uint64_t number,
                        Block& out, Block& messages) {
    const ItemResult item = convert_item(filter, line, length, out.bytes + out.used);
    if (item.reason != Reason::None) {
        put_message(line, length, number, reason_text(item.reason), messages);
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

// Where field `field` starts, counted as cut counts (a line without the
// delimiter is one field); false when the line has fewer fields.
bool find_field(const Filter& filter, const char* line, std::size_t length, std::size_t& start) {
    start = 0;
    for (std::uint32_t counted = 1; counted < filter.options.field; ++counted) {
        const void* next = std::memchr(line + start, filter.options.delimiter, length - start);
        if (next == nullptr) {
            return false;
        }
        start = static_cast<std::size_t>(static_cast<const char*>(next) - line) + 1;
    }
    return true;
}

// The line with its field converted in place and the rest passed through.
bool convert_field(const Filter& filter, char* line, std::size_t length, std::uint64_t number,
                   Block& out, Block& messages) {
    std::size_t start = 0;
    if (!find_field(filter, line, length, start)) {
        char reason[48];
        char* end = put(reason, "no field ");
        end = put_number(end, filter.options.field);
        *end = '\0';
        put_message(line, length, number, reason, messages);
        put_output(out, line, length);
        put_output(out, "\n", 1);
        return false;
    }
    const void* next = std::memchr(line + start, filter.options.delimiter, length - start);
    const std::size_t end =
        next == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(next) - line);
    char result[result_line_size + zone_name_size + 2];
    const ItemResult item = convert_item(filter, line + start, end - start, result);
    put_output(out, line, start);
    if (item.length > 0) {
        put_output(out, result, item.length - 1);
    }
    put_output(out, line + end, length - end);
    put_output(out, "\n", 1);
    if (item.reason != Reason::None) {
        put_message(line + start, end - start, number, reason_text(item.reason), messages);
        return false;
    }
    return true;
}

}  // namespace

bool convert_line(const Filter& filter, char* line, std::size_t length, std::uint64_t number,
                  Block& out, Block& messages) {
    if (length > 0 && line[length - 1] == '\r') {
        --length;
    }
    if (length > max_line_length) {
        report_long_line(line, length, number, out, messages);
        return false;
    }
    return filter.options.field == 0
               ? convert_whole_line(filter, line, length, number, out, messages)
               : convert_field(filter, line, length, number, out, messages);
}

namespace {

// Lines of plain decimal values, converted a group at a time: the loads
// from the tables, which values in no order take from all over them, then
// overlap where one line at a time waits for each. 10^7 values of
// bench/compare.sh pinned to one core, the fastest of 11 alternating runs:
// 0.308 s down to 0.287 s; callgrind, 31 fewer instructions a line.
constexpr std::size_t group_size = 64;

struct ValueGroup {
    char* ends[group_size];  // of each line, at its LF
    std::uint32_t values[group_size];
    BrokenDownTime local[group_size];
    bool converted[group_size];
    std::size_t count;
};

// The plain value lines from `cursor` on, up to group_size of them, and
// the end of the line after them in ends[count] when it is in the group.
void gather_values(char* cursor, char* end, ValueGroup& group) {
    group.count = 0;
    while (group.count < group_size && cursor < end) {
        auto* const line_end =
            static_cast<char*>(std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor)));
        auto length = static_cast<std::size_t>(line_end - cursor);
        if (length > 0 && cursor[length - 1] == '\r') {
            --length;
        }
        group.ends[group.count] = line_end;
        if (!scan_plain_number(cursor, length, group.values[group.count])) {
            return;
        }
        ++group.count;
        cursor = line_end + 1;
    }
}

// The group's lines converted and formatted, those without a local time
// the general way, which reports them, as long as the messages have room.
void convert_group(const Filter& filter, ValueGroup& group, Lines& lines, Block& out,
                   Block& messages) {
    const std::size_t messages_room = message_room(filter);
    for (std::size_t k = 0; k < group.count; ++k) {
        group.converted[k] = local_time_of(*filter.zone, *filter.value_tables,
                                           static_cast<TimeValue>(group.values[k]), group.local[k]);
    }
    for (std::size_t k = 0; k < group.count; ++k) {
        char* const line = lines.cursor;
        const auto length = static_cast<std::size_t>(group.ends[k] - line);
        if (!group.converted[k] && messages.capacity - messages.used < messages_room) {
            return;
        }
        if (group.converted[k]) {
            char* const result = out.bytes + out.used;
            const std::size_t produced = format_local_time(result, group.local[k]);
            out.used += filter.options.name
                            ? with_zone_name(filter, group.local[k], result, produced)
                            : produced;
        } else if (!convert_line(filter, line, length, lines.number, out, messages)) {
            ++lines.failed;
        }
        lines.cursor = group.ends[k] + 1;
        ++lines.number;
    }
}

}  // namespace

void convert_lines(const Filter& filter, Lines& lines, Block& out, Block& messages) {
    const std::size_t out_room = output_room(filter);
    const std::size_t messages_room = message_room(filter);
    const bool plain = filter.options.field == 0;
    ValueGroup group;
    while (lines.cursor < lines.end && out.capacity - out.used >= out_room &&
           messages.capacity - messages.used >= messages_room) {
        char* line_end = nullptr;
        if (plain && out.capacity - out.used >= group_size * out_room) {
            gather_values(lines.cursor, lines.end, group);
            if (group.count > 0) {
                convert_group(filter, group, lines, out, messages);
                continue;
            }
            // callgrind: 21 fewer instructions a date-and-time line than
            // looking for its end again.
            line_end = group.ends[0];
        } else {
            line_end = static_cast<char*>(std::memchr(
                lines.cursor, '\n', static_cast<std::size_t>(lines.end - lines.cursor)));
        }
        const auto length = static_cast<std::size_t>(line_end - lines.cursor);
        // The plain lines spare the general way's steps. callgrind: 27 fewer
        // instructions a value line and 30 a date-and-time line.
        const std::size_t produced =
            plain ? convert_plain_line(filter, lines.cursor, length, out.bytes + out.used) : 0;
        if (produced != 0) {
            out.used += produced;
        } else if (!convert_line(filter, lines.cursor, length, lines.number, out, messages)) {
            ++lines.failed;
        }
        lines.cursor = line_end + 1;
        ++lines.number;
    }
}

}  // namespace tickdate::lines
