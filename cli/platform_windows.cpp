// The Microsoft C runtime has no line buffering (_IOLBF means full
// buffering there), so both kinds are full buffering plus flushes: after each
// result line when standard output is a terminal, after each error text
// always. Text mode, the runtime's default, ends lines with CR LF.
#include <io.h>

#include <cstdio>

#include "platform.h"

namespace tickdate {

namespace {

char output_buffer[4096];
char error_buffer[4096];

// Standard output when it is a terminal; null otherwise.
std::FILE* line_flushed_output = nullptr;

}  // namespace

void set_up_standard_streams() {
    std::setvbuf(stdout, output_buffer, _IOFBF, sizeof output_buffer);
    std::setvbuf(stderr, error_buffer, _IOFBF, sizeof error_buffer);
    if (_isatty(_fileno(stdout)) != 0) {
        line_flushed_output = stdout;
    }
}

void write_result_line(const char* line, std::size_t length, std::FILE* out) {
    // msvcrt.dll has no unlocked writes; the lock is uncontended.
    std::fwrite(line, 1, length, out);
    if (out == line_flushed_output) {
        std::fflush(out);
    }
}

void end_error_text(std::FILE* err) { std::fflush(err); }

}  // namespace tickdate
