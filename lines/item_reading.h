// The reading of an item in full: its words split, each checked to its end,
// and the item converted or the reason it does not convert.
#ifndef TICKDATE_LINES_ITEM_READING_H
#define TICKDATE_LINES_ITEM_READING_H

#include <cstddef>
#include <cstdint>

#include "line_filter.h"
#include "messages.h"
#include "tickdate/timemodel.h"

namespace tickdate::lines {

struct ItemResult {
    Reason reason;
    std::size_t length;       // of the result line in `result`, "\n" included; 0: no item
    std::int32_t offset = 0;  // OffsetNotInForce: the offset written, east of UTC
};

// Converts the item of `length` bytes at `item` (item[length] writable, and
// restored) into `result`, which holds result_line_size + zone_name_size
// bytes.
ItemResult convert_item(const Filter& filter, char* item, std::size_t length, char* result);

// The zone name in force appended to the local time of `length` bytes in
// `result`; the new length.
std::size_t with_zone_name(const Filter& filter, const BrokenDownTime& local, char* result,
                           std::size_t length);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_ITEM_READING_H
