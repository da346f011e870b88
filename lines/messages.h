// The messages of the lines that do not convert: why each did not, and the
// form a message is stored in until its block's turn to be written comes.
#ifndef TICKDATE_LINES_MESSAGES_H
#define TICKDATE_LINES_MESSAGES_H

#include <cstddef>
#include <cstdint>

#include "line_filter.h"

namespace tickdate::lines {

enum class Reason {
    None,
    OutOfRange,
    NoLocalTime,
    Switch,
    ExtraWords,
    NulByte,
    TextAfter,
    Month,
    Day,
    Hour,
    Minute,
    Second,
    HexWithoutPrefix,
    NoField,
    NotANumber,
    MissingPart,
    OffsetOutOfRange,
    FractionTooFine,
    OffsetNotInForce,
};

// Each stores the message of line `number`, showing the `length` bytes at
// `text`, into `messages`, which has message_room() left; `offset` (east
// of UTC) is the one that OffsetNotInForce names.
void store_message(const char* text, std::size_t length, std::uint64_t number, Reason reason,
                   Block& messages, std::int32_t offset = 0);
void store_missing_field(const char* text, std::size_t length, std::uint64_t number,
                         std::uint32_t field, Block& messages);
void store_long_line(const char* text, std::size_t length, std::uint64_t number, Block& messages);

// Stores a message of line `number` that shows no text of it: ": NOTE".
void store_note(std::uint64_t number, const char* note, Block& messages);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_MESSAGES_H
