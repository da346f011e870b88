// The header of an input of tickdate-lines: its first record, passed
// through, with the name of the added field after its field's name under
// --add, and the field that -f NAME names found in it.
#ifndef TICKDATE_LINES_HEADER_H
#define TICKDATE_LINES_HEADER_H

#include <cstddef>

#include "pipeline.h"

namespace tickdate::lines {

// What take_header() gives when the bytes end before the header or, for
// the default name of an added field, before the record after it.
inline constexpr std::size_t header_needs_more = static_cast<std::size_t>(-1);

// Writes the header that starts the `size` bytes at `begin`, once the
// results before it are, and sets the filter's field to the one that -f
// NAME names; returns the bytes it took, its terminator included, or
// header_needs_more while `input_ends` is false. A name that the header
// lacks is a usage error: reported, and the run is stopped, with 0 bytes
// taken. False from `written` once standard output has failed.
std::size_t take_header(Run& run, char* begin, std::size_t size, bool input_ends, bool& written);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_HEADER_H
