#include "run_lines.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "line_filter.h"
#include "lines_io.h"
#include "tickdate/batch.h"
#include "tickdate/environment.h"
#include "tickdate/timemodel.h"
#include "warnings.h"

namespace tickdate::lines {

const char* error_text(int error) { return std::strerror(error); }

namespace {

constexpr char help_text[] =
    "Usage: tickdate-lines [OPTION]... [FILE]...\n"
    "Convert each line of each FILE as tickdate converts its arguments, one output\n"
    "line for every input line, under the zone rule in TZ. With no FILE, or when\n"
    "FILE is -, read standard input.\n"
    "\n"
    "A line holds a time value, a date (mm/dd/yy or mm/dd/yyyy), or a date and its\n"
    "time (hh:mm:ss) separated by blanks, and converts only when it reads in full:\n"
    "no text after it, each field in its range, hexadecimal digits only after 0x.\n"
    "A line that cannot be converted gives an empty output line and a message on\n"
    "standard error.\n"
    "\n"
    "  -f, --field=N        convert field N of each line and pass the rest through\n"
    "  -d, --delimiter=C    fields are separated by the byte C (default: tab);\n"
    "                         needs -f\n"
    "      --tz=RULE        convert under RULE instead of the TZ of the environment\n"
    "      --name           append the zone name to each local time\n"
    "      --lenient        read each item as tickdate reads its arguments, passing\n"
    "                         over text after a value and fields out of range\n"
    "      --strict         read each item in full (the default)\n"
    "  -j, --jobs=N         convert with N threads (default: the cores available,\n"
    "                         at most 8)\n"
    "  -h, --help           display this help and exit\n"
    "      --version        output version information and exit\n"
    "\n"
    "Exit status is 0 when every line was converted, 1 when a line could not be,\n"
    "and 2 for a usage error, a file that cannot be read, or output that cannot be\n"
    "written. SIGINT, SIGTERM and SIGHUP end the run after the write in progress,\n"
    "so that the output is whole lines.\n";

constexpr char version_text[] = "tickdate-lines " TICKDATE_VERSION_STRING
                                "\n"
                                "Copyright (c) 2026 the tickdate developers\n"
                                "All rights reserved.\n";

constexpr char try_help[] = "Try 'tickdate-lines --help' for more information.\n";

// The reads of a block ask for this much in all; a block of lines as large
// as parallel_threshold is worth handing to a thread. Blocks of 256 KiB
// keep eight threads busy on a file of a few megabytes, and their buffers
// and results within some 16 MiB.
constexpr std::size_t read_size = std::size_t{1} << 18;
constexpr std::size_t parallel_threshold = std::size_t{1} << 16;
// A read asks for at least this much, or waits until the block is converted.
constexpr std::size_t min_read_room = std::size_t{1} << 16;
// The threads read a block of a file themselves when its last line end is
// within this many bytes of its end, as it is unless lines are long.
constexpr std::size_t block_tail_size = std::size_t{1} << 13;
// Results collect in blocks of about this size before they are written.
constexpr std::size_t output_block_size = std::size_t{1} << 19;
constexpr std::size_t message_block_size = std::size_t{1} << 16;

void write_sink(Sink& sink, const char* bytes, std::size_t size, bool& failed) {
    if (size == 0) {
        return;
    }
    if (sink.fd < 0) {
        sink.bytes += size;
        sink.line_ends += static_cast<std::uint64_t>(std::count(bytes, bytes + size, '\n'));
        return;
    }
    if (!write_output(sink.fd, bytes, size)) {
        failed = true;
    }
    // Every write holds whole lines, and only one thread writes at a time:
    // a run asked to end ends here, its output whole lines.
    if (const int signal_number = stop_signal(); signal_number != 0) {
        end_by_signal(signal_number);
    }
}

// A text on standard error; a failure to write it is not reported.
void say(Streams& streams, const char* text) {
    bool ignored = false;
    write_sink(streams.err, text, std::strlen(text), ignored);
}

void say(Streams& streams, const char* first, const char* second, const char* third = "",
         const char* fourth = "", const char* fifth = "") {
    for (const char* text : {first, second, third, fourth, fifth}) {
        say(streams, text);
    }
}

int usage_error(Streams& streams, const char* message, const char* detail = "",
                const char* tail = "") {
    say(streams, "tickdate-lines: ", message, detail, tail, "\n");
    say(streams, try_help);
    return status_trouble;
}

// The help or version text on standard output, and the status it ends with.
int show(Streams& streams, const char* text) {
    bool failed = false;
    write_sink(streams.out, text, std::strlen(text), failed);
    if (failed) {
        const int error = errno;
        say(streams, "tickdate-lines: cannot write standard output: ", error_text(error), "\n");
        return status_trouble;
    }
    return status_converted;
}

// Blocks of results and messages, the lines they are converted from, and
// the place of those lines in the run. Each has cache lines of its own, so
// that the counters of two threads never share one.
struct alignas(64) Worker {
    Lines lines;
    Block out;
    Block messages;
    Block shown;  // messages as they are written
    std::unique_ptr<char[]> out_bytes;
    std::unique_ptr<char[]> message_bytes;
    std::unique_ptr<char[]> shown_bytes;
    std::uint64_t sequence;       // of the block of lines
    std::uint64_t number_offset;  // added to the numbers of the messages
    int read_error;               // of the block's range of the file, or 0
    bool writing;                 // this block's turn to write has come
};

// A buffer of input and, once it is handed to a thread, the complete lines
// [begin, end) in it, the `sequence`th block of the run. A block of a file
// may come as the range of `range_size` bytes from `range_offset` on,
// ending at a line end, that the thread reads into the buffer itself.
struct Chunk {
    std::unique_ptr<char[]> bytes;
    char* begin;
    char* end;
    std::uint64_t sequence;
    int range_fd;
    std::uint64_t range_offset;
    std::size_t range_size;
};

// What the reading thread and the converting threads share, under `mutex`.
// Blocks of lines go out in their order. A thread takes a worker's blocks,
// then a block of lines, converts them, numbering them from 1, and gives
// the buffer back at once. Its results are written in their turn by
// whichever thread is writing then, the numbers of the messages moved on by
// the lines written before, so that no thread waits for another unless its
// results outgrow their blocks.
struct Pipeline {
    std::mutex mutex;
    std::condition_variable work_ready;   // blocks of lines and free blocks
    std::condition_variable spare_ready;  // buffers
    std::condition_variable progress;     // results written
    std::vector<Chunk*> spare;            // buffers free for reading
    std::deque<Chunk*> waiting;           // blocks of lines not yet taken
    std::vector<Worker*> idle;            // results written, blocks free
    std::vector<Worker*> converted;       // results waiting for their turn
    std::uint64_t handed_out = 0;
    std::uint64_t written = 0;      // blocks whose results are written
    std::uint64_t next_number = 1;  // of the first line not yet written
    std::uint64_t failed_lines = 0;
    bool writing = false;  // a thread is writing results
    bool closing = false;
};

struct Run {
    Streams& streams;
    Filter filter;
    unsigned jobs;
    Worker own;  // this thread's blocks
    std::vector<std::unique_ptr<Worker>> workers;
    std::vector<std::unique_ptr<Chunk>> chunks;
    std::vector<std::thread> threads;
    Pipeline pipeline;
    std::atomic<bool> output_failed;
    std::atomic<bool> input_failed;  // a thread could not read its range
    bool trouble;
};

// Writes a worker's results, then its messages; false once standard output
// has failed, which ends the run. A block whose range could not be read
// ends its input where it stands, as a failed read does: its failure is
// reported in its turn, and nothing after it is written. One thread writes
// at a time.
bool flush(Run& run, Worker& worker) {
    if (worker.read_error != 0 && !run.output_failed.load()) {
        say(run.streams, "tickdate-lines: ", run.filter.file_name, ": ",
            error_text(worker.read_error), "\n");
        run.input_failed.store(true);
    }
    worker.read_error = 0;
    if (run.output_failed.load() || run.input_failed.load()) {
        worker.out.used = 0;
        worker.messages.used = 0;
        return !run.output_failed.load();
    }
    bool failed = false;
    write_sink(run.streams.out, worker.out.bytes, worker.out.used, failed);
    worker.out.used = 0;
    if (failed) {
        const int error = errno;
        say(run.streams, "tickdate-lines: cannot write standard output: ", error_text(error), "\n");
        run.output_failed.store(true);
        return false;
    }
    const char* stored = worker.messages.bytes;
    const char* const stored_end = stored + worker.messages.used;
    while (stored < stored_end) {
        show_messages(run.filter, worker.number_offset, stored, stored_end, worker.shown);
        bool ignored = false;
        write_sink(run.streams.err, worker.shown.bytes, worker.shown.used, ignored);
        worker.shown.used = 0;
    }
    worker.messages.used = 0;
    return true;
}

// The lines [begin, end) converted and written on this thread, while no
// other thread converts or writes.
bool convert_here(Run& run, char* begin, char* end) {
    Pipeline& pipeline = run.pipeline;
    Worker& own = run.own;
    own.lines = {begin, end, pipeline.next_number, 0};
    bool written = true;
    while (written) {
        convert_lines(run.filter, own.lines, own.out, own.messages);
        written = flush(run, own);
        if (own.lines.cursor == own.lines.end) {
            break;
        }
    }
    std::lock_guard<std::mutex> lock(pipeline.mutex);
    pipeline.next_number = own.lines.number;
    pipeline.failed_lines += own.lines.failed;
    return written;
}

// Converts the worker's lines to their end; results that outgrow its
// blocks are written as they fill, once the block's turn has come.
void convert_to_end(Run& run, Worker& worker) {
    Pipeline& pipeline = run.pipeline;
    while (true) {
        convert_lines(run.filter, worker.lines, worker.out, worker.messages);
        if (worker.lines.cursor == worker.lines.end) {
            return;
        }
        if (!worker.writing) {
            std::unique_lock<std::mutex> lock(pipeline.mutex);
            while (pipeline.written != worker.sequence || pipeline.writing) {
                pipeline.progress.wait(lock);
            }
            pipeline.writing = true;
            worker.writing = true;
            worker.number_offset = pipeline.next_number - 1;
        }
        if (!flush(run, worker) || run.input_failed.load()) {
            worker.lines.cursor = worker.lines.end;
        }
    }
}

// The converted results of the next block to write, or null.
Worker* next_to_write(Pipeline& pipeline) {
    for (std::size_t k = 0; k < pipeline.converted.size(); ++k) {
        Worker* const worker = pipeline.converted[k];
        if (worker->sequence == pipeline.written) {
            pipeline.converted[k] = pipeline.converted.back();
            pipeline.converted.pop_back();
            return worker;
        }
    }
    return nullptr;
}

// Puts converted results among those waiting for their turn, and unless
// another thread is writing, writes those whose turn has come, in order.
void write_in_turn(Run& run, Worker& converted) {
    Pipeline& pipeline = run.pipeline;
    std::unique_lock<std::mutex> lock(pipeline.mutex);
    pipeline.converted.push_back(&converted);
    if (!converted.writing) {
        if (pipeline.writing) {
            return;
        }
        pipeline.writing = true;
    }
    while (Worker* const worker = next_to_write(pipeline)) {
        if (!worker->writing) {
            worker->number_offset = pipeline.next_number - 1;
        }
        lock.unlock();
        flush(run, *worker);
        lock.lock();
        pipeline.next_number += worker->lines.number - 1;
        pipeline.failed_lines += worker->lines.failed;
        worker->writing = false;
        ++pipeline.written;
        pipeline.idle.push_back(worker);
        pipeline.work_ready.notify_one();
        pipeline.progress.notify_all();
    }
    pipeline.writing = false;
    pipeline.progress.notify_all();
}

// Free blocks and a block of lines for a worker thread; false once the run
// closes.
bool take_work(Pipeline& pipeline, Worker*& worker, Chunk*& chunk) {
    std::unique_lock<std::mutex> lock(pipeline.mutex);
    while (pipeline.idle.empty() || (pipeline.waiting.empty() && !pipeline.closing)) {
        pipeline.work_ready.wait(lock);
    }
    if (pipeline.waiting.empty()) {
        return false;
    }
    worker = pipeline.idle.back();
    pipeline.idle.pop_back();
    chunk = pipeline.waiting.front();
    pipeline.waiting.pop_front();
    worker->sequence = chunk->sequence;
    return true;
}

// Reads a chunk's range of the file into its buffer. A file that has
// changed meanwhile gives what it holds now, its lines still each ending
// with LF; a failure gives no lines and is kept for the block's turn.
void read_range(Chunk& chunk, Worker& worker) {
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
    if (got > 0 && bytes[got - 1] != '\n') {
        bytes[got++] = '\n';
    }
    chunk.begin = bytes;
    chunk.end = bytes + got;
    chunk.range_size = 0;
}

// A worker thread: blocks of lines as they come, until the run closes.
void work(Run* run) {
    Pipeline& pipeline = run->pipeline;
    Worker* worker = nullptr;
    Chunk* chunk = nullptr;
    while (take_work(pipeline, worker, chunk)) {
        if (chunk->range_size > 0) {
            read_range(*chunk, *worker);
        }
        worker->lines = {chunk->begin, chunk->end, 1, 0};
        convert_to_end(*run, *worker);
        {
            std::lock_guard<std::mutex> lock(pipeline.mutex);
            pipeline.spare.push_back(chunk);
            pipeline.spare_ready.notify_one();
        }
        write_in_turn(*run, *worker);
    }
}

// Hands the complete lines [begin, end) of `chunk` to the worker threads,
// started at the first block.
void hand_out(Run& run, Chunk* chunk, char* begin, char* end) {
    if (run.threads.empty()) {
        for (unsigned k = 0; k < run.jobs; ++k) {
            run.threads.emplace_back(work, &run);
        }
    }
    Pipeline& pipeline = run.pipeline;
    std::lock_guard<std::mutex> lock(pipeline.mutex);
    chunk->begin = begin;
    chunk->end = end;
    chunk->sequence = pipeline.handed_out++;
    pipeline.waiting.push_back(chunk);
    pipeline.work_ready.notify_one();
}

// Waits until the results of every block handed out have been written.
void drain(Run& run) {
    Pipeline& pipeline = run.pipeline;
    std::unique_lock<std::mutex> lock(pipeline.mutex);
    while (pipeline.written != pipeline.handed_out) {
        pipeline.progress.wait(lock);
    }
}

// Whether the results of every block handed out have been written.
bool idle(Run& run) {
    std::lock_guard<std::mutex> lock(run.pipeline.mutex);
    return run.pipeline.written == run.pipeline.handed_out;
}

// A spare buffer, once a thread has given one back.
Chunk* spare_chunk(Run& run) {
    Pipeline& pipeline = run.pipeline;
    std::unique_lock<std::mutex> lock(pipeline.mutex);
    while (pipeline.spare.empty()) {
        pipeline.spare_ready.wait(lock);
    }
    Chunk* chunk = pipeline.spare.back();
    pipeline.spare.pop_back();
    return chunk;
}

// Ends the worker threads.
void close_pipeline(Run& run) {
    {
        std::lock_guard<std::mutex> lock(run.pipeline.mutex);
        run.pipeline.closing = true;
        run.pipeline.work_ready.notify_all();
    }
    for (std::thread& thread : run.threads) {
        thread.join();
    }
    run.threads.clear();
}

// The last position of '\n' in [begin, end), or null.
char* last_line_end(const char* begin, char* end) {
    while (end > begin) {
        --end;
        if (*end == '\n') {
            return end;
        }
    }
    return nullptr;
}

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

// Where the reading of one input stands.
struct Reading {
    Source source;
    const char* name;
    Chunk* chunk;  // the buffer being filled
    // A regular file, whose reads never wait: its lines need not be written
    // before the next read, on hosts where input_ready() cannot tell too,
    // and no poll() comes before each read (10^7 values with 8 jobs, median
    // of 11 runs on a busy machine: 89 ms down to 86 ms).
    bool file;
    std::size_t pending = 0;  // bytes of an unfinished line at the buffer's start
    bool skipping = false;    // in a line too long to keep, already reported
    bool at_end = false;
    bool failed = false;       // a read failed: the unfinished line is cut short
    bool ranges = false;       // blocks of the file can be handed out as ranges
    std::uint64_t offset = 0;  // of the file, just after the buffer's data
    bool seek_needed = false;  // ranges have been handed out since the last read
};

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

// Hands the next block of a file to the threads as the range of the file
// up to its last line end, which the thread reads itself, so that the
// threads share the copying too; this thread reads only the block's tail.
// The unfinished line at the buffer's start is read again in the range.
// False, nothing handed out, where the block is read here instead: with
// one job, in or after a long line, and near the file's end.
bool hand_out_range(Run& run, Reading& reading) {
    if (!reading.ranges || run.workers.empty() || reading.skipping) {
        return false;
    }
    const std::uint64_t start = reading.offset - reading.pending;
    const std::uint64_t tail_start = start + (read_size - block_tail_size);
    char tail[block_tail_size];
    if (read_input_at(reading.source.fd, tail, block_tail_size, tail_start) !=
        static_cast<long>(block_tail_size)) {
        return false;
    }
    const char* const last = last_line_end(tail, tail + block_tail_size);
    if (last == nullptr) {
        return false;
    }
    const std::uint64_t end = tail_start + static_cast<std::uint64_t>(last - tail) + 1;
    Chunk* const next = spare_chunk(run);
    Chunk* const chunk = reading.chunk;
    chunk->range_fd = reading.source.fd;
    chunk->range_offset = start;
    chunk->range_size = static_cast<std::size_t>(end - start);
    hand_out(run, chunk, chunk->bytes.get(), chunk->bytes.get());
    reading.chunk = next;
    reading.offset = end;
    reading.pending = 0;
    reading.seek_needed = true;
    return true;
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

// Converts the complete lines of the `filled` bytes of the buffer and keeps
// the rest for the next read; false once standard output has failed.
bool convert_buffer(Run& run, Reading& reading, std::size_t filled) {
    char* buffer = reading.chunk->bytes.get();
    char* const data_end = buffer + filled;
    char* start = buffer;
    if (reading.skipping) {
        char* line_end = static_cast<char*>(std::memchr(buffer, '\n', filled));
        if (line_end == nullptr) {
            reading.pending = 0;
            return true;
        }
        reading.skipping = false;
        start = line_end + 1;
    }
    char* const last = last_line_end(start, data_end);
    auto rest = static_cast<std::size_t>(data_end - start);
    if (last != nullptr) {
        rest = static_cast<std::size_t>(data_end - (last + 1));
        if (!convert_complete_lines(run, reading, start, last + 1, rest)) {
            return false;
        }
    } else {
        std::memmove(buffer, start, rest);
    }
    reading.pending = rest;
    // A CR may still stand before the line end that has not come.
    if (reading.pending > max_line_length + 1) {
        drain(run);
        buffer = reading.chunk->bytes.get();
        report_long_line(buffer, reading.pending, run.pipeline.next_number, run.own.out,
                         run.own.messages);
        ++run.pipeline.failed_lines;
        ++run.pipeline.next_number;
        reading.pending = 0;
        reading.skipping = true;
        return flush(run, run.own);
    }
    return true;
}

// Reads and converts one input to its end; false once standard output has
// failed.
bool convert_input(Run& run, Source source, const char* name) {
    // The threads are idle between inputs: the name and the numbers change.
    drain(run);
    run.filter.file_name = name;
    run.pipeline.next_number = 1;
    Reading reading{source, name, spare_chunk(run), source.fd >= 0 && input_is_file(source.fd)};
    // Blocks are handed out as ranges of a file from where its reads stand.
    reading.ranges = reading.file && input_position(source.fd, reading.offset);
    bool written = true;
    while (written && !reading.at_end && !run.input_failed.load()) {
        if (hand_out_range(run, reading)) {
            written = !run.output_failed.load();
            continue;
        }
        const std::size_t filled = fill_buffer(run, reading);
        written = filled == reading.pending || convert_buffer(run, reading, filled);
    }
    drain(run);
    const bool input_failed = run.input_failed.exchange(false);
    run.trouble = run.trouble || input_failed;
    if (written && !input_failed && !reading.failed && !reading.skipping && reading.pending > 0) {
        if (!convert_line(run.filter, reading.chunk->bytes.get(), reading.pending,
                          run.pipeline.next_number, run.own.out, run.own.messages)) {
            ++run.pipeline.failed_lines;
        }
        written = flush(run, run.own);
    }
    std::lock_guard<std::mutex> lock(run.pipeline.mutex);
    run.pipeline.spare.push_back(reading.chunk);
    return written && !run.output_failed.load();
}

// A decimal number of 1 to 4294967295; false for anything else.
bool read_count(const char* text, std::uint32_t& count) {
    const char* end = text + std::strlen(text);
    const std::from_chars_result read = std::from_chars(text, end, count);
    return read.ec == std::errc{} && read.ptr == end && count > 0 && *text != '+';
}

enum class LongOption { None, Help, Version, Strict, Lenient, Name, Field, Delimiter, Jobs, Tz };

struct LongName {
    const char* name;
    LongOption option;
    bool takes_value;
};

constexpr LongName long_names[] = {
    {"help", LongOption::Help, false},     {"version", LongOption::Version, false},
    {"strict", LongOption::Strict, false}, {"name", LongOption::Name, false},
    {"field", LongOption::Field, true},    {"delimiter", LongOption::Delimiter, true},
    {"jobs", LongOption::Jobs, true},      {"lenient", LongOption::Lenient, false},
    {"tz", LongOption::Tz, true},
};

// The long option that `text` (after "--", up to any "=") names in full or
// by an unambiguous beginning; the options begin with different letters.
const LongName* find_long_option(const char* text, std::size_t length) {
    if (length == 0) {
        return nullptr;
    }
    for (const LongName& entry : long_names) {
        if (std::strncmp(entry.name, text, length) == 0 && std::strlen(entry.name) >= length) {
            return &entry;
        }
    }
    return nullptr;
}

// What the options asked for.
struct Parsed {
    Options options;
    std::vector<const char*> files;
    const char* tz;  // --tz's rule, or null: the environment's
    bool delimiter;  // -d was given
    int status;      // -1: go on and convert
};

// Sets `option` from its value; a status of 2 on a bad one.
int set_value(Streams& streams, Parsed& parsed, char option, const char* value) {
    Options& options = parsed.options;
    std::uint32_t count = 0;
    switch (option) {
        case 'z':
            parsed.tz = value;
            break;
        case 'f':
            if (!read_count(value, count)) {
                return usage_error(streams, "invalid field number: '", value, "'");
            }
            options.field = count;
            break;
        case 'd':
            if (std::strlen(value) != 1) {
                return usage_error(streams, "the delimiter must be a single byte: '", value, "'");
            }
            options.delimiter = static_cast<unsigned char>(value[0]);
            parsed.delimiter = true;
            break;
        default:
            if (!read_count(value, count)) {
                return usage_error(streams, "invalid number of jobs: '", value, "'");
            }
            options.jobs = count;
            break;
    }
    return -1;
}

// A flag option: help and version end the run with their text; the others
// are set.
int set_flag(Streams& streams, Options& options, LongOption option) {
    switch (option) {
        case LongOption::Help:
            return show(streams, help_text);
        case LongOption::Version:
            return show(streams, version_text);
        case LongOption::Strict:
            options.lenient = false;
            break;
        case LongOption::Lenient:
            options.lenient = true;
            break;
        default:
            options.name = true;
            break;
    }
    return -1;
}

// The long option at argv[at], with its value "=VALUE" or the next
// argument; a status when the run ends here, otherwise -1.
int read_long_option(int argc, const char* const* argv, int& at, Streams& streams, Parsed& parsed) {
    const char* argument = argv[at];
    const char* name = argument + 2;
    const char* equals = std::strchr(name, '=');
    const std::size_t length =
        equals == nullptr ? std::strlen(name) : static_cast<std::size_t>(equals - name);
    const LongName* entry = find_long_option(name, length);
    if (entry == nullptr) {
        return usage_error(streams, "unrecognized option '", argument, "'");
    }
    if (!entry->takes_value) {
        if (equals != nullptr) {
            return usage_error(streams, "option '--", entry->name, "' doesn't allow an argument");
        }
        return set_flag(streams, parsed.options, entry->option);
    }
    const char* value = equals != nullptr ? equals + 1 : nullptr;
    if (value == nullptr) {
        if (at + 1 == argc) {
            return usage_error(streams, "option '--", entry->name, "' requires an argument");
        }
        value = argv[++at];
    }
    const char letter = entry->option == LongOption::Field       ? 'f'
                        : entry->option == LongOption::Delimiter ? 'd'
                        : entry->option == LongOption::Tz        ? 'z'
                                                                 : 'j';
    return set_value(streams, parsed, letter, value);
}

// Short options at argv[at], bundled or not; a value follows its letter or
// is the next argument. A status when the run ends here, otherwise -1.
int read_short_options(int argc, const char* const* argv, int& at, Streams& streams,
                       Parsed& parsed) {
    // Every short option ends the bundle: -h ends the run, and the rest of
    // the word is the value of -f, -d or -j.
    const char letter = argv[at][1];
    const char shown[2] = {letter, '\0'};
    if (letter == 'h') {
        return show(streams, help_text);
    }
    if (letter != 'f' && letter != 'd' && letter != 'j') {
        return usage_error(streams, "invalid option -- '", shown, "'");
    }
    const char* value = argv[at] + 2;
    if (*value == '\0') {
        if (at + 1 == argc) {
            return usage_error(streams, "option requires an argument -- '", shown, "'");
        }
        value = argv[++at];
    }
    return set_value(streams, parsed, letter, value);
}

Parsed parse_options(int argc, const char* const* argv, Streams& streams) {
    Parsed parsed{{}, {}, nullptr, false, -1};
    bool options_done = false;
    for (int at = 1; at < argc && parsed.status < 0; ++at) {
        const char* argument = argv[at];
        if (options_done || argument[0] != '-' || argument[1] == '\0') {
            parsed.files.push_back(argument);
        } else if (std::strcmp(argument, "--") == 0) {
            options_done = true;
        } else if (argument[1] == '-') {
            parsed.status = read_long_option(argc, argv, at, streams, parsed);
        } else {
            parsed.status = read_short_options(argc, argv, at, streams, parsed);
        }
    }
    // A delimiter without a field would be passed over, and the whole line
    // read as one item.
    if (parsed.status < 0 && parsed.delimiter && parsed.options.field == 0) {
        parsed.status = usage_error(streams, "a delimiter needs a field: give -f N with -d");
    }
    if (parsed.files.empty()) {
        parsed.files.push_back("-");
    }
    return parsed;
}

}  // namespace

namespace {

// A worker's blocks: the results of a block of lines are rarely more than
// twice as long as their lines; what does not fit waits for the block's
// turn to write.
void set_up_worker(Worker& worker, const Filter& filter, std::size_t longest_name) {
    const std::size_t out_capacity =
        std::max(output_block_size, 2 * read_size) + output_room(filter);
    const std::size_t message_capacity = message_block_size + message_room(filter) + longest_name;
    // Messages are shown in pieces, each of at least one message.
    const std::size_t shown_capacity = message_block_size + message_room(filter) + longest_name;
    worker.out_bytes = std::unique_ptr<char[]>(new char[out_capacity]);
    worker.message_bytes = std::unique_ptr<char[]>(new char[message_capacity]);
    worker.shown_bytes = std::unique_ptr<char[]>(new char[shown_capacity]);
    worker.out = {worker.out_bytes.get(), 0, out_capacity};
    worker.messages = {worker.message_bytes.get(), 0, message_capacity};
    worker.shown = {worker.shown_bytes.get(), 0, shown_capacity};
}

// This thread's blocks, and with more than one job blocks of results for
// twice as many blocks of lines as there are threads, and buffers enough
// for each thread to hold one block of lines while this thread reads the
// next two.
void set_up_run(Run& run, const std::vector<const char*>& files) {
    std::size_t longest_name = 1;
    for (const char* name : files) {
        longest_name = std::max(longest_name, std::strlen(name));
    }
    set_up_worker(run.own, run.filter, longest_name);
    const std::size_t threads = run.jobs > 1 ? run.jobs : 0;
    for (std::size_t k = 0; k < 2 * threads; ++k) {
        run.workers.push_back(std::make_unique<Worker>());
        set_up_worker(*run.workers.back(), run.filter, longest_name);
        run.pipeline.idle.push_back(run.workers.back().get());
    }
    for (std::size_t k = 0; k < threads + 2; ++k) {
        run.chunks.push_back(std::make_unique<Chunk>());
        Chunk& chunk = *run.chunks.back();
        chunk.bytes = std::unique_ptr<char[]>(new char[read_size + max_line_length + 2]);
        run.pipeline.spare.push_back(&chunk);
    }
}

// Converts each file in turn, a file that cannot be opened reported and
// passed over; false once standard output has failed.
bool convert_files(Run& run, const std::vector<const char*>& files) {
    for (const char* name : files) {
        if (std::strcmp(name, "-") == 0) {
            if (!convert_input(run, run.streams.input, name)) {
                return false;
            }
            continue;
        }
        const int fd = open_input(name);
        if (fd < 0) {
            const int error = errno;
            drain(run);
            say(run.streams, "tickdate-lines: ", name, ": ", error_text(error), "\n");
            run.trouble = true;
            continue;
        }
        const bool converted = convert_input(run, {fd, nullptr, 0, 0}, name);
        close_input(fd);
        if (!converted) {
            return false;
        }
    }
    return true;
}

// One line on standard error when the rule's text looks written for another
// program, whose syntax tickdate reads differently: the run goes on under
// the rule as read, as tickdate would, but not in silence. The first mark
// found is named with what was probably meant; tickdate-rule shows them all.
void warn_of_foreign_rule(Streams& streams, const char* tz, const char* source) {
    const TzCheck check = check_tz_value(tz);
    if (check.count == 0) {
        return;
    }
    const std::vector<ForeignWarning> warnings = foreign_warnings(tz, check);
    std::string line =
        std::string("tickdate-lines: warning: ") + source + ": " + warnings.front().message;
    if (!warnings.front().suggestion.empty()) {
        line += " (probably meant: " + warnings.front().suggestion + ")";
    }
    if (warnings.size() > 1) {
        line += "; tickdate-rule shows " + std::to_string(warnings.size() - 1) + " more";
    }
    line += "\n";
    say(streams, line.c_str());
}

}  // namespace

int run_lines(int argc, const char* const* argv, Streams& streams) {
    Parsed parsed = parse_options(argc, argv, streams);
    if (parsed.status >= 0) {
        return parsed.status;
    }
    // The rule of the run, read once before the first line.
    const char* const tz = parsed.tz != nullptr ? parsed.tz : find_tz_value(process_environment());
    if (tz != nullptr) {
        warn_of_foreign_rule(streams, tz, parsed.tz != nullptr ? "--tz" : "TZ");
    }
    const Zone zone = zone_from_tz(tz);
    const unsigned jobs =
        std::min(parsed.options.jobs != 0 ? parsed.options.jobs : available_cores(), max_jobs);
    // The tables serve every thread, which only read them. callgrind: 83
    // fewer instructions a value line and 119 a date-and-time line, for
    // some 160000 more at start-up.
    const auto value_tables = std::make_unique<BatchTables>();
    const auto reading_tables = std::make_unique<BatchTables>();
    fill_batch_tables(zone, false, PieceTable::threshold, *value_tables);
    fill_batch_tables(zone, true, PieceTable::threshold, *reading_tables);
    Run run{streams,
            {&zone, value_tables.get(), reading_tables.get(), parsed.options, parsed.files.front()},
            jobs,
            {},
            {},
            {},
            {},
            {},
            false,
            false,
            false};
    set_up_run(run, parsed.files);
    const bool written = convert_files(run, parsed.files);
    close_pipeline(run);
    if (!written || run.trouble) {
        return status_trouble;
    }
    return run.pipeline.failed_lines > 0 ? status_bad_lines : status_converted;
}

}  // namespace tickdate::lines
