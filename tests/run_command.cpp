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

void read_all(int out_fd, std::string& out, int err_fd, std::string& err) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&out, &err};
    int open_count = err_fd < 0 ? 1 : 2;
    char buffer[65536];
    while (open_count > 0) {
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail("poll");
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                // A pseudo-terminal reports EIO once the child has gone.
                close(fds[i].fd);
                fds[i].fd = -1;
                --open_count;
            }
        }
    }
}

}  // namespace

Result run(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
           Output output) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 3);
#ifdef TICKDATE_EMULATOR
    // A foreign executable runs through its emulator, which passes the
    // arguments after the executable's path on unchanged.
    argv.push_back(const_cast<char*>(TICKDATE_EMULATOR));
    argv.push_back(const_cast<char*>(TICKDATE_EXECUTABLE));
#else
    argv.push_back(const_cast<char*>("tickdate"));
#endif
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (const std::string& entry : environment) {
        envp.push_back(const_cast<char*>(entry.c_str()));
    }
#ifdef TICKDATE_EMULATOR
    // qemu-user hands the program its environment in reverse order, keeping
    // only the last of entries with the same name. Reversed here, the
    // program sees the order given; the repeats it drops are ones that no
    // first-match lookup reaches.
    std::reverse(envp.begin(), envp.end());
#endif
    envp.push_back(nullptr);

    int out_pipe[2] = {-1, -1};
    int err_pipe[2] = {-1, -1};
    int terminal = -1;
    if (output == Output::terminal) {
        terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
            // A package build's chroot may have no pseudo-terminals at all.
            [] { GTEST_SKIP() << "no pseudo-terminal can be opened here"; }();
            if (terminal >= 0) {
                close(terminal);
            }
            return {};
        }
    } else if (pipe2(out_pipe, O_CLOEXEC) != 0) {
        fail("pipe");
    }
    if (output != Output::merged && output != Output::terminal && pipe2(err_pipe, O_CLOEXEC) != 0) {
        fail("pipe");
    }
    // The child inherits the terminal's slave side already open, so the
    // master reads everything it writes and then sees the end.
    const int terminal_slave =
        terminal >= 0 ? open(ptsname(terminal), O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;

    // Closed before the child exists, so that its first write already meets
    // a broken pipe, however the two processes are scheduled.
    if (output == Output::broken) {
        close(out_pipe[0]);
        out_pipe[0] = -1;
    }
    const pid_t child = fork();
    if (child < 0) {
        fail("fork");
    }
    if (child == 0) {
        const rlimit stack = {child_stack_limit, child_stack_limit};
        setrlimit(RLIMIT_STACK, &stack);
        signal(SIGPIPE, SIG_DFL);
        if (output == Output::terminal) {
            dup2(terminal_slave, STDOUT_FILENO);
            dup2(terminal_slave, STDERR_FILENO);
        } else {
            const int out_fd =
                output == Output::dev_full ? open("/dev/full", O_WRONLY) : out_pipe[1];
            dup2(out_fd, STDOUT_FILENO);
            dup2(output == Output::merged ? out_pipe[1] : err_pipe[1], STDERR_FILENO);
            if (output == Output::closed) {
                close(STDOUT_FILENO);
            }
        }
#ifdef TICKDATE_EMULATOR
        execve(TICKDATE_EMULATOR, argv.data(), envp.data());
#else
        execve(TICKDATE_EXECUTABLE, argv.data(), envp.data());
#endif
        _exit(127);
    }

    Result result;
    if (output == Output::terminal) {
        close(terminal_slave);
        read_all(terminal, result.out, -1, result.err);
    } else {
        close(out_pipe[1]);
        if (err_pipe[1] >= 0) {
            close(err_pipe[1]);
        }
        if (output == Output::broken) {
            std::string ignored;
            read_all(err_pipe[0], result.err, -1, ignored);
        } else {
            read_all(out_pipe[0], result.out, err_pipe[0], result.err);
        }
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) {
            fail("waitpid");
        }
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace command
