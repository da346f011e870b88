// The reading of one input of tickdate-lines: reads of a file or a pipe
// into the buffers of the pipeline, blocks of a file handed out as ranges
// that the threads read themselves, and the split of a buffer into its
// complete lines and the rest.
#ifndef TICKDATE_LINES_READING_H
#define TICKDATE_LINES_READING_H

#include <cstddef>
#include <cstdint>

#include "pipeline.h"
#include "run_lines.h"

namespace tickdate::lines {

// Where the reading of one input stands.
struct Reading {
    Source source;
    const char* name;
    Chunk* chunk;  // the buffer being filled
    // A regular file, whose reads never wait: its lines need not be written
    // before the next read, on hosts where input_ready() cannot tell too,
    // and no poll() comes before each read.
    bool file;
    std::size_t pending = 0;  // bytes of an unfinished line at the buffer's start
    bool skipping = false;    // in a line too long to keep, already reported
    bool at_end = false;
    bool failed = false;       // a read failed: the unfinished line is cut short
    bool ranges = false;       // blocks of the file can be handed out as ranges
    std::uint64_t offset = 0;  // of the file, just after the buffer's data
    bool seek_needed = false;  // ranges have been handed out since the last read
};

// Reads a chunk's range of the file into its buffer. A file that has
// changed meanwhile gives what it holds now, its lines still each ending
// with LF; a failure gives no lines and is kept for the block's turn.
void read_range(Chunk& chunk, Worker& worker);

// Hands the next block of a file to the threads as the range of the file
// up to its last line end, which the thread reads itself, so that the
// threads share the copying too; this thread reads only the block's tail.
// The unfinished line at the buffer's start is read again in the range.
// False, nothing handed out, where the block is read here instead: with
// one job, in or after a long line, and near the file's end.
bool hand_out_range(Run& run, Reading& reading);

// One read, and more as long as they would not wait, so that a busy pipe
// fills a block as a file does while the lines of a slow one are converted
// and written before a read waits; returns how many bytes the buffer holds.
std::size_t fill_buffer(Run& run, Reading& reading);

// Converts the complete lines of the `filled` bytes of the buffer and keeps
// the rest for the next read; false once standard output has failed.
bool convert_buffer(Run& run, Reading& reading, std::size_t filled);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_READING_H
