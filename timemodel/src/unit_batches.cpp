// The batches of counts of a unit of time since 1970, as numpy and pandas
// hold them: their local wall clock in the same unit, and their calendar
// fields as a pandas user counts them, each through the batch's tables.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "tickdate/batch.h"
#include "tickdate/batch_arrays.h"
#include "tickdate/batch_loops.h"
#include "tickdate/calendar.h"
#include "tickdate/side_tables.h"

namespace tickdate {

namespace {

// The local wall clock of counts of `per_second` units: moved by the same
// count of seconds as their own second, which keeps the part of a second.
// A negative count, read unsigned, has a second past every convertible one.
template <std::int64_t per_second, int bounds>
std::size_t wall_times_by_table(const Zone& zone, const BatchTables& tables,
                                const std::int64_t* values, std::size_t count,
                                std::int64_t* walls) {
    const TableView view = view_of(tables);
    const std::int32_t offset = zone.offset_seconds();
    const ConvertibleSeconds convertible = convertible_seconds(offset);
    const std::int64_t standard_move = -std::int64_t{offset} * per_second;
    const std::int64_t daylight_move = std::int64_t{zone.rule().shift} * per_second;
    std::size_t missing = 0;  // as in local_fields_by_table()
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t second = static_cast<std::uint64_t>(values[i]) / per_second;
        std::int64_t wall = no_wall_time;
        if (second - convertible.first <= convertible.span) {
            const auto standard =
                static_cast<std::uint32_t>(second) - static_cast<std::uint32_t>(offset);
            const std::int32_t side = side_of<bounds>(view, standard);
            wall = values[i] + standard_move +
                   (daylight_move & -static_cast<std::int64_t>(shows_shift(side)));
        } else {
            ++missing;
        }
        walls[i] = wall;
    }
    return count - missing;
}

template <std::int64_t per_second>
std::size_t wall_times_one_by_one(const Zone& zone, const std::int64_t* values, std::size_t count,
                                  std::int64_t* walls) {
    std::size_t converted = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const TimeValue value = time_value_of_units<per_second>(values[i]);
        BrokenDownTime local;
        const bool found = local_time_of(zone, value, local);
        walls[i] =
            found ? values[i] + (wall_seconds_of_record(local) - value) * per_second : no_wall_time;
        converted += found ? 1 : 0;
    }
    return converted;
}

template <std::int64_t per_second>
std::size_t wall_times(const Zone& zone, const std::int64_t* values, std::size_t count,
                       std::int64_t* walls) {
    if (count < batch_table_threshold) {
        return wall_times_one_by_one<per_second>(zone, values, count, walls);
    }
    BatchTables tables;
    if (prepare_batch(zone, false, count, tables) == TableLoop::FourBounds) {
        return wall_times_by_table<per_second, 4>(zone, tables, values, count, walls);
    }
    return wall_times_by_table<per_second, YearSides::max_bounds>(zone, tables, values, count,
                                                                  walls);
}

// One field of element `index` of a column, stored in its bytes as they
// lie: a column of a packed record array is not aligned.
template <typename Field>
void put_field(unsigned char* column, std::size_t index, std::size_t stride, Field field) {
    if (column != nullptr) {
        std::memcpy(column + index * stride, &field, sizeof field);
    }
}

// The fields of element `index`, with `nanoseconds` the part of its second.
// Inlined into the loop, where the columns stay in registers and each
// column's test is the same for every element.
[[gnu::always_inline]] inline void put_fields(const FieldColumns& columns, std::size_t index,
                                              const LocalFields& fields, std::int32_t nanoseconds) {
    const std::size_t stride = columns.stride;
    put_field(columns.year, index, stride, fields.year);
    put_field(columns.month, index, stride, fields.month);
    put_field(columns.day, index, stride, fields.day);
    put_field(columns.hour, index, stride, fields.hour);
    put_field(columns.minute, index, stride, fields.minute);
    put_field(columns.second, index, stride, fields.second);
    put_field(columns.microsecond, index, stride, static_cast<std::int32_t>(nanoseconds / 1000));
    put_field(columns.nanosecond, index, stride, static_cast<std::int16_t>(nanoseconds % 1000));
    put_field(columns.dayofweek, index, stride, fields.dayofweek);
    put_field(columns.dayofyear, index, stride, fields.dayofyear);
    put_field(columns.is_dst, index, stride, fields.is_dst);
    put_field(columns.utc_offset, index, stride, fields.utc_offset);
}

// pandas counts the days of the week from Monday, the records from Sunday.
constexpr std::int8_t monday_first(std::int32_t wday) {
    return static_cast<std::int8_t>(wday == 0 ? 6 : wday - 1);
}

// The fields of a value of class `side` whose wall clock is `wall` seconds
// from 1969-12-31 00:00:00, at `utc_offset` seconds east: the date's from
// the words of its day, which local_times_of() stores.
[[gnu::always_inline]] inline LocalFields fields_of_wall(std::uint32_t wall, std::int32_t side,
                                                         std::int32_t utc_offset) {
    const std::uint32_t day = wall / seconds_per_day;
    const std::uint32_t second_of_day = wall - day * seconds_per_day;
    const std::uint32_t minutes = second_of_day / seconds_per_minute;
    const std::uint32_t hours = minutes / minutes_per_hour;
    const DayWords& words = day_words.days[day];
    return {static_cast<std::int16_t>(second_of_pair(words.mon_year) + 1900),
            static_cast<std::int8_t>(first_of_pair(words.mon_year) + 1),
            static_cast<std::int8_t>(second_of_pair(words.hour_mday)),
            static_cast<std::int8_t>(hours),
            static_cast<std::int8_t>(minutes - hours * minutes_per_hour),
            static_cast<std::int8_t>(second_of_day - minutes * seconds_per_minute),
            monday_first(first_of_pair(words.wday_yday)),
            static_cast<std::int16_t>(second_of_pair(words.wday_yday) + 1),
            static_cast<std::uint8_t>(side > 0 ? 1 : 0),
            utc_offset};
}

// The nanoseconds of the part of a second of `units` past second `second`.
template <std::int64_t per_second>
std::int32_t nanoseconds_past(std::int64_t units, std::int64_t second) {
    return static_cast<std::int32_t>((units - second * per_second) * (1000000000 / per_second));
}

// `columns` by value: its stores through byte pointers could otherwise be
// taken to change the caller's record of the columns, which would then be
// read again for every element.
template <std::int64_t per_second, int bounds>
std::size_t local_fields_by_table(const Zone& zone, const BatchTables& tables,
                                  const std::int64_t* values, std::size_t count,
                                  const FieldColumns columns) {
    const TableView view = view_of(tables);
    const std::int32_t offset = zone.offset_seconds();
    const std::int32_t shift = zone.rule().shift;
    const ConvertibleSeconds convertible = convertible_seconds(offset);
    // The rare failures are counted, not the successes: a count on the
    // common path ends up in memory, and its store and load then chain the
    // elements one after another.
    std::size_t missing = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // A negative count, read unsigned, has a second past every
        // convertible one.
        const std::uint64_t second = static_cast<std::uint64_t>(values[i]) / per_second;
        if (second - convertible.first > convertible.span) {
            put_fields(columns, i, LocalFields{}, 0);
            ++missing;
            continue;
        }
        const auto standard_second =
            static_cast<std::uint32_t>(second) - static_cast<std::uint32_t>(offset);
        const std::int32_t side = side_of<bounds>(view, standard_second);
        const std::int32_t shown = shown_shift(side, shift);
        // Counted from 1969-12-31, as store_local_time() counts.
        const std::uint32_t wall = standard_second + static_cast<std::uint32_t>(seconds_per_day) +
                                   static_cast<std::uint32_t>(shown);
        put_fields(columns, i, fields_of_wall(wall, side, shown - offset),
                   nanoseconds_past<per_second>(values[i], static_cast<std::int64_t>(second)));
    }
    return count - missing;
}

template <std::int64_t per_second>
std::size_t local_fields_one_by_one(const Zone& zone, const std::int64_t* values, std::size_t count,
                                    const FieldColumns& columns) {
    std::size_t found = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const TimeValue value = time_value_of_units<per_second>(values[i]);
        BrokenDownTime local;
        if (!local_time_of(zone, value, local)) {
            put_fields(columns, i, LocalFields{}, 0);
            continue;
        }
        const LocalFields fields{static_cast<std::int16_t>(local.tm_year + 1900),
                                 static_cast<std::int8_t>(local.tm_mon + 1),
                                 static_cast<std::int8_t>(local.tm_mday),
                                 static_cast<std::int8_t>(local.tm_hour),
                                 static_cast<std::int8_t>(local.tm_min),
                                 static_cast<std::int8_t>(local.tm_sec),
                                 monday_first(local.tm_wday),
                                 static_cast<std::int16_t>(local.tm_yday + 1),
                                 static_cast<std::uint8_t>(local.tm_isdst > 0 ? 1 : 0),
                                 static_cast<std::int32_t>(wall_seconds_of_record(local) - value)};
        put_fields(columns, i, fields, nanoseconds_past<per_second>(values[i], value));
        ++found;
    }
    return found;
}

template <std::int64_t per_second>
std::size_t local_fields_of(const Zone& zone, const std::int64_t* values, std::size_t count,
                            const FieldColumns& columns) {
    if (count < batch_table_threshold) {
        return local_fields_one_by_one<per_second>(zone, values, count, columns);
    }
    BatchTables tables;
    if (prepare_batch(zone, false, count, tables) == TableLoop::FourBounds) {
        return local_fields_by_table<per_second, 4>(zone, tables, values, count, columns);
    }
    return local_fields_by_table<per_second, YearSides::max_bounds>(zone, tables, values, count,
                                                                    columns);
}

}  // namespace

std::size_t wall_times_of_units(const Zone& zone, const std::int64_t* values, std::size_t count,
                                std::int64_t per_second, std::int64_t* walls) noexcept {
    return with_unit(per_second, [&](auto unit) {
        return wall_times<decltype(unit)::value>(zone, values, count, walls);
    });
}

std::size_t local_fields_of_units(const Zone& zone, const std::int64_t* values, std::size_t count,
                                  std::int64_t per_second, const FieldColumns& columns) noexcept {
    return with_unit(per_second, [&](auto unit) {
        return local_fields_of<decltype(unit)::value>(zone, values, count, columns);
    });
}

}  // namespace tickdate
