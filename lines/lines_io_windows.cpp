// The Microsoft C runtime's descriptors, all in binary mode, so that
// neither CR LF nor byte 0x1A is rewritten on the way in or out.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "lines_io.h"

namespace tickdate::lines {

void set_up_standard_streams() {
    _setmode(standard_input, _O_BINARY);
    _setmode(standard_output, _O_BINARY);
    _setmode(standard_error, _O_BINARY);
}

int open_input(const char* path) { return _open(path, _O_RDONLY | _O_BINARY); }

void close_input(int fd) { _close(fd); }

long read_input(int fd, char* buffer, std::size_t size) {
    const unsigned count = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
    return _read(fd, buffer, count);
}

// The C runtime has no pread, and ReadFile at an offset moves the position
// that _read() goes on from, which threads reading at once would move
// under each other: every block is read by the reading thread.
long read_input_at(int /*fd*/, char* /*buffer*/, std::size_t /*size*/, std::uint64_t /*offset*/) {
    errno = ENOSYS;
    return -1;
}

bool seek_input(int fd, std::uint64_t offset) {
    return _lseeki64(fd, static_cast<__int64>(offset), SEEK_SET) >= 0;
}

bool input_position(int fd, std::uint64_t& offset) {
    const __int64 position = _lseeki64(fd, 0, SEEK_CUR);
    offset = static_cast<std::uint64_t>(position);
    return position >= 0;
}

bool input_ready(int /*fd*/) { return false; }

bool input_is_file(int fd) {
    struct _stat64 status {};
    return _fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
}

bool write_output(int fd, const char* bytes, std::size_t size) {
    while (size > 0) {
        const unsigned count = size > INT_MAX ? INT_MAX : static_cast<unsigned>(size);
        const int written = _write(fd, bytes, count);
        if (written <= 0) {
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

unsigned available_cores() {
    const unsigned count = std::thread::hardware_concurrency();
    return count > 0 ? count : 1;
}

// Ctrl+C reaches a console program as a handler on a thread of its own,
// while the reading thread stays in a read of the console that nothing
// cuts short: a run that noted it and waited for the write in progress
// could not end while it waits for input. The signals keep their default,
// which ends the process at once.
void catch_stop_signals() {}

int stop_signal() { return 0; }

void end_by_signal(int signal_number) {
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
    std::_Exit(128 + signal_number);
}

bool wait_for_input(int /*fd*/) { return true; }

const char* error_text(int error) { return std::strerror(error); }

}  // namespace tickdate::lines
