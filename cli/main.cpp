// tickdate: converts each argument between a Unix time value and a local
// date and time under the zone rule in TZ.
#include <unistd.h>

#include <cstdio>

#include "driver.h"

namespace {

// Standard output is fully buffered in 4096 bytes unless it is a terminal;
// standard error is line-buffered, so each of its lines is written whole and
// never flushes standard output first.
char output_buffer[tickdate::output_block_size];
char error_buffer[4096];

}  // namespace

int main(int argc, char** argv) {
    const bool terminal = isatty(STDOUT_FILENO) != 0;
    std::setvbuf(stdout, output_buffer, terminal ? _IOLBF : _IOFBF, sizeof output_buffer);
    std::setvbuf(stderr, error_buffer, _IOLBF, sizeof error_buffer);
    return tickdate::run_tickdate(
        argc, argv, stdout, stderr,
        terminal ? tickdate::OutputBuffering::Lines : tickdate::OutputBuffering::Blocks);
}
