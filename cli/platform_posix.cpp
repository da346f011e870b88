#include <unistd.h>

#include <cstdio>

#include "platform.h"

namespace tickdate {

namespace {

char output_buffer[4096];
char error_buffer[4096];

}  // namespace

void set_up_standard_streams() {
    std::setvbuf(stdout, output_buffer, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF,
                 sizeof output_buffer);
    // Every error text ends with a line end, so line buffering writes each
    // whole, and never flushes standard output first.
    std::setvbuf(stderr, error_buffer, _IOLBF, sizeof error_buffer);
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
