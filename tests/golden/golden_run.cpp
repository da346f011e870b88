// The golden run: the same argument lists under the same TZ values, given to
// this host's tickdate and to a build for another host started through its
// emulator, must give the same standard output, standard error and exit
// status, byte for byte.
//
// Usage: golden_run [--windows] [--lines] REFERENCE -- TARGET_COMMAND...
//   REFERENCE        this host's tickdate (with --lines, its tickdate-lines)
//   TARGET_COMMAND   how to start the other build, e.g.
//                    qemu-aarch64 build/cross-aarch64/cli/tickdate
//   --windows        the target is Windows: arguments are ASCII only and a
//                    run's command line stays within 32767 characters, and
//                    the target's lines end with CR LF where the reference's
//                    end with LF (tickdate's only: tickdate-lines writes
//                    bytes unchanged on every host)
//   --lines          the commands are tickdate-lines: generated lines on
//                    standard input, under each zone, with each option
//
// The argument lists are generated from a fixed seed, so every run of the
// program, on every host, gives the same lists.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "../reference_calendar.h"

namespace {

// Zones of every kind: the built-in rule (no TZ), southern daylight saving,
// east of UTC, no daylight saving, malformed values and a half-hour offset.
const std::vector<std::optional<std::string>> zones = {
    std::nullopt,
    "AES-10ADT,10,-1,0,7200,3,-1,0,10800,3600",
    "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600",
    "JST-9",
    "UTC",
    "CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600",
    "EST5.5EDT",
    "IST-5:30",
    "NST3:30NDT,4,1,0,60,10,-1,0,60,3600",
    "ABC25DEF,4,0,31,0,9,4,6,-7200,-3600",
};

// Result lines asked for under each zone, in as many runs as it takes: the
// command takes up to 32767 arguments a run, and a Windows command line
// holds at most 32767 characters, program name included.
constexpr int bulk_results_per_zone = 12000;
constexpr std::size_t linux_arguments_per_run = 32000;
constexpr std::size_t windows_command_line_budget = 30000;

enum class Streams {
    separate,     // standard output and standard error on pipes of their own
    merged,       // both on one pipe, so their order shows
    full_device,  // standard output on /dev/full, where every write fails
};

struct Run {
    const std::optional<std::string>* zone;
    std::vector<std::string> arguments;
    Streams streams = Streams::separate;
    std::string input{};  // standard input (tickdate-lines); tickdate's is empty
};

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;
};

// splitmix64: a small, fixed generator, the same on every host.
struct Generator {
    std::uint64_t state;

    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15u);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
        return z ^ (z >> 31);
    }
    // Uniform enough in [low, high] for test data.
    std::int64_t in(std::int64_t low, std::int64_t high) {
        return low + static_cast<std::int64_t>(next() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool chance(int percent) { return in(1, 100) <= percent; }
};

std::string in_base(std::uint64_t value, int base) {
    char text[32];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, base);
    return {text, end.ptr};
}

std::string upper(std::string text) {
    for (char& c : text) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return text;
}

// A day near where daylight saving changes in one hemisphere or the other
// about half the time, otherwise any day from 1970 to 2037.
std::int64_t some_day(Generator& g) {
    if (g.chance(50)) {
        static constexpr int months[] = {3, 4, 9, 10};
        return reference::days_from_civil(g.in(1970, 2037), months[g.in(0, 3)],
                                          static_cast<int>(g.in(1, 31)));
    }
    return g.in(0, 24855);
}

// A time value argument that converts under every zone above, written in
// one of the forms the command reads.
std::string number_argument(Generator& g) {
    const std::int64_t seconds = some_day(g) * 86400 + g.in(0, 86399);
    const auto value = static_cast<std::uint64_t>(
        std::max<std::int64_t>(172800, std::min<std::int64_t>(seconds, 2147483647 - 172800)));
    switch (g.in(0, 5)) {
        case 0:
            return "0x" + in_base(value, 16);
        case 1:
            return "0X" + upper(in_base(value, 16));
        case 2:
            return "0" + in_base(value, 8);
        case 3: {
            // Bare hexadecimal needs a letter to be read as such.
            const std::string hex = upper(in_base(value, 16));
            return hex.find_first_of("ABCDEF") == std::string::npos ? "0x" + hex : hex;
        }
        case 4:
            return in_base(value, 10) + (g.chance(50) ? "z" : "+ .,;");
        default:
            return in_base(value, 10);
    }
}

// A date argument, and sometimes its time argument: fields in and out of
// range, two- and four-digit years, the hours around a change often.
void add_date(Generator& g, std::vector<std::string>& arguments) {
    const reference::CivilDate civil = reference::civil_from_days(some_day(g));
    const std::int64_t month = g.chance(90) ? civil.month : g.in(0, 14);
    const std::int64_t day = g.chance(90) ? civil.day : g.in(0, 40);
    std::int64_t year = civil.year;
    if (g.chance(40)) {
        year %= 100;
    } else if (g.chance(5)) {
        year = g.in(0, 3000);
    }
    arguments.push_back(std::to_string(month) + "/" + std::to_string(day) + "/" +
                        std::to_string(year));
    if (g.chance(30)) {
        return;
    }
    const std::int64_t hour = g.chance(50) ? g.in(0, 3) : g.in(-1, 25);
    std::string time = std::to_string(hour) + ":" + std::to_string(g.in(0, 61));
    if (g.chance(80)) {
        time += ":" + std::to_string(g.in(0, 61));
    }
    arguments.push_back(time);
}

// Runs that end in each diagnostic, and in the usage text.
std::vector<std::vector<std::string>> ending_runs(bool ascii_only) {
    std::vector<std::vector<std::string>> runs = {
        {},
        {"-h"},
        {"/?"},
        {"1000000000", "-x", "12/25/03"},
        {"12/25/03", "1000000000", "/"},
        {"99999999999"},
        {"0x100000000"},
        {"0"},
        {"4650"},
        {"ffffffff"},
        {""},
        {"1e9"},
        {"2147483648"},
        {"2147501647", "2147501648"},
        {"2147483647"},
        {"12/25/03", "10:30:15", "20000/6", "17999"},
        // A diagnostic and results longer than either stream's buffer.
        {std::string(9000, '7') + "x"},
    };
    std::vector<std::string> long_results;
    long_results.reserve(401);
    for (int i = 0; i < 400; ++i) {
        long_results.push_back(std::to_string(1000000000 + i * 86399));
    }
    long_results.emplace_back(5000, 'y');
    runs.push_back(long_results);
    if (!ascii_only) {
        runs.push_back(
            {"\xff\x80"
             "abc"});
        runs.push_back({"-\xe9"});
        runs.push_back({"1000000000", " \t12",
                        "\x85"
                        "1"});
    }
    return runs;
}

std::size_t command_line_length(const std::vector<std::string>& arguments) {
    std::size_t length = 0;
    for (const std::string& argument : arguments) {
        length += argument.size() + 3;  // a blank and, at worst, two quotes
    }
    return length;
}

std::vector<Run> all_runs(bool windows) {
    std::vector<Run> runs;
    Generator g{0x7469636b64617465u};
    for (const std::optional<std::string>& zone : zones) {
        std::vector<std::string> arguments;
        const auto flush = [&] {
            runs.push_back({&zone, std::move(arguments)});
            arguments.clear();
        };
        std::size_t results = 0;
        for (; results < bulk_results_per_zone; ++results) {
            if (g.chance(50)) {
                arguments.push_back(number_argument(g));
            } else {
                add_date(g, arguments);
            }
            if (windows ? command_line_length(arguments) >= windows_command_line_budget - 40
                        : arguments.size() >= linux_arguments_per_run - 2) {
                flush();
            }
        }
        flush();
        for (std::vector<std::string>& ending : ending_runs(windows)) {
            runs.push_back({&zone, std::move(ending)});
        }
        runs.push_back({&zone, {"1000000000", "12/25/03"}, Streams::full_device});
        // A diagnostic comes before the results still buffered, after those
        // already written in 4096-byte blocks.
        std::vector<std::string> before_diagnostic(300, "1000000000");
        before_diagnostic.emplace_back("-x");
        runs.push_back({&zone, {"1000000000", "12/25/03", "-x"}, Streams::merged});
        runs.push_back({&zone, std::move(before_diagnostic), Streams::merged});
    }
    return runs;
}

// Lines for tickdate-lines: items as tickdate's arguments above, a date
// and its time on one line, among empty lines, CR LF line ends, bytes
// 128-255 and bad lines of each kind, headers and quoted values among
// them; in field mode, the item between two
// other fields.
std::string generated_lines(Generator& g, bool fields) {
    std::string text;
    for (int i = 0; i < bulk_results_per_zone; ++i) {
        std::string item;
        if (g.chance(3)) {
            // The last: a byte order mark before a value.
            static const char* const bad[] = {"0",
                                              "-x",
                                              "1 2",
                                              "99999999999",
                                              "12/25/03 10:30 x",
                                              "1e9",
                                              "13/1/03",
                                              "\xe9\xff",
                                              "1000000000junk",
                                              "12/25/03 24:00",
                                              "epoch",
                                              "\"1e9\"",
                                              "\357\273\2771000000000"};
            item = bad[g.in(0, 12)];
        } else if (g.chance(50)) {
            item = number_argument(g);
        } else {
            std::vector<std::string> date;
            add_date(g, date);
            item = date.size() == 2 ? date[0] + (g.chance(80) ? " " : "\t ") + date[1] : date[0];
        }
        if (g.chance(2)) {
            item.clear();
        }
        text += fields ? "a," + item + ",b" : item;
        text += g.chance(10) ? "\r\n" : "\n";
    }
    // The last line without a line end.
    text += fields ? "x,1000000000" : "1000000000";
    return text;
}

std::vector<Run> all_lines_runs() {
    std::vector<Run> runs;
    Generator g{0x6c696e6573u};
    const std::vector<std::vector<std::string>> option_sets = {
        {}, {"--lenient"}, {"--name"}, {"--jobs=1"}, {"--jobs=8"}};
    for (const std::optional<std::string>& zone : zones) {
        const std::string lines = generated_lines(g, false);
        for (const std::vector<std::string>& options : option_sets) {
            runs.push_back({&zone, options, Streams::separate, lines});
        }
        const std::string fields = generated_lines(g, true);
        runs.push_back({&zone, {"-f", "2", "-d", ","}, Streams::separate, fields});
        runs.push_back({&zone, {"-f", "2", "-d", ",", "--lenient"}, Streams::separate, fields});
        runs.push_back({&zone, {"--version"}, Streams::separate, ""});
        runs.push_back({&zone, {"--bogus"}, Streams::separate, ""});
    }
    return runs;
}

[[noreturn]] void fail(const char* what) {
    std::perror(what);
    std::exit(2);
}

// Reads both pipes until the child has ended, and returns its wait status.
// The child's end, not the pipes' closing, ends the reading: wine starts
// helper processes that inherit the pipes and outlive the program. Once the
// child is reaped, all it wrote is waiting in the pipes, and is drained.
int collect(pid_t child, int out_fd, int err_fd, Outcome& outcome) {
    pollfd fds[2] = {{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}};
    std::string* sinks[2] = {&outcome.out, &outcome.err};
    char buffer[65536];
    int status = 0;
    for (bool ended = false; !ended;) {
        // The timeout only bounds how late the child's end is noticed.
        if (poll(fds, 2, 100) < 0 && errno != EINTR) {
            fail("golden_run: poll");
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) {
                continue;
            }
            const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno != EINTR) {
                close(fds[i].fd);
                fds[i].fd = -1;
            }
        }
        const bool both_closed = fds[0].fd < 0 && fds[1].fd < 0;
        const pid_t reaped = waitpid(child, &status, both_closed ? 0 : WNOHANG);
        if (reaped < 0 && errno != EINTR) {
            fail("golden_run: waitpid");
        }
        ended = reaped == child;
    }
    for (int i = 0; i < 2; ++i) {
        if (fds[i].fd < 0) {
            continue;
        }
        fcntl(fds[i].fd, F_SETFL, O_NONBLOCK);
        for (ssize_t got = 0; (got = read(fds[i].fd, buffer, sizeof buffer)) > 0;) {
            sinks[i]->append(buffer, static_cast<std::size_t>(got));
        }
        close(fds[i].fd);
    }
    return status;
}

// The child's environment: TZ as the run says, and of this process's own
// only what an emulator needs to start (wine finds its prefix and programs).
std::vector<std::string> environment_of(const Run& run) {
    std::vector<std::string> environment;
    if (run.zone->has_value()) {
        environment.push_back("TZ=" + **run.zone);
    }
    for (const char* name : {"PATH", "HOME", "WINEPREFIX", "TMPDIR"}) {
        if (const char* value = std::getenv(name)) {
            environment.push_back(std::string(name) + "=" + value);
        }
    }
    return environment;
}

// The file that holds the current run's standard input.
std::string input_path;

Outcome execute(const std::vector<std::string>& command, const Run& run) {
    std::vector<char*> argv;
    argv.reserve(command.size() + run.arguments.size() + 1);
    for (const std::string& word : command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    for (const std::string& argument : run.arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    std::vector<std::string> environment = environment_of(run);
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (std::string& entry : environment) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);

    int out_pipe[2];
    int err_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0 || pipe2(err_pipe, O_CLOEXEC) != 0) {
        fail("golden_run: pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(
        &actions, STDIN_FILENO, run.input.empty() ? "/dev/null" : input_path.c_str(), O_RDONLY, 0);
    if (run.streams == Streams::full_device) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/full", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
    }
    posix_spawn_file_actions_adddup2(
        &actions, run.streams == Streams::merged ? out_pipe[1] : err_pipe[1], STDERR_FILENO);
    pid_t child = 0;
    // The search for the program uses this process's PATH.
    const int failed = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        std::fprintf(stderr, "golden_run: can not start %s: %s\n", argv[0], std::strerror(failed));
        std::exit(2);
    }
    close(out_pipe[1]);
    close(err_pipe[1]);
    Outcome outcome;
    const int status = collect(child, out_pipe[0], err_pipe[0], outcome);
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

std::string with_crlf(const std::string& text) {
    std::string converted;
    converted.reserve(text.size() + text.size() / 8);
    for (const char c : text) {
        if (c == '\n') {
            converted += '\r';
        }
        converted += c;
    }
    return converted;
}

// Where two texts first differ, with a little of each around it.
void report_difference(const char* stream, const std::string& expected, const std::string& got) {
    std::size_t at = 0;
    while (at < expected.size() && at < got.size() && expected[at] == got[at]) {
        ++at;
    }
    const std::size_t from = at < 40 ? 0 : at - 40;
    std::fprintf(stderr, "  %s differs at byte %zu of %zu (got %zu bytes)\n", stream, at,
                 expected.size(), got.size());
    std::fprintf(
        stderr, "    expected: %.*s\n    got:      %.*s\n",
        static_cast<int>(std::min<std::size_t>(80, expected.size() - from)),
        expected.c_str() + from,
        static_cast<int>(std::min<std::size_t>(80, got.size() - std::min(from, got.size()))),
        got.c_str() + std::min(from, got.size()));
}

}  // namespace

int main(int argc, char** argv) {
    bool windows = false;
    bool lines = false;
    int next = 1;
    if (next < argc && std::strcmp(argv[next], "--windows") == 0) {
        windows = true;
        ++next;
    }
    if (next < argc && std::strcmp(argv[next], "--lines") == 0) {
        lines = true;
        ++next;
    }
    if (argc - next < 3 || std::strcmp(argv[next + 1], "--") != 0) {
        std::fputs("usage: golden_run [--windows] [--lines] REFERENCE -- TARGET_COMMAND...\n",
                   stderr);
        return 2;
    }
    const std::vector<std::string> reference = {argv[next]};
    const std::vector<std::string> target(argv + next + 2, argv + argc);
    const char* temporary = std::getenv("TMPDIR");
    input_path = std::string(temporary != nullptr ? temporary : "/tmp") + "/golden_run_input_" +
                 std::to_string(getpid());
    // tickdate-lines writes its bytes unchanged on every host.
    const bool crlf = windows && !lines;

    const std::vector<Run> runs = lines ? all_lines_runs() : all_runs(windows);
    std::size_t arguments = 0;
    std::size_t result_lines = 0;
    int differing_runs = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        if (!run.input.empty()) {
            std::FILE* file = std::fopen(input_path.c_str(), "wb");
            if (file == nullptr ||
                std::fwrite(run.input.data(), 1, run.input.size(), file) != run.input.size() ||
                std::fclose(file) != 0) {
                fail("golden_run: input file");
            }
        }
        const Outcome expected = execute(reference, run);
        const Outcome got = execute(target, run);
        arguments += run.arguments.size();
        for (const char c : expected.out) {
            result_lines += c == '\n' ? 1 : 0;
        }
        const std::string expected_out = crlf ? with_crlf(expected.out) : expected.out;
        const std::string expected_err = crlf ? with_crlf(expected.err) : expected.err;
        if (got.out == expected_out && got.err == expected_err && got.status == expected.status) {
            continue;
        }
        ++differing_runs;
        std::fprintf(stderr, "run %zu differs: TZ %s, %zu arguments, first \"%s\"\n", i,
                     run.zone->has_value() ? (*run.zone)->c_str() : "unset", run.arguments.size(),
                     run.arguments.empty() ? "" : run.arguments.front().c_str());
        if (got.out != expected_out) {
            report_difference("standard output", expected_out, got.out);
        }
        if (got.err != expected_err) {
            report_difference("standard error", expected_err, got.err);
        }
        if (got.status != expected.status) {
            std::fprintf(stderr, "  status %d, expected %d\n", got.status, expected.status);
        }
    }
    std::remove(input_path.c_str());
    std::printf("golden run: %zu runs, %zu arguments, %zu result lines, %zu zones: %s\n",
                runs.size(), arguments, result_lines, zones.size(),
                differing_runs == 0 ? "identical" : "DIFFERENT");
    return differing_runs == 0 ? 0 : 1;
}
