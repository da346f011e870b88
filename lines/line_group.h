// Runs of lines that each hold one time value alone, read and converted a
// group at a time: the lines' values read first, then all of them
// converted, then each written. The loads from the tables, which values in
// no order take from all over them, then overlap where one line at a time
// waits for each.
//
// The kind of line that a group holds gives two records, chosen at compile
// time so that their steps are inlined into the loops:
//
//   struct Reader {            // built by the caller, once a gathering
//       using Value = ...;     // what one line reads into
//       // The `length` bytes at `text`, the line without its LF, read into
//       // `value`; false when the line is not one of the kind.
//       bool read(const char* text, std::size_t length, Value& value) const;
//   };
//   struct Writer {            // built here, once a group
//       using Value = ...;
//       // Whether the block ends before any line once the messages have
//       // no room for one more, as a line at a time ends it; otherwise
//       // only before a line without a local time, which may store one.
//       static constexpr bool ends_as_single_lines_end = ...;
//       static TimeValue seconds(const Value& value);
//       explicit Writer(const Filter& filter);
//       // The result line of `value`, whose local time is `local`, into
//       // `result`; its length.
//       std::size_t write(const Filter& filter, const BrokenDownTime& local,
//                         const Value& value, char* result) const;
//   };
#ifndef TICKDATE_LINES_LINE_GROUP_H
#define TICKDATE_LINES_LINE_GROUP_H

#include <cstddef>
#include <cstring>

#include "line_filter.h"
#include "tickdate/batch.h"
#include "tickdate/timemodel.h"

namespace tickdate::lines {

inline constexpr std::size_t group_size = 64;

template <typename Value>
struct LineGroup {
    char* ends[group_size];  // of each line, at its LF
    Value values[group_size];
    BrokenDownTime local[group_size];
    bool converted[group_size];
    std::size_t count;
};

// The lines that `reader` reads from `cursor` on, up to group_size of
// them, read; the end of the line after them in ends[count] when it is in the group.
template <typename Reader>
void gather_group(const Reader& reader, char* cursor, char* end,
                  LineGroup<typename Reader::Value>& group) {
    group.count = 0;
    while (group.count < group_size && cursor < end) {
        auto* const line_end =
            static_cast<char*>(std::memchr(cursor, '\n', static_cast<std::size_t>(end - cursor)));
        group.ends[group.count] = line_end;
        if (!reader.read(cursor, static_cast<std::size_t>(line_end - cursor),
                         group.values[group.count])) {
            return;
        }
        ++group.count;
        cursor = line_end + 1;
    }
}

// The group's lines converted and written from `lines.cursor` on, those
// without a local time by convert_line(), which reports them, as long as
// the messages have room.
template <typename Writer>
void convert_line_group(const Filter& filter, LineGroup<typename Writer::Value>& group,
                        Lines& lines, Block& out, Block& messages) {
    const std::size_t messages_room = message_room(filter);
    for (std::size_t k = 0; k < group.count; ++k) {
        group.converted[k] = local_time_of(*filter.zone, *filter.value_tables,
                                           Writer::seconds(group.values[k]), group.local[k]);
    }
    const Writer writer(filter);
    for (std::size_t k = 0; k < group.count; ++k) {
        char* const line = lines.cursor;
        const auto length = static_cast<std::size_t>(group.ends[k] - line);
        if ((Writer::ends_as_single_lines_end || !group.converted[k]) &&
            messages.capacity - messages.used < messages_room) {
            return;
        }
        if (group.converted[k]) {
            out.used += writer.write(filter, group.local[k], group.values[k], out.bytes + out.used);
        } else if (!convert_line(filter, line, length, lines.number, out, messages)) {
            ++lines.failed;
        }
        lines.cursor = group.ends[k] + 1;
        ++lines.number;
    }
}

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_LINE_GROUP_H
