// The messages of tickdate-lines as a block of lines stores them: each
// line's number, then the message's text from ": " on, which
// show_messages() completes with the command's and the input's names.
#ifndef TICKDATE_LINES_MESSAGES_H
#define TICKDATE_LINES_MESSAGES_H

#include <cstddef>
#include <cstdint>

#include "line_filter.h"

namespace tickdate::lines {

// Stores ": cannot convert "TEXT": REASON" for line `number`, TEXT being
// the first max_shown_length bytes of `text` with quotes, backslashes and
// control bytes escaped, and "..." after them when there are more.
void put_message(const char* text, std::size_t length, std::uint64_t number, const char* reason,
                 Block& messages);

// Stores ": TEXT" for line `number`.
void put_note(std::uint64_t number, const char* text, Block& messages);

// Writes the decimal digits of `value`; returns the end.
char* put_number(char* out, std::uint64_t value);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_MESSAGES_H
