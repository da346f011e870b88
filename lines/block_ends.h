// Where a block of lines or records may be cut: just past its last line
// or record end, found from the block's end without reading it from its
// start where that can be helped.
#ifndef TICKDATE_LINES_BLOCK_ENDS_H
#define TICKDATE_LINES_BLOCK_ENDS_H

#include <cstddef>

#include "line_filter.h"

namespace tickdate::lines {

// Past the last record end in [begin, end), `begin` starting a record, or
// null when no record ends there. With quotes, a line end may lie inside a
// field: the boundary finder looks in the last block_tail_size bytes
// alone, and only where it cannot tell are the records read from `begin`.
// Bytes without a quote need neither.
char* last_record_end(const Filter& filter, char* begin, char* end);

// Past the last record end in the `size` bytes at `tail`, which start
// anywhere in a record, or null; `open` when it may lie inside a quoted
// field instead.
struct TailCut {
    const char* end;
    bool open;
};
TailCut last_record_end_in_tail(const Filter& filter, const char* tail, std::size_t size);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_BLOCK_ENDS_H
