// The values of a group are all converted before any is formatted: the
// loads from the tables, which values in no order take from all over them,
// then overlap where one line at a time waits for each.
#include "value_group.h"

#include <cstring>

#include "format.h"
#include "item_reading.h"
#include "scan.h"
#include "tickdate/batch.h"

namespace tickdate::lines {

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

}  // namespace tickdate::lines
