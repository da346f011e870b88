#include "block_ends.h"

#include <cstring>

#include "pipeline.h"
#include "record_filter.h"
#include "records.h"

namespace tickdate::lines {

namespace {

// The last position of `terminator` in [begin, end), or null.
const char* last_terminator(const char* begin, const char* end, char terminator) {
    while (end > begin) {
        --end;
        if (*end == terminator) {
            return end;
        }
    }
    return nullptr;
}

}  // namespace

char* last_record_end(const Filter& filter, char* begin, char* end) {
    const RecordSyntax syntax = record_syntax(filter.options);
    const auto size = static_cast<std::size_t>(end - begin);
    if (!syntax.quoting || std::memchr(begin, '"', size) == nullptr) {
        const char* const last = last_terminator(begin, end, syntax.terminator);
        return last == nullptr ? nullptr : begin + (last - begin) + 1;
    }
    if (size > block_tail_size) {
        const Boundary boundary =
            find_record_boundary(begin, size, size - block_tail_size, block_tail_size, syntax);
        if (boundary.status == BoundaryStatus::Found && boundary.position < size) {
            return begin + boundary.position;
        }
    }
    char* last = nullptr;
    for (std::size_t at = 0;;) {
        const RecordSpan span = find_record_end(begin, size, at, syntax, false);
        if (span.status != RecordEnd::Found) {
            return last;
        }
        at = span.next;
        last = begin + at;
    }
}

TailCut last_record_end_in_tail(const Filter& filter, const char* tail, std::size_t size) {
    const RecordSyntax syntax = record_syntax(filter.options);
    // Bytes without a quote either lie outside quotes, where each line end
    // ends a record, or all inside one quoted field that opened before
    // them, where the boundary finder's readings would never meet: the
    // block is cut at its last line end all the same, and the next one
    // checked in its turn.
    if (!syntax.quoting || std::memchr(tail, '"', size) == nullptr) {
        const char* const last = last_terminator(tail, tail + size, syntax.terminator);
        return {last == nullptr ? nullptr : last + 1, syntax.quoting};
    }
    const Boundary boundary = find_record_boundary(tail, size, 1, size, syntax);
    return {boundary.status == BoundaryStatus::Found && boundary.position < size
                ? tail + boundary.position
                : nullptr,
            false};
}

}  // namespace tickdate::lines
