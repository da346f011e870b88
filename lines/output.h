// The two output streams of tickdate-lines, written as a Sink says: to a
// descriptor, or only counted.
#ifndef TICKDATE_LINES_OUTPUT_H
#define TICKDATE_LINES_OUTPUT_H

#include <cstddef>

#include "run_lines.h"

namespace tickdate::lines {

// Writes `size` bytes of whole lines to `sink`; `failed` is set when they
// cannot be written. A run asked to end by a signal ends after the write.
void write_sink(Sink& sink, const char* bytes, std::size_t size, bool& failed);

// A text on standard error, in up to five pieces; a failure to write it is
// not reported.
void say(Streams& streams, const char* text);
void say(Streams& streams, const char* first, const char* second, const char* third = "",
         const char* fourth = "", const char* fifth = "");

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_OUTPUT_H
