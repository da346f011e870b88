// The time model's inner operations and the process-wide zone's writer,
// for the tickdate command, the tests, the fuzz targets and the benchmarks.
// Not installed: users of the library have tickdate/timemodel.h.
#ifndef TICKDATE_TIMEMODEL_INTERNAL_H
#define TICKDATE_TIMEMODEL_INTERNAL_H

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "tickdate/calendar.h"
#include "tickdate/timemodel.h"
#include "tickdate/wrapping.h"

namespace tickdate {

// --- The process-wide zone -------------------------------------------------

// Makes `rule` the active zone, derived data and all. load_zone_rule() and
// the tests' and fuzz targets' set-up are its callers.
void install_zone_rule(const ZoneRule& rule) noexcept;

// The active rule, and 1 exactly when it has daylight saving: what the
// command passes as the hint of every date argument.
inline const ZoneRule& active_zone_rule() noexcept { return active_zone().rule(); }
inline std::int32_t daylight_flag() noexcept { return active_zone().daylight_flag(); }

// --- Zone rule -------------------------------------------------------------

// 1 exactly when `rule` has daylight saving: a non-empty daylight name.
constexpr std::int32_t daylight_flag_of(const ZoneRule& rule) noexcept {
    return rule.dst_name[0] != '\0' ? 1 : 0;
}

// Whether the nine window fields keep the ranges that ZoneRule states.
[[nodiscard]] bool window_in_range(const ZoneRule& rule) noexcept;

// The process environment, a null-terminated list of "NAME=value" strings
// in the host's order; null when the host gives none. The time model's one
// host-specific call, in environment.cpp.
[[nodiscard]] const char* const* process_environment() noexcept;

// The value of the first `TZ` entry of `environment` (a null-terminated list
// of "NAME=value" strings, in order), its name matched in any letter case;
// null when there is none.
[[nodiscard]] const char* find_tz_value(const char* const* environment) noexcept;

// read_tz_value() over `base` instead of the built-in rule: what the text
// does not set keeps `base`'s value.
[[nodiscard]] ZoneReading read_tz_value_over(const char* tz_value, const ZoneRule& base) noexcept;

// --- Daylight-saving window ------------------------------------------------

// The days of the year (0-based) on which daylight saving starts and ends.
// They are not reduced to the year: a day past its end never matches.
struct DstWindow {
    std::int32_t start_yday;
    std::int32_t end_yday;
};

// The window of `rule` for a year with the given leap flag (1 when it has a
// 29 February) and weekday of 1 January (0 = Sunday).
[[nodiscard]] DstWindow dst_window(const ZoneRule& rule, std::int32_t leap,
                                   std::int32_t jan1_weekday) noexcept;

// What make_zone() derives from a zone's rule, and the conversions read.
struct ZoneTables {
    // Fills the tables of a zone under construction from its rule.
    static void fill(Zone& zone) noexcept;
    // dst_window() of the zone's rule, as make_zone() stored it.
    [[nodiscard]] static DstWindow window(const Zone& zone, std::int32_t leap,
                                          std::int32_t jan1_weekday) noexcept {
        const Zone::WindowDays& days = zone.windows_[leap][jan1_weekday];
        return {days[0], days[1]};
    }
    // start_time + shift and end_time - shift, wrapped to 32 bits.
    [[nodiscard]] static std::int32_t start_hour_end(const Zone& zone) noexcept {
        return zone.start_hour_end_;
    }
    [[nodiscard]] static std::int32_t end_hour_start(const Zone& zone) noexcept {
        return zone.end_hour_start_;
    }
};

// Classifies second `second_of_day` of day `yday` under `window` and the
// times and shift of `zone`'s rule. With `report_end_hour` false the
// repeated hour is reported as Standard. A window whose start lies after its
// end spans the turn of the year.
[[nodiscard]] DstClass classify_dst(const Zone& zone, DstWindow window, std::int32_t yday,
                                    std::int32_t second_of_day, bool report_end_hour) noexcept;

// The seconds from 1 January of a standard year of `length` days, after
// its first and within it, at which classify_dst() under `window` can
// change its class: the midnights that start and end each window day, and
// on the start day the start time and the end of the skipped hour, on the
// end day the start of the repeated hour and the end time (those within
// the day). In increasing order: a day of two midnights and two
// thresholds at each end of the window, or one day of both ends' four.
struct WindowMoments {
    static constexpr int max_count = 8;
    int count;
    std::uint32_t seconds[max_count];
};
[[nodiscard]] WindowMoments window_moments(const Zone& zone, DstWindow window,
                                           std::int32_t length) noexcept;

// Whether the clock shows standard second `standard_second` (a value minus
// the zone's offset, 0 or more) moved by the shift: daylight time or the
// skipped stretch.
[[nodiscard]] bool shows_daylight(const Zone& zone, std::int64_t standard_second) noexcept;

// The first standard second after `standard_second`, and at most `limit`,
// at which shows_daylight() differs from the second before; -1 when none.
[[nodiscard]] std::int64_t next_side_change(const Zone& zone, std::int64_t standard_second,
                                            std::int64_t limit) noexcept;

// --- Conversions -----------------------------------------------------------

// The wall-clock reading `local` as seconds of the local clock since
// 1970-01-01 00:00:00, its month first carried into the year and every other
// field taken as it is; false when the year lies outside 1970..2037.
[[nodiscard]] bool wall_seconds_of(BrokenDownTime local, std::int64_t& wall) noexcept;

// How break_down_time() reads and shows a moment.
enum class BreakDownMode {
    // The clock as it shows on the wall: the shift applies in StartHour and
    // Daylight, and the repeated hour is reported as Standard.
    Display,
    // Reads the seconds as a wall-clock sum taken as standard time: only
    // StartHour takes the shift, and the repeated hour is reported as EndHour.
    Classify,
};

// Fills `record` with the local calendar fields of `*value` under `zone`.
// Returns `&record`, or null, leaving `record` untouched, when `value` is
// null, is -1, or lies before 1970-01-01 00:00:00 local standard time.
BrokenDownTime* break_down_time(const Zone& zone, const TimeValue* value, BrokenDownTime& record,
                                BreakDownMode mode) noexcept;

// The two values that can show wall-clock second `wall`: w + offset on the
// standard side and w + offset - shift on the daylight side, in order.
struct LookupCandidates {
    std::int64_t earlier;
    std::int64_t later;
};
[[nodiscard]] LookupCandidates lookup_candidates(const Zone& zone, std::int64_t wall) noexcept;

// look_up_local() of a reading of wall-clock second `wall`, which
// time_of_local() with the hint 1 places at `value` (not -1), once it is
// known which of its candidates show it (`shows_later` false when the two
// are one): the kind, and the clock's change where it jumps over or goes
// back over the reading.
[[nodiscard]] LocalLookup lookup_of_passes(const Zone& zone, TimeValue value, std::int64_t wall,
                                           LookupCandidates candidates, bool shows_earlier,
                                           bool shows_later) noexcept;

// --- Many values at once --------------------------------------------------
//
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

// Two adjacent fields of a record as the word that holds them in memory,
// `first` at the lower address.
constexpr std::uint64_t field_pair(std::int32_t first, std::int32_t second) noexcept {
    constexpr bool little = std::endian::native == std::endian::little;
    const auto low = static_cast<std::uint32_t>(little ? first : second);
    const auto high = static_cast<std::uint32_t>(little ? second : first);
    return std::uint64_t{high} << 32u | low;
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
constexpr std::int32_t shown_shift(std::int32_t side, std::int32_t shift) noexcept {
    return shift & -static_cast<std::int32_t>((12u >> static_cast<std::uint32_t>(side + 1)) & 1u);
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

// For a caller that converts values one at a time under one zone, many of
// them: local_time_of() and time_of_local() (without rewriting `reading`)
// from tables it filled once for the zone with fill_batch_tables(), without
// and with the repeated hour. Both equal the plain calls on every input.
[[nodiscard]] bool local_time_of(const Zone& zone, const BatchTables& tables, TimeValue value,
                                 BrokenDownTime& result) noexcept;
[[nodiscard]] TimeValue time_of_local(const Zone& zone, const BatchTables& tables,
                                      const BrokenDownTime& reading) noexcept;

// The record arrays of the batches are the bytes of `count` records, each
// copied in and out with memcpy, so that a C caller's array of structs of
// the same layout serves.

// An element of a batch of time values, which are signed: a negative one
// lies before 1970 and one of 64 bits past the 32 after 2038, so neither
// has a local time, as -1 has none, and each is taken as -1. (Only the
// command reads its unsigned numbers past 2^31 as negative values.)
constexpr TimeValue batch_time_value(std::int32_t value) noexcept { return value < 0 ? -1 : value; }
constexpr TimeValue batch_time_value(std::int64_t value) noexcept {
    return value >= 0 && value <= std::numeric_limits<TimeValue>::max()
               ? static_cast<TimeValue>(value)
               : -1;
}

// local_time_of() of values[0..count) into the records at `records`
// (zero-filled where a value has no local time), and 1 or 0 into
// converted[i] when `converted` is not null; returns how many converted.
std::size_t local_times_of_values(const Zone& zone, const TimeValue* values, std::size_t count,
                                  void* records, unsigned char* converted) noexcept;
std::size_t local_times_of_values(const Zone& zone, const std::int64_t* values, std::size_t count,
                                  void* records, unsigned char* converted) noexcept;

// The wall clock of values[0..count) as seconds since 1970 of the local
// clock, with their tm_isdst into classes[i] when `classes` is not null;
// no_wall and no_class where a value has no local time. Returns how many
// have one.
std::size_t wall_seconds_of_values(const Zone& zone, const TimeValue* values, std::size_t count,
                                   std::int64_t* walls, std::int8_t* classes, std::int64_t no_wall,
                                   std::int8_t no_class) noexcept;
std::size_t wall_seconds_of_values(const Zone& zone, const std::int64_t* values, std::size_t count,
                                   std::int64_t* walls, std::int8_t* classes, std::int64_t no_wall,
                                   std::int8_t no_class) noexcept;

// time_of_local() of a copy of each of the records at `readings` into
// values[0..count); returns how many are not -1.
std::size_t times_of_local_readings(const Zone& zone, const void* readings, std::size_t count,
                                    TimeValue* values) noexcept;

// look_up_local() of each of the records at `readings` into the
// LocalLookup records at `lookups`; returns how many are not of kind None.
std::size_t look_up_readings(const Zone& zone, const void* readings, std::size_t count,
                             void* lookups) noexcept;

// Below this many elements a batch converts each one by the single call
// rather than build its tables.
inline constexpr std::size_t batch_table_threshold = 128;

}  // namespace tickdate

#endif  // TICKDATE_TIMEMODEL_INTERNAL_H
