// side_by_side RUNS A... -- B...: runs command A and command B alternately
// RUNS times each (after a few warm-up rounds), with standard output to
// /dev/null, and prints the median wall time of each in milliseconds and
// the median of the ratios A/B of the pairs. Words NAME=VALUE before a
// command's path are added to its environment.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int warm_up_rounds = 5;

struct Command {
    std::vector<char*> argv;
    std::vector<char*> envp;
};

Command parse(char** first, char** last) {
    Command command;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        command.envp.push_back(*entry);
    }
    for (; first != last && std::strchr(*first, '=') != nullptr && **first != '/'; ++first) {
        command.envp.push_back(*first);
    }
    command.argv.assign(first, last);
    command.argv.push_back(nullptr);
    command.envp.push_back(nullptr);
    return command;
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
    const Command a = parse(argv + 2, separator);
    const Command b = parse(separator + 1, argv + argc);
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
