#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "lines_io.h"

namespace tickdate::lines {

void set_up_standard_streams() {
#ifdef F_SETPIPE_SZ
    // A pipe that holds more lets its writer run ahead while a block is
    // converted, and hands over blocks worth sharing among threads. Where
    // standard input is no pipe, or the size is refused, nothing changes.
    fcntl(standard_input, F_SETPIPE_SZ, 1 << 20);
#endif
}

int open_input(const char* path) {
    int fd = -1;
    do {
        fd = open(path, O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

void close_input(int fd) { close(fd); }

long read_input(int fd, char* buffer, std::size_t size) {
    while (true) {
        const ssize_t got = read(fd, buffer, size);
        if (got >= 0 || errno != EINTR) {
            return static_cast<long>(got);
        }
    }
}

// May return fewer bytes than asked, and 0 at the end of the file, so a caller needing a full
// range must loop.
long read_input_at(int fd, char* buffer, std::size_t size, std::uint64_t offset) {
    while (true) {
        const ssize_t got = pread(fd, buffer, size, static_cast<off_t>(offset));
        if (got >= 0 || errno != EINTR) {
            return static_cast<long>(got);
        }
    }
}

bool seek_input(int fd, std::uint64_t offset) {
    return lseek(fd, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

// Fails on a pipe, where `offset` becomes -1 cast to unsigned; use it only when the result is
// true.
bool input_position(int fd, std::uint64_t& offset) {
    const off_t position = lseek(fd, 0, SEEK_CUR);
    offset = static_cast<std::uint64_t>(position);
    return position >= 0;
}

bool input_ready(int fd) {
    pollfd ready{fd, POLLIN, 0};
    return poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN) != 0;
}

bool input_is_file(int fd) {
    struct stat status {};
    return fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
}

bool write_output(int fd, const char* bytes, std::size_t size) {
    // write() may take only part: if 60 of 100 bytes go out, the next pass sends the other 40.
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

namespace {

// Set by the handler, which may run on any thread, and read by the others:
// an atomic that needs no lock is safe in a handler.
std::atomic<int> stop_requested{0};
static_assert(std::atomic<int>::is_always_lock_free);

// A second request ends the process at once: the write in progress may wait
// on a reader that never reads, and the user who asked twice means it.
extern "C" void note_stop(int signal_number) {
    if (stop_requested.exchange(signal_number) != 0) {
        std::signal(signal_number, SIG_DFL);
        raise(signal_number);
    }
}

constexpr int stop_signals[] = {SIGINT, SIGTERM, SIGHUP};

// A wait for input is cut into waits this long, so that a signal that comes
// between a look at the flag and the wait still ends it soon.
constexpr int stop_check_milliseconds = 100;

}  // namespace

void catch_stop_signals() {
    struct sigaction action {};
    action.sa_handler = note_stop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a wait for input returns on the signal.
    action.sa_flags = 0;
    for (const int stop : stop_signals) {
        struct sigaction previous {};
        // A signal ignored when the run began, as nohup leaves SIGHUP,
        // stays ignored.
        if (sigaction(stop, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN) {
            sigaction(stop, &action, nullptr);
        }
    }
}

int stop_signal() { return stop_requested.load(); }

void end_by_signal(int signal_number) {
    std::signal(signal_number, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signal_number);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signal_number);
    _exit(128 + signal_number);
}

bool wait_for_input(int fd) {
    while (stop_requested.load() == 0) {
        pollfd ready{fd, POLLIN, 0};
        const int polled = poll(&ready, 1, stop_check_milliseconds);
        if (polled > 0 || (polled < 0 && errno != EINTR)) {
            return true;
        }
    }
    return false;
}

unsigned available_cores() {
#ifdef CPU_COUNT
    cpu_set_t cores;
    // Counts the cores this process may run on: pinned to 2 of 16, it gets 2.
    if (sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 0) {
        return static_cast<unsigned>(CPU_COUNT(&cores));
    }
#endif
    const unsigned count = std::thread::hardware_concurrency();
    // hardware_concurrency() gives 0 when the count is unknown.
    return count > 0 ? count : 1;
}

const char* error_text(int error) { return std::strerror(error); }

}  // namespace tickdate::lines
