// The command line of tickdate-lines, read into a plain record: the
// filter's options, the files and the rule of --tz, or the status that
// ends the run at once (help, version, a usage error).
#ifndef TICKDATE_LINES_COMMAND_LINE_H
#define TICKDATE_LINES_COMMAND_LINE_H

#include <vector>

#include "line_filter.h"
#include "run_lines.h"

namespace tickdate::lines {

// What the options asked for.
struct CommandLine {
    Options options{};
    std::vector<const char*> files{};
    const char* tz = nullptr;  // --tz's rule, or null: the environment's
    bool delimiter = false;    // -d was given
    int header = -1;           // --header 1, --no-header 0, neither -1
    int status = -1;           // -1: go on and convert
};

// Reads argv[1..argc-1]; help, version and usage errors are written to
// `streams` with the status they end the run with.
CommandLine read_command_line(int argc, const char* const* argv, Streams& streams);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_COMMAND_LINE_H
