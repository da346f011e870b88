// exec_lines FILE PROGRAM [ARG...]: runs PROGRAM with ARGs and then each line
// of FILE as one more argument, by execv, so that timing it measures the
// program and the kernel's handling of the arguments, not a shell.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: exec_lines FILE PROGRAM [ARG...]\n", stderr);
        return 2;
    }
    std::FILE* file = std::fopen(argv[1], "r");
    if (file == nullptr) {
        std::perror(argv[1]);
        return 2;
    }
    std::vector<std::string> lines;
    char* line = nullptr;
    std::size_t capacity = 0;
    for (ssize_t length = 0; (length = getline(&line, &capacity, file)) >= 0;) {
        if (length > 0 && line[length - 1] == '\n') {
            line[length - 1] = '\0';
        }
        lines.emplace_back(line);
    }
    std::vector<char*> arguments(argv + 2, argv + argc);
    for (std::string& each : lines) {
        arguments.push_back(each.data());
    }
    arguments.push_back(nullptr);
    execv(argv[2], arguments.data());
    std::perror(argv[2]);
    return 127;
}
