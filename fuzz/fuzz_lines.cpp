// tickdate-lines' reader and conversion, in process, on any bytes: the
// first two bytes choose the options and how many bytes each read hands
// over, the rest is standard input. Every input line gives exactly one
// output line, messages are whole lines that never outnumber the input's,
// and the status says whether any line was reported.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "run_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const std::uint8_t choice = data[0];
    const std::size_t max_read = 1 + data[1] % 64u;
    data += 2;
    size -= 2;

    std::vector<std::string> arguments = {"tickdate-lines"};
    // Both readings: in full, the default, and tickdate's own.
    if ((choice & 1u) != 0) {
        arguments.emplace_back("--lenient");
    }
    if ((choice & 2u) != 0) {
        arguments.emplace_back("--name");
    }
    if ((choice & 4u) != 0) {
        arguments.emplace_back("-f");
        arguments.push_back(std::to_string(1 + (choice >> 4) % 4u));
        if ((choice & 8u) != 0) {
            arguments.emplace_back("--delimiter=,");
        }
    }
    arguments.emplace_back("--jobs=2");
    std::vector<const char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    argv.push_back(nullptr);

    tickdate::lines::Streams streams{
        {-1, reinterpret_cast<const char*>(data), size, max_read}, {-1, 0, 0}, {-1, 0, 0}};
    const int status =
        tickdate::lines::run_lines(static_cast<int>(arguments.size()), argv.data(), streams);

    std::uint64_t input_lines = 0;
    for (std::size_t i = 0; i < size; ++i) {
        input_lines += data[i] == '\n' ? 1 : 0;
    }
    if (size > 0 && data[size - 1] != '\n') {
        ++input_lines;
    }
    fuzz::require(streams.out.line_ends == input_lines, "one output line per input line");
    fuzz::require(streams.err.line_ends <= input_lines, "at most one message per line");
    fuzz::require(streams.err.bytes == 0 || streams.err.line_ends > 0, "messages are lines");
    fuzz::require(status == (streams.err.line_ends > 0 ? 1 : 0), "the status tells bad lines");
    return 0;
}
