// The command line of tickdate-lines, read into a plain record: the
// filter's options, the files and the rule of --tz, or the status that
// ends the run at once (help, version, a usage error).
#ifndef TICKDATE_LINES_OPTIONS_H
#define TICKDATE_LINES_OPTIONS_H

#include <vector>

#include "line_filter.h"
#include "run_lines.h"

namespace tickdate::lines {

// What the options asked for.
struct Parsed {
    Options options;
    std::vector<const char*> files;
    const char* tz;  // --tz's rule, or null: the environment's
    bool delimiter;  // -d was given
    int status;      // -1: go on and convert
};

// Reads argv[1..argc-1]; help, version and usage errors are written to
// `streams` with the status they end the run with.
Parsed parse_options(int argc, const char* const* argv, Streams& streams);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_OPTIONS_H
