// The tables of each year's stretches of one class that the batches read,
// and the piece table that spares most elements the search of their year.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "tickdate/batch.h"
#include "tickdate/batch_loops.h"
#include "tickdate/calendar.h"
#include "tickdate/dst_window.h"
#include "tickdate/side_tables.h"

namespace tickdate {

namespace {

// The stretches of one kind of year (leap flag and weekday of 1 January),
// in seconds from its 1 January.
struct KindSides {
    int count;  // bounds
    // Strictly ascending: bounds[i] is the first second of stretch i + 1, and classes[count] holds
    // from the last bound to the end of the year.
    std::uint32_t bounds[YearSides::max_bounds];
    std::int8_t classes[YearSides::max_bounds + 1];
};

KindSides kind_sides(const Zone& zone, bool report_end_hour, const StandardYear& year) {
    const DstWindow window = year.window;
    const WindowMoments moments = window_moments(zone, year);
    // Between two neighbouring moments the class cannot change, so sampling it at second 0 and at
    // each moment describes the whole year.
    const auto class_at = [&](std::uint32_t second) {
        return static_cast<std::int8_t>(
            classify_dst(zone, window, static_cast<std::int32_t>(second / seconds_per_day),
                         static_cast<std::int32_t>(second % seconds_per_day), report_end_hour));
    };
    // A bound only where the class differs from the stretch before it.
    KindSides sides{};
    sides.classes[0] = class_at(0);
    for (int i = 0; i < moments.count; ++i) {
        const std::int8_t found = class_at(moments.seconds[i]);
        // With a start day of 94, a start time of 7200 and a skipped hour ending at 10800,
        // midnight (8121600) is still Standard and is dropped, 8128800 opens StartHour, 8132400
        // opens Daylight, and the next midnight is dropped again.
        if (found != sides.classes[sides.count]) {
            sides.bounds[sides.count++] = moments.seconds[i];
            sides.classes[sides.count] = found;
        }
    }
    return sides;
}

}  // namespace

// With every entry mixed, no element is spared the search of its year.
constexpr PieceTable all_mixed_pieces = [] {
    PieceTable pieces{};
    for (std::int8_t& entry : pieces.entries) {
        entry = PieceTable::mixed;
    }
    return pieces;
}();

// A piece covers 2^bits seconds and gets a class only when it lies wholly within one stretch of
// one year. A piece that straddles a bound or New Year stays mixed, even if the class is the same
// on both sides of New Year.
void fill_piece_table(const SideTable& table, PieceTable& pieces) noexcept {
    for (std::int8_t& entry : pieces.entries) {
        entry = PieceTable::mixed;
    }
    for (std::int32_t index = 0; index < SideTable::year_count; ++index) {
        const YearSides& year = table.years[index];
        // The last year is cut off at 2^31, one past the largest signed 32-bit second.
        const std::uint64_t year_end = index + 1 < SideTable::year_count
                                           ? table.years[index + 1].first_second
                                           : std::uint64_t{1} << 31;
        std::uint64_t low = year.first_second;
        for (int stretch = 0; stretch <= YearSides::max_bounds && low < year_end; ++stretch) {
            // Unused bounds hold the largest 32-bit value, which is never below year_end, so the
            // last real stretch runs to year_end and the loop then stops.
            const std::uint64_t high =
                stretch < YearSides::max_bounds && year.bounds[stretch] < year_end
                    ? year.bounds[stretch]
                    : year_end;
            // The start is rounded up and the end down. If bits were 4, a stretch from 20 to 70
            // would fill pieces 2 and 3, seconds 32 to 63.
            const std::uint64_t first_whole =
                (low + (std::uint64_t{1} << PieceTable::bits) - 1) >> PieceTable::bits;
            const std::int8_t entry = year.classes[stretch];
            for (std::uint64_t piece = first_whole; piece < (high >> PieceTable::bits); ++piece) {
                pieces.entries[piece] = entry;
            }
            low = high;
        }
    }
}

namespace {

// The stretches of one kind of year: a zone without daylight saving has
// one, of class -1.
KindSides sides_of_kind(const Zone& zone, bool report_end_hour, const StandardYear& year) {
    if (zone.daylight_flag() != 0) {
        return kind_sides(zone, report_end_hour, year);
    }
    KindSides sides{};
    // The count stays 0, so this class covers the whole year and the window is not consulted.
    sides.classes[0] = -1;
    return sides;
}

// Every slot is filled, so a reader can compare against a fixed number of bounds without knowing
// the count: no 31-bit second reaches the filler bounds, and the classes past the count repeat the
// last one.
void store_year_sides(const KindSides& kind, std::uint32_t first_second, YearSides& sides) {
    for (int i = 0; i < YearSides::max_bounds; ++i) {
        sides.bounds[i] = i < kind.count ? first_second + kind.bounds[i]
                                         : std::numeric_limits<std::uint32_t>::max();
        sides.classes[i] = kind.classes[i < kind.count ? i : kind.count];
    }
    sides.classes[YearSides::max_bounds] = kind.classes[kind.count];
    sides.first_second = first_second;
}

}  // namespace

void fill_side_table(const Zone& zone, bool report_end_hour, SideTable& table) noexcept {
    // Each kind's stretches once, at the first year of that kind.
    KindSides kinds[2][7];
    // An entry of `kinds` may be read only once its flag here is set. Leap flag and weekday give
    // fourteen kinds at most, however many years the table has.
    bool known[2][7] = {};
    table.bound_count = 0;
    for (std::int32_t index = 0; index < SideTable::year_count; ++index) {
        const StandardYear year = standard_year(zone, first_convertible_year + index);
        KindSides& kind = kinds[year.leap][year.jan1_weekday];
        if (!known[year.leap][year.jan1_weekday]) {
            kind = sides_of_kind(zone, report_end_hour, year);
            known[year.leap][year.jan1_weekday] = true;
        }
        store_year_sides(kind, static_cast<std::uint32_t>(year.first_second), table.years[index]);
        // The largest count of all years, since one loop has to serve the whole table.
        table.bound_count = kind.count > table.bound_count ? kind.count : table.bound_count;
    }
}

void fill_batch_tables(const Zone& zone, bool report_end_hour, std::size_t count,
                       BatchTables& tables) noexcept {
    fill_side_table(zone, report_end_hour, tables.sides);
    // For a smaller batch `pieces` is left as it was and must not be read.
    tables.has_pieces = count >= PieceTable::threshold;
    if (tables.has_pieces) {
        fill_piece_table(tables.sides, tables.pieces);
    }
}

TableLoop prepare_batch(const Zone& zone, bool report_end_hour, std::size_t count,
                        BatchTables& tables) noexcept {
    fill_batch_tables(zone, report_end_hour, count, tables);
    // A window inside the year normally needs four bounds when the end hour is reported, two
    // around each special hour, and three when it is not.
    return tables.sides.bound_count <= 4 ? TableLoop::FourBounds : TableLoop::AllBounds;
}

TableLoop prepare_batch(const Zone& zone, std::size_t count, BatchTables& placing,
                        BatchTables& showing) noexcept {
    // The placing tables tell the repeated hour apart as EndHour; the showing tables count it as
    // Standard.
    const TableLoop placing_loop = prepare_batch(zone, true, count, placing);
    const TableLoop showing_loop = prepare_batch(zone, false, count, showing);
    // One loop runs over both sets of tables, so the four-bound loop is chosen only if both fit
    // it.
    return placing_loop == TableLoop::FourBounds ? showing_loop : TableLoop::AllBounds;
}

}  // namespace tickdate
