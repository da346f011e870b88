#include "run_lines.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "line_filter.h"
#include "lines_io.h"
#include "tickdate/timemodel.h"
#include "tickdate/timemodel_internal.h"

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
    "time (hh:mm:ss) separated by blanks. A line that cannot be converted gives an\n"
    "empty output line and a message on standard error.\n"
    "\n"
    "  -f, --field=N        convert field N of each line and pass the rest through\n"
    "  -d, --delimiter=C    fields are separated by the byte C (default: tab)\n"
    "      --name           append the zone name to each local time\n"
    "      --strict         reject text after a value, fields out of their range,\n"
    "                         and hexadecimal digits without 0x\n"
    "      --jobs=N         convert with N threads (default: the cores available,\n"
    "                         at most 8)\n"
    "  -h, --help           display this help and exit\n"
    "      --version        output version information and exit\n"
    "\n"
    "Exit status is 0 when every line was converted, 1 when a line could not be,\n"
    "and 2 for a usage error, a file that cannot be read, or output that cannot be\n"
    "written.\n";

constexpr char version_text[] = "tickdate-lines " TICKDATE_VERSION_STRING
                                "\n"
                                "Copyright (c) 2026 the tickdate developers\n"
                                "All rights reserved.\n";

constexpr char try_help[] = "Try 'tickdate-lines --help' for more information.\n";

// Each read asks for this much; a block of lines this large is worth
// handing to threads, in parts of at least min_part_size bytes.
constexpr std::size_t read_size = std::size_t{1} << 22;
constexpr std::size_t parallel_threshold = std::size_t{1} << 18;
constexpr std::size_t min_part_size = std::size_t{1} << 16;
// A read asks for at least this much, or waits until the block is converted.
constexpr std::size_t min_read_room = std::size_t{1} << 16;
// Results collect in blocks of about this size before they are written.
constexpr std::size_t output_block_size = std::size_t{1} << 20;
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

// One thread's blocks and the lines it converts.
struct Worker {
    const Filter* filter;
    Lines lines;
    Block out;
    Block messages;
    std::unique_ptr<char[]> out_bytes;
    std::unique_ptr<char[]> message_bytes;
};

void convert_part(Worker* worker) {
    convert_lines(*worker->filter, worker->lines, worker->out, worker->messages);
}

struct Run {
    Streams& streams;
    Filter filter;
    unsigned jobs;
    std::vector<Worker> workers;
    std::unique_ptr<char[]> buffer;
    std::size_t buffer_size;
    std::uint64_t failed_lines;
    bool trouble;
    bool output_failed;
};

// Writes a worker's results, then its messages; false once standard output
// has failed, which ends the run.
bool flush(Run& run, Worker& worker) {
    bool failed = false;
    write_sink(run.streams.out, worker.out.bytes, worker.out.used, failed);
    worker.out.used = 0;
    if (failed) {
        const int error = errno;
        say(run.streams, "tickdate-lines: cannot write standard output: ", error_text(error), "\n");
        run.output_failed = true;
        return false;
    }
    bool ignored = false;
    write_sink(run.streams.err, worker.messages.bytes, worker.messages.used, ignored);
    worker.messages.used = 0;
    return true;
}

// Converts worker's lines to their end on this thread, writing as its
// blocks fill.
bool finish(Run& run, Worker& worker) {
    while (true) {
        convert_lines(run.filter, worker.lines, worker.out, worker.messages);
        if (!flush(run, worker)) {
            return false;
        }
        if (worker.lines.cursor == worker.lines.end) {
            run.failed_lines += worker.lines.failed;
            worker.lines.failed = 0;
            return true;
        }
    }
}

// Splits the complete lines [begin, end), the first of them line `number`,
// into `parts` parts of about equal size, each ending at a line end, one a
// worker; returns how many workers have a part, and the number of the line
// after them in `number`.
std::size_t split_into_parts(Run& run, char* begin, char* end, std::size_t parts,
                             std::uint64_t& number) {
    const auto size = static_cast<std::size_t>(end - begin);
    char* part_begin = begin;
    std::size_t used = 0;
    for (std::size_t k = 0; k < parts && part_begin < end; ++k) {
        char* part_end = end;
        if (k + 1 < parts) {
            char* target = std::max(begin + size * (k + 1) / parts, part_begin);
            part_end = static_cast<char*>(
                std::memchr(target, '\n', static_cast<std::size_t>(end - target)));
            part_end = part_end == nullptr ? end : part_end + 1;
        }
        run.workers[k].lines = {part_begin, part_end, number, 0};
        number += static_cast<std::uint64_t>(std::count(part_begin, part_end, '\n'));
        part_begin = part_end;
        used = k + 1;
    }
    return used;
}

// Converts and writes the complete lines [begin, end), the first of them
// line `number`; returns the number of the line after them, or 0 once
// standard output has failed.
std::uint64_t convert_block(Run& run, char* begin, char* end, std::uint64_t number) {
    const auto size = static_cast<std::size_t>(end - begin);
    const std::size_t parts =
        size < parallel_threshold ? 1 : std::min<std::size_t>(run.jobs, size / min_part_size);
    if (parts <= 1) {
        Worker& worker = run.workers[0];
        worker.lines = {begin, end, number, 0};
        return finish(run, worker) ? worker.lines.number : 0;
    }
    const std::size_t used = split_into_parts(run, begin, end, parts, number);
    // This thread converts the first part itself.
    std::vector<std::thread> threads;
    threads.reserve(used - 1);
    for (std::size_t k = 1; k < used; ++k) {
        threads.emplace_back(convert_part, &run.workers[k]);
    }
    convert_part(run.workers.data());
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t k = 0; k < used; ++k) {
        if (!flush(run, run.workers[k]) || !finish(run, run.workers[k])) {
            return 0;
        }
    }
    return number;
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
    std::size_t pending = 0;  // bytes of an unfinished line at the buffer's start
    bool skipping = false;    // in a line too long to keep, already reported
    std::uint64_t number = 1;
    bool at_end = false;
};

// One read, and more as long as they would not wait, so that a busy pipe
// fills a block as a file does while the lines of a slow one are converted
// as they come; returns how many bytes the buffer holds.
std::size_t fill_buffer(Run& run, Reading& reading, std::size_t capacity) {
    char* const buffer = run.buffer.get();
    std::size_t filled = reading.pending;
    do {
        const long got = read_source(reading.source, buffer + filled, capacity - filled);
        if (got < 0) {
            const int error = errno;
            say(run.streams, "tickdate-lines: ", reading.name, ": ", error_text(error), "\n");
            run.trouble = true;
            reading.at_end = true;
            break;
        }
        if (got == 0) {
            reading.at_end = true;
            break;
        }
        filled += static_cast<std::size_t>(got);
    } while (capacity - filled >= min_read_room && source_ready(reading.source));
    return filled;
}

// Converts the complete lines of the `filled` bytes of the buffer and keeps
// the rest for the next read; false once standard output has failed.
bool convert_buffer(Run& run, Reading& reading, std::size_t filled) {
    char* const buffer = run.buffer.get();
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
    if (last != nullptr) {
        reading.number = convert_block(run, start, last + 1, reading.number);
        if (reading.number == 0) {
            return false;
        }
        start = last + 1;
    }
    reading.pending = static_cast<std::size_t>(data_end - start);
    std::memmove(buffer, start, reading.pending);
    // A CR may still stand before the line end that has not come.
    if (reading.pending > max_line_length + 1) {
        Worker& first = run.workers[0];
        report_long_line(run.filter, buffer, reading.pending, reading.number, first.out,
                         first.messages);
        ++run.failed_lines;
        ++reading.number;
        reading.pending = 0;
        reading.skipping = true;
        return flush(run, first);
    }
    return true;
}

// Reads and converts one input to its end; false once standard output has
// failed.
bool convert_input(Run& run, Source source, const char* name) {
    run.filter.file_name = name;
    // One byte stays free behind the data, for the end of a last line
    // without a line end.
    const std::size_t capacity = run.buffer_size - 1;
    Reading reading{source, name};
    while (!reading.at_end) {
        const std::size_t filled = fill_buffer(run, reading, capacity);
        if (filled != reading.pending && !convert_buffer(run, reading, filled)) {
            return false;
        }
    }
    if (!reading.skipping && reading.pending > 0) {
        Worker& first = run.workers[0];
        if (!convert_line(run.filter, run.buffer.get(), reading.pending, reading.number, first.out,
                          first.messages)) {
            ++run.failed_lines;
        }
        return flush(run, first);
    }
    return true;
}

// A decimal number of 1 to 4294967295; false for anything else.
bool read_count(const char* text, std::uint32_t& count) {
    const char* end = text + std::strlen(text);
    const std::from_chars_result read = std::from_chars(text, end, count);
    return read.ec == std::errc{} && read.ptr == end && count > 0 && *text != '+';
}

enum class LongOption { None, Help, Version, Strict, Name, Field, Delimiter, Jobs };

struct LongName {
    const char* name;
    LongOption option;
    bool takes_value;
};

constexpr LongName long_names[] = {
    {"help", LongOption::Help, false},     {"version", LongOption::Version, false},
    {"strict", LongOption::Strict, false}, {"name", LongOption::Name, false},
    {"field", LongOption::Field, true},    {"delimiter", LongOption::Delimiter, true},
    {"jobs", LongOption::Jobs, true},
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
    int status;  // -1: go on and convert
};

// Sets `option` from its value; a status of 2 on a bad one.
int set_value(Streams& streams, Options& options, char option, const char* value) {
    std::uint32_t count = 0;
    switch (option) {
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
            options.strict = true;
            break;
        default:
            options.name = true;
            break;
    }
    return -1;
}

// The long option at argv[at], with its value "=VALUE" or the next
// argument; a status when the run ends here, otherwise -1.
int read_long_option(int argc, const char* const* argv, int& at, Streams& streams,
                     Options& options) {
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
        return set_flag(streams, options, entry->option);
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
                                                                 : 'j';
    return set_value(streams, options, letter, value);
}

// Short options at argv[at], bundled or not; a value follows its letter or
// is the next argument. A status when the run ends here, otherwise -1.
int read_short_options(int argc, const char* const* argv, int& at, Streams& streams,
                       Options& options) {
    // Every short option ends the bundle: -h ends the run, and the rest of
    // the word is the value of -f or -d.
    const char letter = argv[at][1];
    const char shown[2] = {letter, '\0'};
    if (letter == 'h') {
        return show(streams, help_text);
    }
    if (letter != 'f' && letter != 'd') {
        return usage_error(streams, "invalid option -- '", shown, "'");
    }
    const char* value = argv[at] + 2;
    if (*value == '\0') {
        if (at + 1 == argc) {
            return usage_error(streams, "option requires an argument -- '", shown, "'");
        }
        value = argv[++at];
    }
    return set_value(streams, options, letter, value);
}

Parsed parse_options(int argc, const char* const* argv, Streams& streams) {
    Parsed parsed{{}, {}, -1};
    bool options_done = false;
    for (int at = 1; at < argc && parsed.status < 0; ++at) {
        const char* argument = argv[at];
        if (options_done || argument[0] != '-' || argument[1] == '\0') {
            parsed.files.push_back(argument);
        } else if (std::strcmp(argument, "--") == 0) {
            options_done = true;
        } else if (argument[1] == '-') {
            parsed.status = read_long_option(argc, argv, at, streams, parsed.options);
        } else {
            parsed.status = read_short_options(argc, argv, at, streams, parsed.options);
        }
    }
    if (parsed.files.empty()) {
        parsed.files.push_back("-");
    }
    return parsed;
}

}  // namespace

namespace {

// Each worker's blocks: each thread's block holds the results of its part
// of a read, which are rarely more than twice as long as their lines; what
// does not fit is converted after the threads have ended.
void set_up_workers(Run& run, const std::vector<const char*>& files) {
    std::size_t longest_name = 1;
    for (const char* name : files) {
        longest_name = std::max(longest_name, std::strlen(name));
    }
    const std::size_t out_capacity =
        std::max(output_block_size, 2 * read_size / run.jobs) + output_room(run.filter);
    const std::size_t message_capacity =
        message_block_size + message_room(run.filter) + longest_name;
    run.workers.resize(run.jobs);
    for (Worker& worker : run.workers) {
        worker.filter = &run.filter;
        worker.out_bytes = std::unique_ptr<char[]>(new char[out_capacity]);
        worker.message_bytes = std::unique_ptr<char[]>(new char[message_capacity]);
        worker.out = {worker.out_bytes.get(), 0, out_capacity};
        worker.messages = {worker.message_bytes.get(), 0, message_capacity};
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

}  // namespace

int run_lines(int argc, const char* const* argv, Streams& streams) {
    Parsed parsed = parse_options(argc, argv, streams);
    if (parsed.status >= 0) {
        return parsed.status;
    }
    const Zone zone = zone_from_tz(find_tz_value(process_environment()));
    const unsigned jobs =
        std::min(parsed.options.jobs != 0 ? parsed.options.jobs : available_cores(), max_jobs);
    Run run{streams, {&zone, parsed.options, "-"}, jobs, {}, nullptr, 0, 0, false, false};
    run.buffer_size = read_size + max_line_length + 2;
    run.buffer = std::unique_ptr<char[]>(new char[run.buffer_size]);
    run.filter.file_name = parsed.files.front();
    set_up_workers(run, parsed.files);
    if (!convert_files(run, parsed.files)) {
        return status_trouble;
    }
    if (run.trouble) {
        return status_trouble;
    }
    return run.failed_lines > 0 ? status_bad_lines : status_converted;
}

}  // namespace tickdate::lines
