// The command's calls that differ between hosts: how its standard streams
// are buffered and how result lines and error texts reach them. Everything
// else the command writes is the same bytes on every host.
#ifndef TICKDATE_PLATFORM_H
#define TICKDATE_PLATFORM_H

#include <cstddef>
#include <cstdio>

namespace tickdate {

// Standard output: line-buffered when it is a terminal (a character
// device), otherwise written in 4096-byte blocks. Standard error: each text
// complete when written, without flushing standard output first. Call once,
// before anything is written.
void set_up_standard_streams();

// Writes one result line, "\n" included. The command has one thread, so
// the stream is not locked.
void write_result_line(const char* line, std::size_t length, std::FILE* out);

// Ends a text written to `err` (a diagnostic, the usage text): where the
// host's C library has no line buffering, writes it out now.
void end_error_text(std::FILE* err);

}  // namespace tickdate

#endif  // TICKDATE_PLATFORM_H
