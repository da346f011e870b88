// The tickdate-lines command as a function, so that it runs the same in the
// executable and in process under a fuzzer.
#ifndef TICKDATE_LINES_RUN_LINES_H
#define TICKDATE_LINES_RUN_LINES_H

#include <cstddef>
#include <cstdint>

namespace tickdate::lines {

// Where standard input comes from: a descriptor, or (fd -1) `memory`,
// handed out at most `max_read` bytes a read.
struct Source {
    int fd;
    const char* memory;
    std::size_t memory_size;
    std::size_t max_read;
};

// Where an output stream goes: a descriptor, or (fd -1) nowhere, with the
// bytes and line ends only counted.
struct Sink {
    int fd;
    std::uint64_t bytes;
    std::uint64_t line_ends;
};

struct Streams {
    Source input;
    Sink out;
    Sink err;
};

inline constexpr int status_converted = 0;
inline constexpr int status_bad_lines = 1;
inline constexpr int status_trouble = 2;

// Runs tickdate-lines on argv[1..argc-1] under the rule of --tz, or else
// the TZ of the process environment, and returns its exit status: 2 for a
// usage error, a file that could not be read or output that could not be
// written, otherwise 1 when a line could not be converted, otherwise 0.
int run_lines(int argc, const char* const* argv, Streams& streams);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_RUN_LINES_H
