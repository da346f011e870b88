// The walk over a block of lines: runs of plain values, or of time stamps,
// converted a group at a time, any other plain line the plain way, and
// every other line's item, the whole line or one field, read in full.
#include "line_filter.h"

#include <cstring>

#include "format.h"
#include "item_reading.h"
#include "messages.h"
#include "plain_lines.h"
#include "time_stamps.h"
#include "value_group.h"

namespace tickdate::lines {

namespace {

void put_output(Block& out, const char* bytes, std::size_t length) {
    std::memcpy(out.bytes + out.used, bytes, length);
    out.used += length;
}

// The whole line as the item; its result goes straight into the block,
// which has room for it.
bool convert_whole_line(const Filter& filter, char* line, std::size_t length, std::uint64_t number,
                        Block& out, Block& messages) {
    const ItemResult item = convert_item(filter, line, length, out.bytes + out.used);
    if (item.reason != Reason::None) {
        store_message(line, length, number, item.reason, messages, item.offset);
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
        store_missing_field(line, length, number, filter.options.field, messages);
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
        store_message(line + start, end - start, number, item.reason, messages, item.offset);
        return false;
    }
    return true;
}

struct Groups {
    ValueGroup values;
    StampGroup stamps;
};

// The run of plain values, or with `plain` false of time stamps, that
// starts at the cursor converted; when none does, false and the end of
// the line there, found by the gathering, which is not looked for again.
bool convert_group_at(const Filter& filter, bool plain, Groups& groups, Lines& lines, Block& out,
                      Block& messages, char*& line_end) {
    if (plain) {
        gather_values(lines.cursor, lines.end, groups.values);
        if (groups.values.count > 0) {
            convert_group(filter, groups.values, lines, out, messages);
            return true;
        }
        line_end = groups.values.ends[0];
        return false;
    }
    gather_stamps(filter, lines.cursor, lines.end, groups.stamps);
    if (groups.stamps.count > 0) {
        convert_stamp_group(filter, groups.stamps, lines, out, messages);
        return true;
    }
    line_end = groups.stamps.ends[0];
    return false;
}

}  // namespace

std::size_t output_room(const Filter& filter) {
    const std::size_t result = result_line_size + zone_name_size + 2;
    return filter.options.field != 0 ? max_line_length + result : result;
}

void report_long_line(const char* start, std::size_t length, std::uint64_t number, Block& out,
                      Block& messages) {
    store_long_line(start, length, number, messages);
    put_output(out, "\n", 1);
}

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

void convert_lines(const Filter& filter, Lines& lines, Block& out, Block& messages) {
    const std::size_t out_room = output_room(filter);
    const std::size_t messages_room = message_room(filter);
    const bool plain = filter.options.field == 0 && tickdate_results(filter.options);
    const bool stamps = filter.options.field == 0 && !plain;
    Groups groups;
    while (lines.cursor < lines.end && out.capacity - out.used >= out_room &&
           messages.capacity - messages.used >= messages_room) {
        char* line_end = nullptr;
        const bool group_room =
            (plain || stamps) && out.capacity - out.used >= group_size * out_room;
        if (group_room) {
            if (convert_group_at(filter, plain, groups, lines, out, messages, line_end)) {
                continue;
            }
        } else {
            line_end = static_cast<char*>(std::memchr(
                lines.cursor, '\n', static_cast<std::size_t>(lines.end - lines.cursor)));
        }
        const auto length = static_cast<std::size_t>(line_end - lines.cursor);
        // A plain line spares the reading in full its steps, and the call.
        std::size_t produced = 0;
        if (plain) {
            produced = convert_plain_line(filter, lines.cursor, length, out.bytes + out.used);
        } else if (stamps && !group_room) {
            produced = convert_plain_stamp(filter, lines.cursor, length, out.bytes + out.used);
        }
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
