// side_by_side RUNS A... -- B...: runs command A and command B alternately
// RUNS times each (after a few warm-up rounds), with standard output to
// /dev/null, and prints the median wall time of each in milliseconds and
// the median of the ratios A/B of the pairs. Words NAME=VALUE before a
// command's path are added to its environment; a word @FILE after it
// stands for the lines of FILE, one argument each, read before the first
// run, so that a run is timed from the fork to the wait of a parent that
// already holds the whole argument vector.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int warm_up_rounds = 5;

struct Command {
    std::vector<char*> argv;
    std::vector<char*> envp;
    std::deque<std::string> words;  // the lines of the @FILE words
};

void add_lines(Command& command, const char* path) {
    std::ifstream file(path);
    if (!file) {
        std::perror(path);
        std::exit(2);
    }
    for (std::string line; std::getline(file, line);) {
        command.words.push_back(line);
        command.argv.push_back(command.words.back().data());
    }
}

// Fills `command` in place: its arguments point into its own words.
void parse(char** first, char** last, Command& command) {
    for (char** entry = environ; *entry != nullptr; ++entry) {
        command.envp.push_back(*entry);
    }
    for (; first != last && std::strchr(*first, '=') != nullptr && **first != '/'; ++first) {
        command.envp.push_back(*first);
    }
    if (first != last) {
        command.argv.push_back(*first++);
    }
    for (; first != last; ++first) {
        if (**first == '@') {
            add_lines(command, *first + 1);
        } else {
            command.argv.push_back(*first);
        }
    }
    command.argv.push_back(nullptr);
    command.envp.push_back(nullptr);
}

double run_ms(const Command& command, posix_spawn_file_actions_t* actions) {
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawn(&child, command.argv[0], actions, nullptr, command.argv.data(),
                    command.envp.data()) != 0) {
        std::perror(command.argv[0]);
        std::exit(2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::milli>(end - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    char** separator = std::find_if(argv + 2, argv + argc,
                                    [](const char* word) { return std::strcmp(word, "--") == 0; });
    if (argc < 5 || separator == argv + argc) {
        std::fputs("usage: side_by_side RUNS [NAME=VALUE...] A... -- [NAME=VALUE...] B...\n",
                   stderr);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    Command a;
    Command b;
    parse(argv + 2, separator, a);
    parse(separator + 1, argv + argc, b);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

    std::vector<double> a_ms;
    std::vector<double> b_ms;
    std::vector<double> ratios;
    for (int round = -warm_up_rounds; round < runs; ++round) {
        const double ta = run_ms(a, &actions);
        const double tb = run_ms(b, &actions);
        if (round >= 0) {
            a_ms.push_back(ta);
            b_ms.push_back(tb);
            ratios.push_back(ta / tb);
        }
    }
    std::printf("%.3f %.3f %.3f\n", median(a_ms), median(b_ms), median(ratios));
    return 0;
}
