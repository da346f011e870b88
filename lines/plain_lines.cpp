// The plain lines read without first splitting them into words.
// A line that begins with a digit and that scan_number() reads to its end
// is one word without "/", so the reading in full reads the same value; a
// line whose first word scan_plain_date() reads to its white space, and
// whose time, if any, scan_plain_time() reads to the line's end, is the
// same date and time in words, read the same; a number read so is also one
// read in full. Lines that fail, and dates and times out of range unless
// the filter is lenient, are left to the reading in full, which reports
// them.
#include "plain_lines.h"

#include "field_ranges.h"
#include "format.h"
#include "item.h"
#include "item_reading.h"
#include "scan.h"
#include "tickdate/batch.h"
#include "tickdate/character_class.h"

namespace tickdate::lines {

namespace {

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
    while (time < line_end && is_space(*time)) {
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

}  // namespace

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

}  // namespace tickdate::lines
