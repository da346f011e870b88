// The tables of each year's stretches of one class, and of the pieces of
// 2^17 seconds within one stretch, that classify the values of a batch.
#ifndef TICKDATE_SIDE_TABLES_H
#define TICKDATE_SIDE_TABLES_H

#include <cstddef>
#include <cstdint>

#include "tickdate/calendar.h"
#include "tickdate/dst_window.h"
#include "tickdate/timemodel.h"

namespace tickdate {

// The class of a moment depends only on its standard second (the value
// minus the offset), and within one year it changes only at the midnights
// of the window's start and end days and of the days after them, and at
// the thresholds of the rule's times on those two days. So a table of each
// year's stretches of one class, built once for a batch, classifies every
// value with a few comparisons.

// The stretches of one standard year: stretch i runs from bounds[i - 1]
// (from 1 January for stretch 0) up to bounds[i], standard seconds since
// 1970-01-01 00:00:00; unused bounds are UINT32_MAX, past every second.
struct YearSides {
    static constexpr int max_bounds = WindowMoments::max_count;
    std::uint32_t bounds[max_bounds];
    std::int8_t classes[max_bounds + 1];  // DstClass values
    std::uint32_t first_second;           // of 1 January
};

// The years 1970..2038, which hold every standard second 0..2147483647.
struct SideTable {
    static constexpr int year_count = 69;
    // The most bounds that any year uses.
    int bound_count;
    YearSides years[year_count];
};

// The stretches of every year under `zone`, classified as classify_dst()
// does with `report_end_hour`; one stretch of class -1 a year for a zone
// without daylight saving.
void fill_side_table(const Zone& zone, bool report_end_hour, SideTable& table) noexcept;

// The class of standard second `standard_second` (0..2147483647), counting
// the first `bounds` bounds of its year (a table's bound_count or more).
template <int bounds>
[[nodiscard]] inline std::int32_t side_class(const SideTable& table,
                                             std::uint32_t standard_second) noexcept {
    const std::uint32_t day = standard_second / 86400u;
    const YearSides& year = table.years[year_of_day_since_1970(day) - first_convertible_year];
    int stretch = 0;
    for (int i = 0; i < bounds; ++i) {
        stretch += standard_second >= year.bounds[i] ? 1 : 0;
    }
    return year.classes[stretch];
}

// The class of each piece of 2^17 standard seconds that lies within one
// stretch of a side table, and `mixed` for the others: a value's class is
// then one load from 16 KiB, and its year's stretches are read only in the
// few pieces that a change of class cuts.
struct PieceTable {
    static constexpr int bits = 17;
    static constexpr std::size_t count = std::size_t{1} << (31 - bits);
    static constexpr std::int8_t mixed = 127;
    // Worth its 2^14 entries from this many values on.
    static constexpr std::size_t threshold = 16384;
    std::int8_t entries[count];
};

void fill_piece_table(const SideTable& table, PieceTable& pieces) noexcept;

// A piece table of mixed pieces only, for the batches that have none: every
// element then takes the same path, with no test for the table.
extern const PieceTable all_mixed_pieces;

}  // namespace tickdate

#endif  // TICKDATE_SIDE_TABLES_H
