// Runs the built tickdate executable as a real process with a given
// argument list and environment, and captures what it writes.
#ifndef TICKDATE_TESTS_RUN_COMMAND_H
#define TICKDATE_TESTS_RUN_COMMAND_H

#include <string>
#include <vector>

namespace command {

// Where the child's standard output goes.
enum class Output {
    separate,       // its own pipe; standard error on another
    merged,         // standard output and standard error share one pipe
    terminal,       // both on one pseudo-terminal
    full_terminal,  // a non-blocking pseudo-terminal that is never read, so
                    // writes soon fail with EAGAIN; standard error on a pipe
    dev_full,       // /dev/full, where every write fails
    closed,         // no descriptor 1 at all
    broken,         // a pipe whose reading end is closed before the child starts
};

struct Result {
    std::string out;  // with Output::merged or terminal: both streams, as they arrived
    std::string err;
    int status = -1;  // exit status, or 128 + signal number when killed
};

// No TZ unless `environment` names one. Where no pseudo-terminal can be
// opened, the two terminal outputs skip the calling test and give an empty
// result; the caller returns when IsSkipped().
Result run(const std::vector<std::string>& arguments,
           const std::vector<std::string>& environment = {}, Output output = Output::separate);

// run() of `program` (a path) instead of the command under test, with
// `input` written to its standard input through a pipe as it reads, and the
// pipe closed after the last byte.
Result run_program(const std::string& program, const std::vector<std::string>& arguments,
                   const std::vector<std::string>& environment, Output output,
                   const std::string& input);

// A text that a command writes, as tests/golden/texts/NAME.txt pins it:
// "tickdate-usage", "tickdate-rule-help", "tickdate-lines-help".
std::string golden_text(const std::string& name);

// The texts the command writes to standard error.
inline const std::string usage_line = "\nUsage: tickdate [-h] [DateTime...]\n";
inline const std::string write_failure = "Can not write standard output\n";

// A diagnostic as it reaches standard error: the message, then the usage line.
inline std::string diagnostic(const std::string& message) {
    return "\n" + message + "\n" + usage_line;
}

}  // namespace command

#endif  // TICKDATE_TESTS_RUN_COMMAND_H
