// The common lines, a plain value or a plain date and time, converted
// without first splitting them into words.
#ifndef TICKDATE_LINES_PLAIN_LINES_H
#define TICKDATE_LINES_PLAIN_LINES_H

#include <cstddef>

#include "line_filter.h"

namespace tickdate::lines {

// Converts the line of `length` bytes, its LF taken off (and here a CR
// before it), into `result`; 0 when it is none that converts so.
// line[length] is writable, and restored.
std::size_t convert_plain_line(const Filter& filter, char* line, std::size_t length, char* result);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_PLAIN_LINES_H
