// Conversions of many values at once through the tables of each year's
// stretches of one class: the wall-clock seconds of values, the time values
// of readings and the lookups.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

#include "tickdate/batch.h"
#include "tickdate/batch_arrays.h"
#include "tickdate/batch_loops.h"
#include "tickdate/calendar.h"
#include "tickdate/dst_window.h"
#include "tickdate/lookup_parts.h"
#include "tickdate/side_tables.h"
#include "tickdate/wrapping.h"

namespace tickdate {

namespace {

// Gets the wall clock without making calendar fields: the class of the standard second says
// whether the shift is added to it. `tables` must be filled without the repeated hour, so that the
// classes written are the tm_isdst values of local_time_of(). `bounds` must be at least the
// table's bound_count, or later stretches of a year would be missed.
template <int bounds, typename Value>
std::size_t wall_seconds_by_table(const Zone& zone, const BatchTables& tables, const Value* values,
                                  std::size_t count, std::int64_t* walls, std::int8_t* classes,
                                  std::int64_t no_wall, std::int8_t no_class) {
    const TableView view = view_of(tables);
    const std::int32_t offset = zone.offset_seconds();
    const std::int32_t shift = zone.rule().shift;
    // The rare failures are counted, not the successes: a count on the
    // common path ends up in memory, and its store and load then chain the
    // elements one after another.
    std::size_t missing = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const TimeValue value = batch_time_value(values[i]);
        // The offset is subtracted, so a zone behind UTC has a positive one: with 18000, value
        // 18000 is local standard second 0, while 17999 gives -1 and has no local time. The sign
        // test below must come before the cast to unsigned, since a negative second would index
        // past the piece table.
        const std::int32_t standard = wrapping_sub(value, offset);
        std::int64_t wall = no_wall;
        std::int8_t found = no_class;
        if (value != -1 && standard >= 0) {
            const std::int32_t side = side_of<bounds>(view, static_cast<std::uint32_t>(standard));
            // Summed in 64 bits, because the shift can carry the wall clock past 2^31 - 1 or, when
            // negative, below 0.
            wall = std::int64_t{standard} + shown_shift(side, shift);
            found = static_cast<std::int8_t>(side);
        } else {
            ++missing;
        }
        walls[i] = wall;
        if (classes != nullptr) {
            classes[i] = found;
        }
    }
    return count - missing;
}

// time_of_local() of a reading of wall-clock second `wall` with tm_isdst
// `hint`, from tables filled with the repeated hour: the correction that
// time_of_local() makes, without a branch on the class.
template <int bounds>
[[nodiscard]] TimeValue time_of_wall_by_tables(TableView tables, std::int32_t offset,
                                               std::int32_t shift, std::int64_t wall,
                                               std::int32_t hint) {
    const std::int64_t sum = wall + offset;
    if (sum < std::numeric_limits<TimeValue>::min() ||
        sum > std::numeric_limits<TimeValue>::max()) {
        return -1;
    }
    const auto value = static_cast<TimeValue>(sum);
    const std::int32_t standard = wrapping_sub(value, offset);
    std::int64_t corrected = value;
    if (value != -1 && standard >= 0) {
        const std::int32_t side = side_of<bounds>(tables, static_cast<std::uint32_t>(standard));
        corrected -= daylight_correction(side, hint, shift);
    }
    return corrected >= 0 && corrected <= std::numeric_limits<TimeValue>::max()
               ? static_cast<TimeValue>(corrected)
               : -1;
}

// time_of_local() of `reading`, which it leaves as it is, from tables filled
// with the repeated hour.
template <int bounds>
[[nodiscard]] TimeValue time_of_local_by_tables(TableView tables, std::int32_t offset,
                                                std::int32_t shift, const BrokenDownTime& reading) {
    std::int64_t wall = 0;
    if (!wall_seconds_of_reading(reading, wall)) {
        return -1;
    }
    return time_of_wall_by_tables<bounds>(tables, offset, shift, wall, reading.tm_isdst);
}

// The reading at `bytes`, field by field: the loads go straight to the
// registers, where a copy of the whole record would be stored and read
// back. Its tm_wday and tm_yday are never read.
BrokenDownTime loaded_reading(const unsigned char* bytes) {
    // memcpy lets the records lie at any alignment in the caller's bytes.
    const auto field = [bytes](std::size_t offset) {
        std::int32_t value = 0;
        std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    };
    BrokenDownTime reading;
    reading.tm_sec = field(offsetof(BrokenDownTime, tm_sec));
    reading.tm_min = field(offsetof(BrokenDownTime, tm_min));
    reading.tm_hour = field(offsetof(BrokenDownTime, tm_hour));
    reading.tm_mday = field(offsetof(BrokenDownTime, tm_mday));
    reading.tm_mon = field(offsetof(BrokenDownTime, tm_mon));
    reading.tm_year = field(offsetof(BrokenDownTime, tm_year));
    reading.tm_isdst = field(offsetof(BrokenDownTime, tm_isdst));
    return reading;
}

// Places the readings one by one from tables that must be filled with the repeated hour; without
// it the hint in tm_isdst would have no effect. Nothing is written back to the readings.
template <int bounds>
std::size_t times_by_table(const Zone& zone, const BatchTables& tables,
                           const unsigned char* readings, std::size_t count, TimeValue* values) {
    // Read once: the stores to `values` could otherwise be taken to change
    // the zone.
    const TableView view = view_of(tables);
    const std::int32_t offset = zone.offset_seconds();
    const std::int32_t shift = zone.rule().shift;
    std::size_t missing = 0;  // as in wall_seconds_by_table()
    for (std::size_t i = 0; i < count; ++i) {
        const BrokenDownTime reading = loaded_reading(readings + i * sizeof(BrokenDownTime));
        const TimeValue value = time_of_local_by_tables<bounds>(view, offset, shift, reading);
        values[i] = value;
        if (value == -1) {
            ++missing;
        }
    }
    return count - missing;
}

// look_up_local()'s test of a candidate, from tables without the repeated
// hour: the clock shows `wall` at `candidate` when the candidate's standard
// second, moved where its stretch shows the shift, is `wall`, from 1970 on.
template <int bounds>
bool shows_by_table(TableView tables, std::int32_t offset, std::int32_t shift,
                    std::int64_t candidate, std::int64_t wall) {
    if (candidate > std::numeric_limits<TimeValue>::max()) {
        return false;
    }
    const auto value = static_cast<TimeValue>(candidate);
    const std::int32_t standard = wrapping_sub(value, offset);
    if (value == -1 || standard < 0) {
        return false;
    }
    const auto second = static_cast<std::uint32_t>(standard);
    const std::int64_t shown =
        std::int64_t{standard} + shown_shift(side_of<bounds>(tables, second), shift);
    return shown == wall && shown >= 0;
}

// look_up_local() of a reading of wall-clock second `wall`: placed as
// time_of_local() places it with the hint 1, its two candidates tested from
// the tables, and only the rare reading that the clock skips or repeats
// sent to the clock's changes.
template <int bounds>
LocalLookup lookup_of_wall(const Zone& zone, TableView placed_by, TableView shown_by,
                           std::int32_t offset, std::int32_t shift, std::int64_t wall) {
    const TimeValue value = time_of_wall_by_tables<bounds>(placed_by, offset, shift, wall, 1);
    if (value == -1) {
        return {};
    }
    const LookupCandidates candidates = lookup_candidates(zone, wall);
    const bool shows_earlier =
        shows_by_table<bounds>(shown_by, offset, shift, candidates.earlier, wall);
    const bool shows_later =
        candidates.earlier != candidates.later &&
        shows_by_table<bounds>(shown_by, offset, shift, candidates.later, wall);
    return lookup_of_passes(zone, value, wall, candidates, shows_earlier, shows_later);
}

// Where a batch of lookups gets each reading: `reading()` gives element
// i's record for the single call, `wall()` its wall-clock second for the
// tables' loop, and each is false where the element has no reading.
//
// Readings as records at `records`; the loop loads only the fields that
// make the wall-clock second.
struct ReadingRecords {
    const unsigned char* records;

    bool reading(std::size_t i, BrokenDownTime& reading) const {
        std::memcpy(&reading, records + i * sizeof reading, sizeof reading);
        return true;
    }
    bool wall(std::size_t i, std::int64_t& wall) const {
        return wall_seconds_of_reading(loaded_reading(records + i * sizeof(BrokenDownTime)), wall);
    }
};

// The wall-clock second of a count of `per_second` units since 1970-01-01
// 00:00:00 of the local clock, rounded down, when a reading of it converts:
// one of 1970..2037, as time_of_local() reads them.
template <std::int64_t per_second>
bool convertible_wall(std::int64_t units, std::int64_t& wall) {
    wall = floor_units(units, per_second);
    return wall >= 0 && wall < days_before_year(last_convertible_year + 1) * seconds_per_day;
}

// Readings as counts of `per_second` units of the local clock at `walls`.
template <std::int64_t per_second>
struct WallCounts {
    const std::int64_t* walls;

    bool reading(std::size_t i, BrokenDownTime& reading) const {
        std::int64_t wall = 0;
        if (!convertible_wall<per_second>(walls[i], wall)) {
            return false;
        }
        // The seconds field carries the whole count into the date.
        reading = BrokenDownTime{};
        reading.tm_sec = static_cast<std::int32_t>(wall);
        reading.tm_mday = 1;
        reading.tm_year = first_convertible_year - 1900;
        return true;
    }
    bool wall(std::size_t i, std::int64_t& wall) const {
        return convertible_wall<per_second>(walls[i], wall);
    }
};

template <int bounds, typename Readings>
std::size_t lookups_by_table(const Zone& zone, const BatchTables& placing,
                             const BatchTables& showing, Readings readings, std::size_t count,
                             unsigned char* lookups) {
    const TableView placed_by = view_of(placing);
    const TableView shown_by = view_of(showing);
    const std::int32_t offset = zone.offset_seconds();
    const std::int32_t shift = zone.rule().shift;
    std::size_t missing = 0;  // as in wall_seconds_by_table()
    for (std::size_t i = 0; i < count; ++i) {
        std::int64_t wall = 0;
        LocalLookup lookup{};
        if (readings.wall(i, wall)) {
            lookup = lookup_of_wall<bounds>(zone, placed_by, shown_by, offset, shift, wall);
        }
        missing += lookup.kind == LocalKind::None ? 1 : 0;
        std::memcpy(lookups + i * sizeof lookup, &lookup, sizeof lookup);
    }
    return count - missing;
}

template <typename Readings>
std::size_t lookups_one_by_one(const Zone& zone, Readings readings, std::size_t count,
                               unsigned char* lookups) {
    std::size_t found = 0;
    for (std::size_t i = 0; i < count; ++i) {
        BrokenDownTime reading;
        LocalLookup lookup{};
        if (readings.reading(i, reading)) {
            lookup = look_up_local(zone, reading);
        }
        std::memcpy(lookups + i * sizeof lookup, &lookup, sizeof lookup);
        found += lookup.kind != LocalKind::None ? 1 : 0;
    }
    return found;
}

template <typename Readings>
std::size_t lookups_of(const Zone& zone, Readings readings, std::size_t count,
                       unsigned char* lookups) {
    if (count < batch_table_threshold) {
        return lookups_one_by_one(zone, readings, count, lookups);
    }
    // Both on the stack, which a thread of another language may keep small.
    static_assert(sizeof(BatchTables) < std::size_t{32} * 1024);
    BatchTables placing;
    BatchTables showing;
    if (prepare_batch(zone, count, placing, showing) == TableLoop::FourBounds) {
        return lookups_by_table<4>(zone, placing, showing, readings, count, lookups);
    }
    return lookups_by_table<YearSides::max_bounds>(zone, placing, showing, readings, count,
                                                   lookups);
}

template <typename Value>
std::size_t wall_seconds_one_by_one(const Zone& zone, const Value* values, std::size_t count,
                                    std::int64_t* walls, std::int8_t* classes, std::int64_t no_wall,
                                    std::int8_t no_class) {
    std::size_t converted = 0;
    for (std::size_t i = 0; i < count; ++i) {
        BrokenDownTime local;
        const bool found = local_time_of(zone, batch_time_value(values[i]), local);
        walls[i] = found ? wall_seconds_of_record(local) : no_wall;
        if (classes != nullptr) {
            classes[i] = found ? static_cast<std::int8_t>(local.tm_isdst) : no_class;
        }
        converted += found ? 1 : 0;
    }
    return converted;
}

template <typename Value>
std::size_t wall_seconds_of(const Zone& zone, const Value* values, std::size_t count,
                            std::int64_t* walls, std::int8_t* classes, std::int64_t no_wall,
                            std::int8_t no_class) {
    if (count < batch_table_threshold) {
        return wall_seconds_one_by_one(zone, values, count, walls, classes, no_wall, no_class);
    }
    BatchTables tables;
    if (prepare_batch(zone, false, count, tables) == TableLoop::FourBounds) {
        return wall_seconds_by_table<4>(zone, tables, values, count, walls, classes, no_wall,
                                        no_class);
    }
    return wall_seconds_by_table<YearSides::max_bounds>(zone, tables, values, count, walls, classes,
                                                        no_wall, no_class);
}

std::size_t times_one_by_one(const Zone& zone, const unsigned char* readings, std::size_t count,
                             TimeValue* values) {
    std::size_t placed = 0;
    for (std::size_t i = 0; i < count; ++i) {
        BrokenDownTime reading;
        std::memcpy(&reading, readings + i * sizeof reading, sizeof reading);
        values[i] = time_of_local(zone, reading);
        placed += values[i] != -1 ? 1 : 0;
    }
    return placed;
}

}  // namespace

std::size_t wall_seconds_of_values(const Zone& zone, const TimeValue* values, std::size_t count,
                                   std::int64_t* walls, std::int8_t* classes, std::int64_t no_wall,
                                   std::int8_t no_class) noexcept {
    return wall_seconds_of(zone, values, count, walls, classes, no_wall, no_class);
}

std::size_t wall_seconds_of_values(const Zone& zone, const std::int64_t* values, std::size_t count,
                                   std::int64_t* walls, std::int8_t* classes, std::int64_t no_wall,
                                   std::int8_t no_class) noexcept {
    return wall_seconds_of(zone, values, count, walls, classes, no_wall, no_class);
}

std::size_t times_of_local_readings(const Zone& zone, const void* readings, std::size_t count,
                                    TimeValue* values) noexcept {
    const auto* bytes = static_cast<const unsigned char*>(readings);
    if (count < batch_table_threshold) {
        return times_one_by_one(zone, bytes, count, values);
    }
    BatchTables tables;
    if (prepare_batch(zone, true, count, tables) == TableLoop::FourBounds) {
        return times_by_table<4>(zone, tables, bytes, count, values);
    }
    return times_by_table<YearSides::max_bounds>(zone, tables, bytes, count, values);
}

std::size_t look_up_readings(const Zone& zone, const void* readings, std::size_t count,
                             void* lookups) noexcept {
    return lookups_of(zone, ReadingRecords{static_cast<const unsigned char*>(readings)}, count,
                      static_cast<unsigned char*>(lookups));
}

std::size_t look_up_wall_times(const Zone& zone, const std::int64_t* walls, std::size_t count,
                               std::int64_t per_second, void* lookups) noexcept {
    auto* out = static_cast<unsigned char*>(lookups);
    return with_unit(per_second, [&](auto unit) {
        return lookups_of(zone, WallCounts<decltype(unit)::value>{walls}, count, out);
    });
}

// `tables` must come from the same zone and be filled with the repeated hour; neither is checked
// here. All eight bounds are compared, which is right for any bound_count because unused bounds
// count for nothing.
TimeValue time_of_local(const Zone& zone, const BatchTables& tables,
                        const BrokenDownTime& reading) noexcept {
    return time_of_local_by_tables<YearSides::max_bounds>(view_of(tables), zone.offset_seconds(),
                                                          zone.rule().shift, reading);
}

}  // namespace tickdate
