// The tickdate command as a function, so that it runs the same in the
// executable and in process under a fuzzer.
#ifndef TICKDATE_DRIVER_H
#define TICKDATE_DRIVER_H

#include <cstdio>

#include "platform.h"

namespace tickdate {

// Converts argv[1..argc-1] in order, writing result lines to `out` and the
// usage text and diagnostics to `err`, and returns the exit status: 0 after
// the last argument, 255 once the usage text has been written (the help
// switch, no arguments, or the first argument that cannot be converted) or
// when `out` could not be written. Loads the zone rule from TZ first, unless
// there are no arguments. Buffering is the caller's.
int run_tickdate(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                 OutputBuffering buffering);

// run_tickdate() with OutputBuffering::Lines.
int run_tickdate(int argc, const char* const* argv, std::FILE* out, std::FILE* err);

}  // namespace tickdate

#endif  // TICKDATE_DRIVER_H
