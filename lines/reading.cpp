#include "reading.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "block_ends.h"
#include "block_starts.h"
#include "header.h"
#include "lines_io.h"
#include "output.h"
#include "record_filter.h"

namespace tickdate::lines {

namespace {

// Whether a read of `source` would not wait; memory hands over its small
// reads one at a time and its larger ones in a row.
bool source_ready(const Source& source) {
    if (source.fd >= 0) {
        return input_ready(source.fd);
    }
    return source.memory_size > 0 && source.max_read > 32;
}

long read_source(Source& source, char* buffer, std::size_t size) {
    if (source.fd >= 0) {
        return read_input(source.fd, buffer, size);
    }
    const std::size_t count = std::min({size, source.memory_size, source.max_read});
    std::memcpy(buffer, source.memory, count);
    source.memory += count;
    source.memory_size -= count;
    return static_cast<long>(count);
}

// Reports the failure in errno of a read of the input, after the results
// of the lines before it, and ends the input there.
void report_read_error(Run& run, Reading& reading) {
    const int error = errno;
    drain(run);
    say(run.streams, "tickdate-lines: ", reading.name, ": ", error_text(error), "\n");
    run.trouble = true;
    reading.at_end = true;
    reading.failed = true;
}

// The complete lines [begin, end) of the reading's buffer converted: here,
// when one thread converts or when the lines are few and no thread is
// busy, otherwise by the worker threads, the rest of the data going on in
// a spare buffer. False once standard output has failed.
bool convert_complete_lines(Run& run, Reading& reading, char* begin, char* end, std::size_t& rest) {
    const bool here = run.workers.empty() ||
                      (static_cast<std::size_t>(end - begin) < parallel_threshold && idle(run));
    if (here) {
        if (!convert_here(run, begin, end)) {
            return false;
        }
        std::memmove(reading.chunk->bytes.get(), end, rest);
        return true;
    }
    Chunk* const next = spare_chunk(run);
    std::memcpy(next->bytes.get(), end, rest);
    hand_out(run, reading.chunk, begin, end);
    reading.chunk = next;
    return !run.output_failed.load();
}

// Hands the next block of a file to the threads as the range of the file
// up to its last line end, which the thread reads itself, so that the
// threads share the copying too; this thread reads only the block's tail.
// The unfinished line at the buffer's start is read again in the range.
// False, nothing handed out, where the block is read here instead: with
// one job, in or after a long line, and near the file's end.
bool hand_out_range(Run& run, Reading& reading) {
    if (!reading.ranges || run.workers.empty() || reading.skipping || reading.header_pending ||
        reading.reading_record) {
        return false;
    }
    const std::uint64_t start = reading.offset - reading.pending;
    const std::uint64_t tail_start = start + (read_size - block_tail_size);
    char tail[block_tail_size];
    if (read_input_at(reading.source.fd, tail, block_tail_size, tail_start) !=
        static_cast<long>(block_tail_size)) {
        return false;
    }
    const TailCut cut = last_record_end_in_tail(run.filter, tail, block_tail_size);
    // Where more than one in four of the blocks so cut, after the first
    // few, start inside a record, converting them again on the writing
    // thread costs more than reading them here.
    if (cut.end == nullptr ||
        (cut.open && 4 * run.converted_again.load() > reading.open_cuts + 16)) {
        return false;
    }
    const std::uint64_t end = tail_start + static_cast<std::uint64_t>(cut.end - tail);
    Chunk* const next = spare_chunk(run);
    Chunk* const chunk = reading.chunk;
    chunk->range_fd = reading.source.fd;
    chunk->range_offset = start;
    chunk->range_size = static_cast<std::size_t>(end - start);
    chunk->open_end = cut.open;
    hand_out(run, chunk, chunk->bytes.get(), chunk->bytes.get());
    reading.chunk = next;
    reading.offset = end;
    reading.pending = 0;
    reading.seek_needed = true;
    reading.open_cut = cut.open;
    reading.open_cuts += cut.open ? 1 : 0;
    return true;
}

// Once the blocks handed out are written, the reading goes on where the
// last of them, cut where a quoted field may go on, really ends: at the
// record it left open, or in the line a record too long to keep is
// skipped to the end of.
void read_on_after_open_cut(Run& run, Reading& reading) {
    drain(run);
    reading.open_cut = false;
    const Carry carry = take_carry(run);
    if (carry.what == Carried::Record) {
        reading.offset = carry.offset;
        reading.reading_record = true;
    } else if (carry.what == Carried::LongRecord) {
        reading.skipping = true;
        reading.skip = carry.skip;
    }
}

// One read, and more as long as they would not wait, so that a busy pipe
// fills a block as a file does while the lines of a slow one are converted
// and written before a read waits; returns how many bytes the buffer holds.
std::size_t fill_buffer(Run& run, Reading& reading) {
    char* const buffer = reading.chunk->bytes.get();
    // At most max_line_length + 1 bytes are pending, and one byte stays free
    // behind the data, for the end of a last line without a line end.
    const std::size_t capacity = reading.pending + read_size;
    std::size_t filled = reading.pending;
    if (reading.seek_needed && !seek_input(reading.source.fd, reading.offset)) {
        report_read_error(run, reading);
        return filled;
    }
    reading.seek_needed = false;
    do {
        if (!reading.file && !source_ready(reading.source)) {
            drain(run);
            // Nothing is being written now, and the lines read are written.
            if (reading.source.fd >= 0 && !wait_for_input(reading.source.fd)) {
                end_by_signal(stop_signal());
            }
        }
        const long got = read_source(reading.source, buffer + filled, capacity - filled);
        if (got < 0) {
            report_read_error(run, reading);
            break;
        }
        reading.at_end = got == 0;
        filled += static_cast<std::size_t>(got);
        reading.offset += static_cast<std::size_t>(got);
    } while (!reading.at_end && capacity - filled >= min_read_room &&
             (reading.file || source_ready(reading.source)));
    return filled;
}

// The header at `start`, taken when it is whole, `start` moved past it;
// false, the bytes kept for the next read, while it is not, or once the
// run has stopped or standard output has failed (`written` false).
bool convert_header(Run& run, Reading& reading, char*& start, const char* data_end, bool& written) {
    const auto size = static_cast<std::size_t>(data_end - start);
    const std::size_t taken = take_header(run, start, size, reading.at_end, written);
    if (taken == header_needs_more && size <= max_line_length + 1) {
        std::memmove(reading.chunk->bytes.get(), start, size);
        reading.pending = size;
        return false;
    }
    // A header too long to keep is reported as a long line.
    reading.header_pending = false;
    if (run.stopped) {
        reading.at_end = true;
        reading.failed = true;
        return false;
    }
    if (taken != header_needs_more) {
        start += taken;
    }
    return written;
}

// Passes over the `size` bytes at `bytes` of the record too long to keep
// that is being skipped, its line ends counted; the bytes passed.
std::size_t pass_long_record(Run& run, Reading& reading, const char* bytes, std::size_t size) {
    const std::uint64_t before = reading.skip.line_ends;
    const std::size_t passed =
        skip_record(bytes, size, reading.skip, record_syntax(run.filter.options));
    run.pipeline.next_number += reading.skip.line_ends - before;
    return passed;
}

// Reports the line too long to keep that the buffer holds the start of,
// and skips it to its end: a record, to the end the record rule gives it;
// false once standard output has failed.
bool skip_long_line(Run& run, Reading& reading) {
    drain(run);
    report_long_line(reading.chunk->bytes.get(), reading.pending, run.pipeline.next_number,
                     run.own.out, run.own.messages);
    run.own.out.bytes[run.own.out.used - 1] = run.filter.options.terminator;
    ++run.pipeline.failed_lines;
    if (reads_records(run.filter.options)) {
        // No record ends in the bytes kept.
        reading.skip = {};
        pass_long_record(run, reading, reading.chunk->bytes.get(), reading.pending);
    } else {
        ++run.pipeline.next_number;
    }
    reading.pending = 0;
    reading.skipping = true;
    reading.reading_record = false;
    return flush(run, run.own);
}

// Past the end of the line or record too long to keep that the `filled`
// bytes of the buffer go on with, or null when they do not reach it.
char* skip_to_line_end(Run& run, Reading& reading, std::size_t filled) {
    char* const buffer = reading.chunk->bytes.get();
    if (reads_records(run.filter.options)) {
        const std::size_t passed = pass_long_record(run, reading, buffer, filled);
        return reading.skip.ended ? buffer + passed : nullptr;
    }
    char* const line_end =
        static_cast<char*>(std::memchr(buffer, run.filter.options.terminator, filled));
    return line_end == nullptr ? nullptr : line_end + 1;
}

// A record too long to keep whose quote the input ended inside is a bad
// record too, as a shorter one is; false once standard output has failed.
bool report_open_long_record(Run& run, const Reading& reading) {
    if (!reads_records(run.filter.options) || reading.skip.place != RecordPlace::Quoted) {
        return true;
    }
    report_bad_record(run.pipeline.next_number - reading.skip.line_ends, 0, run.own.messages);
    return flush(run, run.own);
}

// Converts the complete lines of the `filled` bytes of the buffer and keeps
// the rest for the next read; false once standard output has failed.
bool convert_buffer(Run& run, Reading& reading, std::size_t filled) {
    char* buffer = reading.chunk->bytes.get();
    char* const data_end = buffer + filled;
    char* start = buffer;
    if (reading.skipping) {
        char* const skipped = skip_to_line_end(run, reading, filled);
        if (skipped == nullptr) {
            reading.pending = 0;
            return true;
        }
        reading.skipping = false;
        start = skipped;
    }
    if (reading.header_pending) {
        bool written = true;
        if (!convert_header(run, reading, start, data_end, written)) {
            return written;
        }
    }
    char* const last = last_record_end(run.filter, start, data_end);
    auto rest = static_cast<std::size_t>(data_end - start);
    if (last != nullptr) {
        reading.reading_record = false;
        rest = static_cast<std::size_t>(data_end - last);
        if (!convert_complete_lines(run, reading, start, last, rest)) {
            return false;
        }
    } else {
        std::memmove(buffer, start, rest);
    }
    reading.pending = rest;
    // A CR may still stand before the line end that has not come.
    return reading.pending <= max_line_length + 1 || skip_long_line(run, reading);
}

// The rest of an input that ended without a terminator: a line, or the
// header and the records that come after the last record end found.
bool convert_last_lines(Run& run, Reading& reading) {
    char* start = reading.chunk->bytes.get();
    char* const end = start + reading.pending;
    if (reading.header_pending) {
        bool written = true;
        const bool go_on = convert_header(run, reading, start, end, written);
        if (!go_on) {
            return written;
        }
        // A header without a line end was the input's last record.
        if (start == end) {
            return written;
        }
    }
    if (!reads_records(run.filter.options)) {
        if (!convert_line(run.filter, start, static_cast<std::size_t>(end - start),
                          run.pipeline.next_number, run.own.out, run.own.messages)) {
            ++run.pipeline.failed_lines;
        }
        return flush(run, run.own);
    }
    return convert_here(run, start, end);
}

}  // namespace

void read_range(Chunk& chunk, Worker& worker, char terminator) {
    char* const bytes = chunk.bytes.get();
    std::size_t got = 0;
    while (got < chunk.range_size) {
        const long count = read_input_at(chunk.range_fd, bytes + got, chunk.range_size - got,
                                         chunk.range_offset + got);
        if (count < 0) {
            worker.read_error = errno;
            got = 0;
            break;
        }
        if (count == 0) {
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    // The buffer holds a line more than a range.
    if (got > 0 && bytes[got - 1] != terminator) {
        bytes[got++] = terminator;
    }
    chunk.begin = bytes;
    chunk.end = bytes + got;
    chunk.range_size = 0;
}

Reading start_reading(Run& run, Source source, const char* name) {
    Reading reading{source, name, spare_chunk(run), source.fd >= 0 && input_is_file(source.fd)};
    // Blocks are handed out as ranges of a file from where its reads stand.
    reading.ranges = reading.file && input_position(source.fd, reading.offset);
    reading.header_pending = run.filter.options.header;
    return reading;
}

bool convert_next_block(Run& run, Reading& reading) {
    if (hand_out_range(run, reading)) {
        return !run.output_failed.load();
    }
    if (reading.open_cut) {
        read_on_after_open_cut(run, reading);
    }
    const std::size_t filled = fill_buffer(run, reading);
    return filled == reading.pending || convert_buffer(run, reading, filled);
}

bool finish_reading(Run& run, Reading& reading, bool written) {
    drain(run);
    take_carry(run);
    run.converted_again.store(0);
    const bool input_failed = run.input_failed.exchange(false);
    run.trouble = run.trouble || input_failed;
    if (written && !input_failed && !reading.failed && reading.skipping) {
        written = report_open_long_record(run, reading);
    } else if (written && !input_failed && !reading.failed && reading.pending > 0) {
        written = convert_last_lines(run, reading);
    }
    return_chunk(run, reading.chunk);
    return written;
}

}  // namespace tickdate::lines
