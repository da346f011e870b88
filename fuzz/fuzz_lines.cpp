// tickdate-lines' reader and conversion, in process, on any bytes: the
// first three bytes choose the options, the records (lines, CSV, TSV or
// NUL-terminated), the unit of time values and the format of local times,
// and how many bytes each read hands over, the rest is standard input.
// Every input line gives exactly one output line, and every input record
// one output record, framed by the same rule; messages are whole lines
// that never outnumber the records' two each, and the status says whether
// any record was reported.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "records.h"
#include "run_lines.h"

namespace {

enum class Mode : std::uint8_t { lines, csv, tsv, zero };

// The records of the `size` bytes at `data`, as the rule frames them.
std::uint64_t count_records(const char* data, std::size_t size,
                            const tickdate::RecordSyntax& syntax) {
    std::uint64_t count = 0;
    for (std::size_t at = 0;;) {
        const tickdate::RecordSpan span = tickdate::find_record_end(data, size, at, syntax, true);
        if (span.status == tickdate::RecordEnd::EndOfInput) {
            return count;
        }
        ++count;
        at = span.next;
    }
}

std::vector<std::string> record_arguments(Mode mode, std::uint8_t choice) {
    std::vector<std::string> arguments;
    if (mode == Mode::zero) {
        arguments.emplace_back("-z");
        if ((choice & 8u) == 0) {
            return arguments;
        }
    }
    arguments.emplace_back(mode == Mode::tsv ? "--tsv" : "--csv");
    arguments.emplace_back("-f");
    arguments.push_back(std::to_string(1 + (choice >> 4) % 4u));
    if ((choice & 4u) != 0) {
        arguments.emplace_back("--add");
    }
    if ((choice & 8u) == 0 || mode == Mode::zero) {
        arguments.emplace_back("--no-header");
    }
    return arguments;
}

tickdate::RecordSyntax syntax_of(Mode mode, std::uint8_t choice) {
    switch (mode) {
        case Mode::csv:
            return tickdate::csv_records;
        case Mode::tsv:
            return tickdate::tsv_records;
        case Mode::zero:
            return {',', '\0', (choice & 8u) != 0};
        case Mode::lines:
            break;
    }
    return {'\t', '\n', false};
}

// What the command wrote to `fd`, a file in memory.
std::string written(int fd) {
    std::string bytes(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
    const long read = pread(fd, bytes.data(), bytes.size(), 0);
    bytes.resize(read > 0 ? static_cast<std::size_t>(read) : 0);
    return bytes;
}

// The unit and the format that `choice` picks, every pair of them.
void add_unit_and_format(std::vector<std::string>& arguments, std::uint8_t choice) {
    static const char* const units[] = {"s", "ms", "us", "ns"};
    static const char* const formats[] = {"tickdate", "iso", "iso-local"};
    arguments.push_back(std::string("--unit=") + units[choice % 4u]);
    arguments.push_back(std::string("--format=") + formats[(choice >> 2) % 3u]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    const std::size_t max_read = 1 + data[1] % 64u;
    const auto mode = static_cast<Mode>(data[1] >> 6);
    const std::uint8_t unit_and_format = data[2];
    data += 3;
    size -= 3;

    std::vector<std::string> arguments = {"tickdate-lines"};
    // Both readings: in full, the default, and tickdate's own.
    if ((choice & 1u) != 0) {
        arguments.emplace_back("--lenient");
    }
    if ((choice & 2u) != 0) {
        arguments.emplace_back("--name");
    }
    if (mode != Mode::lines) {
        const std::vector<std::string> more = record_arguments(mode, choice);
        arguments.insert(arguments.end(), more.begin(), more.end());
    } else if ((choice & 4u) != 0) {
        arguments.emplace_back("-f");
        arguments.push_back(std::to_string(1 + (choice >> 4) % 4u));
        if ((choice & 8u) != 0) {
            arguments.emplace_back("--delimiter=,");
        }
    }
    add_unit_and_format(arguments, unit_and_format);
    arguments.emplace_back("--jobs=2");
    std::vector<const char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);

    // Records are counted in what was written; lines, by the sink.
    const int out_fd = mode == Mode::lines ? -1 : memfd_create("fuzz_lines_out", 0);
    tickdate::lines::Streams streams{
        {-1, reinterpret_cast<const char*>(data), size, max_read}, {out_fd, 0, 0}, {-1, 0, 0}};
    const int status =
        tickdate::lines::run_lines(static_cast<int>(arguments.size()), argv.data(), streams);

    const tickdate::RecordSyntax syntax = syntax_of(mode, choice);
    const std::uint64_t input_records =
        count_records(reinterpret_cast<const char*>(data), size, syntax);
    if (mode == Mode::lines) {
        fuzz::require(streams.out.line_ends == input_records, "one output line per input line");
    } else {
        const std::string out = written(out_fd);
        close(out_fd);
        fuzz::require(count_records(out.data(), out.size(), syntax) == input_records,
                      "one output record per input record");
    }
    const std::uint64_t most = mode == Mode::lines ? 1 : 2;
    fuzz::require(streams.err.line_ends <= most * input_records, "at most two messages a record");
    fuzz::require(streams.err.bytes == 0 || streams.err.line_ends > 0, "messages are lines");
    fuzz::require(status == (streams.err.line_ends > 0 ? 1 : 0), "the status tells bad records");
    return 0;
}
