// Lines of plain decimal values converted a group at a time.
#ifndef TICKDATE_LINES_VALUE_GROUP_H
#define TICKDATE_LINES_VALUE_GROUP_H

#include <cstdint>

#include "line_filter.h"
#include "line_group.h"

namespace tickdate::lines {

using ValueGroup = LineGroup<std::uint32_t>;

// The plain value lines from `cursor` on, up to group_size of them, and
// the end of the line after them in ends[count] when it is in the group.
void gather_values(char* cursor, char* end, ValueGroup& group);

// The group's lines converted and written from `lines.cursor` on, those
// without a local time by convert_line(), which reports them, as long as
// the messages have room.
void convert_group(const Filter& filter, ValueGroup& group, Lines& lines, Block& out,
                   Block& messages);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_VALUE_GROUP_H
