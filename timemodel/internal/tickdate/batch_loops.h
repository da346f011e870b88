// What the loops of the batches share: the tables as they read them, the
// shift by class without a branch and the records stored word by word.
#ifndef TICKDATE_BATCH_LOOPS_H
#define TICKDATE_BATCH_LOOPS_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "tickdate/batch.h"
#include "tickdate/side_tables.h"

namespace tickdate {

// Two adjacent fields of a record as the word that holds them in memory,
// `first` at the lower address.
constexpr std::uint64_t field_pair(std::int32_t first, std::int32_t second) noexcept {
    constexpr bool little = std::endian::native == std::endian::little;
    const auto low = static_cast<std::uint32_t>(little ? first : second);
    const auto high = static_cast<std::uint32_t>(little ? second : first);
    return std::uint64_t{high} << 32u | low;
}

// The field at the lower address, and the one at the higher, of a word that
// field_pair() made.
constexpr std::int32_t first_of_pair(std::uint64_t pair) noexcept {
    constexpr bool little = std::endian::native == std::endian::little;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(little ? pair : pair >> 32u));
}
constexpr std::int32_t second_of_pair(std::uint64_t pair) noexcept {
    constexpr bool little = std::endian::native == std::endian::little;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(little ? pair >> 32u : pair));
}

// The calendar fields of one day as the words of a record that hold them:
// a batch stores a record in five words where field by field takes nine
// stores, and the stores and the divisions, not the lookups, bound it.
struct DayWords {
    std::uint64_t hour_mday;  // tm_mday beside a tm_hour of 0
    std::uint64_t mon_year;   // tm_mon beside tm_year
    std::uint64_t wday_yday;  // tm_wday beside tm_yday
};

// The words of every day that a local clock can show: day 0 is
// 1969-12-31, where standard second 0 lands when a shift of up to a day
// moves it back; the last is 2038-01-20, where standard second 2^31 - 1
// lands when the largest shift moves it on. Some 600 KiB, made at compile
// time.
struct DayWordTable {
    static constexpr std::uint32_t count = 24858;
    DayWords days[count];
};
extern const DayWordTable day_words;

// What a batch's loop reads of its tables, as pointers that stay in
// registers: its stores through byte pointers could otherwise be taken to
// change the tables' own fields, which would then be read again for every
// element.
struct TableView {
    const SideTable* sides;
    const PieceTable* pieces;  // all_mixed_pieces without a piece table
};

[[nodiscard]] inline TableView view_of(const BatchTables& tables) noexcept {
    return {&tables.sides, tables.has_pieces ? &tables.pieces : &all_mixed_pieces};
}

// The class of standard second `second`: from its piece when the piece lies
// within one stretch, otherwise from its year's stretches.
template <int bounds>
[[nodiscard]] inline std::int32_t side_of(TableView tables, std::uint32_t second) noexcept {
    const std::int8_t entry = tables.pieces->entries[second >> PieceTable::bits];
    return entry != PieceTable::mixed ? entry : side_class<bounds>(*tables.sides, second);
}

// The shift that the clock shows at a moment of class `side` (-1..3):
// all of it in StartHour and Daylight, else none. Without a branch, which
// the classes of a batch in no order would mispredict: bit side + 1 of
// 0b01100 says.
constexpr std::uint32_t shows_shift(std::int32_t side) noexcept {
    return (12u >> static_cast<std::uint32_t>(side + 1)) & 1u;
}
constexpr std::int32_t shown_shift(std::int32_t side, std::int32_t shift) noexcept {
    return shift & -static_cast<std::int32_t>(shows_shift(side));
}

// The seconds, from 0 on, whose value and standard second (the value less
// the offset) both lie in 0..2147483647: first..first + span. An unsigned
// difference from `first` tests both at once.
struct ConvertibleSeconds {
    std::uint64_t first;
    std::uint64_t span;
};
constexpr ConvertibleSeconds convertible_seconds(std::int32_t offset) noexcept {
    const std::int64_t first = offset > 0 ? offset : 0;
    constexpr std::int64_t most = std::numeric_limits<std::int32_t>::max();
    const std::int64_t last = offset < 0 ? most + offset : most;
    return {static_cast<std::uint64_t>(first), static_cast<std::uint64_t>(last - first)};
}

// The shift that time_of_local() takes off a reading of class `side`
// (-1..3, as classified with the repeated hour) with tm_isdst `hint`:
// all of it in Daylight, and in EndHour when the hint is not zero.
constexpr std::int32_t daylight_correction(std::int32_t side, std::int32_t hint,
                                           std::int32_t shift) noexcept {
    const std::uint32_t classes = 8u | (static_cast<std::uint32_t>(hint != 0) << 4u);
    return shift &
           -static_cast<std::int32_t>((classes >> static_cast<std::uint32_t>(side + 1)) & 1u);
}

// How a batch reads its tables: a loop over the first four bounds of a
// year when no year of the tables has more, else over all of them. (Below
// batch_table_threshold elements a batch fills no tables: it converts each
// element by the single call, and declares its tables only past that test,
// which keeps its loops as fast as they are.)
enum class TableLoop { FourBounds, AllBounds };

// Fills `tables` as fill_batch_tables() does, for a batch of `count`
// elements (batch_table_threshold or more) under `zone`, and returns the
// loop that reads them.
[[nodiscard]] TableLoop prepare_batch(const Zone& zone, bool report_end_hour, std::size_t count,
                                      BatchTables& tables) noexcept;

// The same for a batch that reads both: `placing` with the repeated hour,
// `showing` without it; FourBounds only when both allow it.
[[nodiscard]] TableLoop prepare_batch(const Zone& zone, std::size_t count, BatchTables& placing,
                                      BatchTables& showing) noexcept;

}  // namespace tickdate

#endif  // TICKDATE_BATCH_LOOPS_H
