#include "run_command.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#ifndef TICKDATE_EXECUTABLE
#error "TICKDATE_EXECUTABLE must name the command under test"
#endif

namespace command {

namespace {

// Long argument lists need more than the default quarter of an 8 MiB stack.
constexpr rlim_t child_stack_limit = rlim_t{1} << 30;

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::abort();
}

// The descriptors of one run; -1 where the output mode has none.
struct Channels {
    int out_read = -1;
    int out_write = -1;
    int err_read = -1;
    int err_write = -1;
    int terminal = -1;        // the pseudo-terminal's master side
    int terminal_slave = -1;  // its slave side, the child's standard output
    int in_read = -1;         // the child's standard input, when it is given one
    int in_write = -1;
    bool usable = true;  // false: no pseudo-terminal here; the test is skipped
};

void open_pipe(int& read_end, int& write_end) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        fail("pipe");
    }
    read_end = ends[0];
    write_end = ends[1];
}

void close_fd(int& fd) {
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

Channels set_up(Output output) {
    Channels channels;
    if (output == Output::terminal || output == Output::full_terminal) {
        channels.terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (channels.terminal < 0 || grantpt(channels.terminal) != 0 ||
            unlockpt(channels.terminal) != 0) {
            // A package build's chroot may have no pseudo-terminals at all.
            [] { GTEST_SKIP() << "no pseudo-terminal can be opened here"; }();
            close_fd(channels.terminal);
            channels.usable = false;
            return channels;
        }
        // The child inherits the slave side already open, so the master
        // reads everything it writes and then sees the end. A terminal that
        // is never read fills up; non-blocking, its writes then fail at once.
        const int blocking = output == Output::full_terminal ? O_NONBLOCK : 0;
        channels.terminal_slave =
            open(ptsname(channels.terminal), O_RDWR | O_NOCTTY | O_CLOEXEC | blocking);
        if (channels.terminal_slave < 0) {
            fail("open pseudo-terminal");
        }
    } else if (output != Output::dev_full && output != Output::closed) {
        open_pipe(channels.out_read, channels.out_write);
    }
    if (output != Output::merged && output != Output::terminal) {
        open_pipe(channels.err_read, channels.err_write);
    }
    // Closed before the child exists, so that its first write already
    // meets a broken pipe.
    if (output == Output::broken) {
        close_fd(channels.out_read);
    }
    return channels;
}

[[noreturn]] void exec_child(const Channels& channels, Output output, const char* program,
                             char* const* argv, char* const* envp) {
    const rlimit stack = {child_stack_limit, child_stack_limit};
    setrlimit(RLIMIT_STACK, &stack);
    signal(SIGPIPE, SIG_DFL);
    int out_fd = channels.out_write;
    int err_fd = channels.err_write;
    if (output == Output::terminal || output == Output::full_terminal) {
        out_fd = channels.terminal_slave;
    }
    if (output == Output::terminal) {
        err_fd = channels.terminal_slave;
    } else if (output == Output::merged) {
        err_fd = channels.out_write;
    }
    if (output == Output::dev_full) {
        out_fd = open("/dev/full", O_WRONLY);
    }
    dup2(err_fd, STDERR_FILENO);
    if (channels.in_read >= 0) {
        dup2(channels.in_read, STDIN_FILENO);
    }
    if (output == Output::closed) {
        close(STDOUT_FILENO);
    } else {
        dup2(out_fd, STDOUT_FILENO);
    }
    execve(program, argv, envp);
    _exit(127);
}

// Reads each descriptor until its end; a pseudo-terminal reports EIO once
// the child has gone. Writes `input`, if any, to `input_fd` (non-blocking)
// meanwhile, and closes it after the last byte or once the child has closed
// its end.
void read_all(std::vector<std::pair<int, std::string*>> sources, int input_fd = -1,
              const std::string* input = nullptr) {
    std::vector<pollfd> fds;
    fds.reserve(sources.size());
    for (const auto& source : sources) {
        fds.push_back({source.first, POLLIN, 0});
    }
    std::size_t open_count = fds.size();
    std::size_t written = 0;
    if (input_fd >= 0 && input->empty()) {
        close(input_fd);
        input_fd = -1;
    }
    char buffer[65536];
    while (open_count > 0 || input_fd >= 0) {
        if (input_fd >= 0) {
            fds.push_back({input_fd, POLLOUT, 0});
        }
        const int ready = poll(fds.data(), fds.size(), -1);
        if (input_fd >= 0) {
            const short events = fds.back().revents;
            fds.pop_back();
            if (ready > 0 && events != 0) {
                const ssize_t put = write(input_fd, input->data() + written,
                                          std::min<std::size_t>(input->size() - written, 65536));
                if (put > 0) {
                    written += static_cast<std::size_t>(put);
                }
                if (written == input->size() || (put < 0 && errno != EINTR && errno != EAGAIN)) {
                    close(input_fd);
                    input_fd = -1;
                }
            }
        }
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("poll");
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sources[i].second->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

Result collect(Channels& channels, Output output, pid_t child, const std::string* input) {
    close_fd(channels.out_write);
    close_fd(channels.err_write);
    close_fd(channels.terminal_slave);
    close_fd(channels.in_read);
    Result result;
    std::vector<std::pair<int, std::string*>> sources;
    if (output == Output::terminal) {
        sources.emplace_back(channels.terminal, &result.out);
    } else if (channels.out_read >= 0) {
        sources.emplace_back(channels.out_read, &result.out);
    }
    if (channels.err_read >= 0) {
        sources.emplace_back(channels.err_read, &result.err);
    }
    read_all(sources, channels.in_write, input);
    channels.in_write = -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            fail("waitpid");
        }
    }
    // The master of a terminal that is never read stays open until the
    // child has gone, so that the child's writes fail by a full terminal.
    if (output == Output::full_terminal) {
        close_fd(channels.terminal);
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::vector<char*> c_strings(const std::vector<std::string>& strings, const char* first) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 3);
    if (first != nullptr) {
        pointers.push_back(const_cast<char*>(first));
    }
    for (const std::string& text : strings) {
        pointers.push_back(const_cast<char*>(text.c_str()));
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Starts `program` with `arguments` (after its name) and `environment`, and
// collects what it writes; `input`, when given, is its standard input.
Result start(const char* program_path, const std::vector<std::string>& arguments,
             const std::vector<std::string>& environment, Output output, const std::string* input) {
#ifdef TICKDATE_EMULATOR
    // A foreign executable runs through its emulator, which passes the
    // arguments after the executable's path on unchanged.
    const char* const program = TICKDATE_EMULATOR;
    std::vector<char*> argv = c_strings(arguments, program_path);
    argv.insert(argv.begin(), const_cast<char*>(TICKDATE_EMULATOR));
    // qemu-user hands the program its environment in reverse order, keeping
    // only the last of entries with the same name. Reversed here, the
    // program sees the order given; the repeats it drops are ones that no
    // first-match lookup reaches.
    std::vector<char*> envp = c_strings(environment, nullptr);
    std::reverse(envp.begin(), envp.end() - 1);
#else
    const char* const program = program_path;
    const std::vector<char*> argv = c_strings(arguments, "tickdate");
    const std::vector<char*> envp = c_strings(environment, nullptr);
#endif
    Channels channels = set_up(output);
    if (!channels.usable) {
        return {};
    }
    if (input != nullptr) {
        // A child that stops reading early must not end the test by SIGPIPE.
        signal(SIGPIPE, SIG_IGN);
        open_pipe(channels.in_read, channels.in_write);
        fcntl(channels.in_write, F_SETFL, O_NONBLOCK);
    }
    const pid_t child = fork();
    if (child < 0) {
        fail("fork");
    }
    if (child == 0) {
        exec_child(channels, output, program, argv.data(), envp.data());
    }
    return collect(channels, output, child, input);
}

}  // namespace

Result run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
           Output output) {
    return start(TICKDATE_EXECUTABLE, arguments, environment, output, nullptr);
}

Result run_program(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, Output output,
                   const std::string& input) {
    return start(program.c_str(), arguments, environment, output, &input);
}

std::string golden_text(const std::string& name) {
    std::ifstream file(std::string(TICKDATE_GOLDEN_TEXTS) + "/" + name + ".txt", std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace command
