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
    RecordSkip skip = {};     // such a record, passed over up to the buffer's data
    bool at_end = false;
    bool failed = false;          // a read failed: the unfinished line is cut short
    bool ranges = false;          // blocks of the file can be handed out as ranges
    std::uint64_t offset = 0;     // of the file, just after the buffer's data
    bool seek_needed = false;     // ranges have been handed out since the last read
    bool header_pending = false;  // the first record is a header not yet taken
    // The last range handed out ends where a quoted field may go on.
    bool open_cut = false;
    std::uint64_t open_cuts = 0;  // such ranges handed out
    // The record such a range left open is read here, to its end: a range
    // from its start would leave it open again.
    bool reading_record = false;
};

// The reading of `source` from where its reads stand, in a spare buffer.
Reading start_reading(Run& run, Source source, const char* name);

// Reads the next block of the input and converts its complete lines, or
// hands it to the threads; false once standard output has failed.
bool convert_next_block(Run& run, Reading& reading);

// Converts the last line of an input that ended without a line end, once
// the lines before it are written, and gives the buffer back; false once
// standard output has failed or when `written` is already false.
bool finish_reading(Run& run, Reading& reading, bool written);

// Reads a chunk's range of the file into its buffer. A file that has
// changed meanwhile gives what it holds now, its lines still each ending
// with the terminator; a failure gives no lines and is kept for the block's turn.
void read_range(Chunk& chunk, Worker& worker, char terminator);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_READING_H
