// The tables of a batch, for a caller that converts many values one at a
// time under one zone: filled once, then read by each conversion.
#ifndef TICKDATE_BATCH_H
#define TICKDATE_BATCH_H

#include <cstddef>

#include "tickdate/side_tables.h"
#include "tickdate/timemodel.h"

namespace tickdate {

// The tables of a batch of `count` elements, some 21 KiB: the side table,
// and for a batch of PieceTable::threshold elements or more the piece
// table. A zone without daylight saving has one stretch a year, of class -1.
struct BatchTables {
    SideTable sides;
    PieceTable pieces;
    bool has_pieces;
};
void fill_batch_tables(const Zone& zone, bool report_end_hour, std::size_t count,
                       BatchTables& tables) noexcept;

// For a caller that converts values one at a time under one zone, many of
// them: local_time_of() and time_of_local() (without rewriting `reading`)
// from tables it filled once for the zone with fill_batch_tables(), without
// and with the repeated hour. Both equal the plain calls on every input.
[[nodiscard]] bool local_time_of(const Zone& zone, const BatchTables& tables, TimeValue value,
                                 BrokenDownTime& result) noexcept;
[[nodiscard]] TimeValue time_of_local(const Zone& zone, const BatchTables& tables,
                                      const BrokenDownTime& reading) noexcept;

// Below this many elements a batch converts each one by the single call
// rather than build its tables.
inline constexpr std::size_t batch_table_threshold = 128;

}  // namespace tickdate

#endif  // TICKDATE_BATCH_H
