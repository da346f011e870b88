#include <unistd.h>

#include <cstdio>

#include "platform.h"

namespace tickdate {

namespace {

char output_buffer[output_block_size];
char error_buffer[4096];

}  // namespace

OutputBuffering set_up_standard_streams() {
    const bool terminal = isatty(STDOUT_FILENO) != 0;
    std::setvbuf(stdout, output_buffer, terminal ? _IOLBF : _IOFBF, sizeof output_buffer);
    // Every error text ends with a line end, so line buffering writes each
    // whole, and never flushes standard output first.
    std::setvbuf(stderr, error_buffer, _IOLBF, sizeof error_buffer);
    return terminal ? OutputBuffering::Lines : OutputBuffering::Blocks;
}

void write_result_line(const char* line, std::size_t length, std::FILE* out) {
#ifdef __GLIBC__
    fwrite_unlocked(line, 1, length, out);
#else
    std::fwrite(line, 1, length, out);
#endif
}

void end_error_text(std::FILE* /*err*/) {}

}  // namespace tickdate
