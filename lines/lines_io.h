// The calls of tickdate-lines that differ between hosts: opening and reading
// its input files, writing its two output streams, and counting the cores
// it may use. Bytes pass unchanged in both directions on every host.
#ifndef TICKDATE_LINES_LINES_IO_H
#define TICKDATE_LINES_LINES_IO_H

#include <cstddef>
#include <cstdint>

namespace tickdate::lines {

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

// Puts the standard streams in binary mode where the host has another.
void set_up_standard_streams();

// Opens `path` for reading; -1, with errno set, when it cannot.
int open_input(const char* path);

void close_input(int fd);

// Reads up to `size` bytes: the count read, 0 at the end, -1 (errno set)
// on a failure.
long read_input(int fd, char* buffer, std::size_t size);

// Reads up to `size` bytes of a file from `offset` on, leaving the position
// of read_input() where it is, so that threads can read parts of one file
// at once: the count read, 0 at the end, -1 (errno set) on a failure, and
// always -1 where the host has no such read.
long read_input_at(int fd, char* buffer, std::size_t size, std::uint64_t offset);

// Moves the position of read_input() in a file to `offset`; false (errno
// set) when it cannot.
bool seek_input(int fd, std::uint64_t offset);

// The position of read_input() in a file, where a standard input that is a
// file may stand after what another program has read of it; false when it
// cannot be told.
bool input_position(int fd, std::uint64_t& offset);

// True when a read of `fd` would not wait for input: more of a pipe has
// come, or the input is a file. False where the host cannot tell.
bool input_ready(int fd);

// True when `fd` is a regular file, whose reads never wait for input, also
// where input_ready() cannot tell.
bool input_is_file(int fd);

// Writes all `size` bytes; false (errno set) when they cannot be.
bool write_output(int fd, const char* bytes, std::size_t size);

// The text of errno's value `error`.
const char* error_text(int error);

// The cores this process may run on, at least 1.
unsigned available_cores();

// Makes SIGINT, SIGTERM and SIGHUP, which ask a run to end, only note that
// they came, so that the run ends after the write in progress and its
// output is whole lines; the handler does nothing else. A second one ends
// the process at once, whatever it was writing. Where a host cannot cut
// short a read that waits, they keep their default.
void catch_stop_signals();

// The signal that asked the run to end, or 0.
int stop_signal();

// Ends the process by `signal_number`, as it would have ended had the
// signal not been caught.
[[noreturn]] void end_by_signal(int signal_number);

// Waits until a read of `fd` would not wait, or its input has ended or
// failed: true then, false as soon as a signal has asked the run to end.
bool wait_for_input(int fd);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_LINES_IO_H
