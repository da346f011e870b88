#include "value_group.h"

#include <cstddef>

#include "format.h"
#include "item_reading.h"
#include "scan.h"

namespace tickdate::lines {

namespace {

// Whether the `length` bytes at `text`, a CR at their end aside, are a
// plain value alone, read into `value`.
bool read_plain_value(const char* text, std::size_t length, std::uint32_t& value) {
    if (length > 0 && text[length - 1] == '\r') {
        --length;
    }
    return scan_plain_number(text, length, value);
}

struct PlainValueReader {
    using Value = std::uint32_t;

    static bool read(const char* text, std::size_t length, Value& value) {
        return read_plain_value(text, length, value);
    }
};

// Local times as tickdate writes them.
struct PlainValueWriter {
    using Value = std::uint32_t;

    // Only a line that may store a message needs its room.
    static constexpr bool ends_as_single_lines_end = false;

    static TimeValue seconds(Value value) { return static_cast<TimeValue>(value); }

    explicit PlainValueWriter(const Filter& /*filter*/) {}

    static std::size_t write(const Filter& filter, const BrokenDownTime& local, Value /*value*/,
                             char* result) {
        const std::size_t produced = format_local_time(result, local);
        return filter.options.name ? with_zone_name(filter, local, result, produced) : produced;
    }
};

}  // namespace

void gather_values(char* cursor, char* end, ValueGroup& group) {
    gather_group(PlainValueReader{}, cursor, end, group);
}

void convert_group(const Filter& filter, ValueGroup& group, Lines& lines, Block& out,
                   Block& messages) {
    convert_line_group<PlainValueWriter>(filter, group, lines, out, messages);
}

}  // namespace tickdate::lines
