#include <cstdint>
#include <cstring>
#include <iterator>

#include "tickdate/batch.h"
#include "tickdate/batch_arrays.h"
#include "tickdate/batch_loops.h"
#include "tickdate/break_down.h"
#include "tickdate/calendar.h"
#include "tickdate/dst_window.h"
#include "tickdate/wrapping.h"

namespace tickdate {

namespace {

constexpr std::int32_t first_year_of_days = 1904;

// A local moment: day number and second of that day (0-86399).
struct LocalMoment {
    std::uint32_t day_number;
    std::uint32_t second_of_day;
};

struct YearOfDay {
    std::uint32_t years_since_1904;
    std::uint32_t leap;  // 1 in a leap year
    std::uint32_t yday;  // 0-based day of the year
};

// Four times a day number is 1461 times the years since 1904 plus four times
// the day of the year plus 0..3, so one Euclidean affine function gives both:
// 2939745 / 2^32 is close enough to 1/1461 that the product's high half is
// the quotient and its low half, divided by 2939745, the remainder, for
// every day number below 200000 (checked below over the days that the
// conversions reach, 24106 to 48965: 1969 to 2038).
constexpr YearOfDay year_of_day(std::uint32_t day_number) {
    const std::uint32_t scaled = 4 * day_number;
    const std::uint64_t product = std::uint64_t{scaled} * 2939745u;
    const auto years = static_cast<std::uint32_t>(product >> 32);
    const std::uint32_t yday = static_cast<std::uint32_t>(product) / 2939745u / 4;
    return {years, years % 4 == 0 ? 1u : 0u, yday};
}

static_assert([] {
    for (std::uint32_t day = 24106; day <= 48965; ++day) {
        const YearOfDay year = year_of_day(day);
        const std::uint32_t years = (4 * day) / 1461;
        if (year.years_since_1904 != years || year.yday != (4 * day - 1461 * years) / 4) {
            return false;
        }
    }
    return true;
}());

struct MonthDay {
    std::uint8_t month;  // 1-12
    std::uint8_t mday;   // 1-based
};

// The month search above, done once at compile time for every day of a
// common and of a leap year.
constexpr std::int32_t days_in_table = 366;
struct MonthDayTable {
    MonthDay entries[2][days_in_table];
};
constexpr MonthDayTable month_day_table = [] {
    MonthDayTable table{};
    for (std::int32_t leap = 0; leap <= 1; ++leap) {
        for (std::int32_t yday = 0; yday < days_in_table; ++yday) {
            const std::int32_t month = month_of_yday(yday, leap);
            table.entries[leap][yday] = {
                static_cast<std::uint8_t>(month),
                static_cast<std::uint8_t>(yday - month_start_yday(month - 1, leap) + 1)};
        }
    }
    return table;
}();

// The moment of local standard time of `value`; false when `value` is -1
// or lies before 1970-01-01 00:00:00 local standard time.
bool standard_moment(TimeValue value, std::int32_t offset, LocalMoment& moment) {
    if (value == -1) {
        return false;
    }
    const std::int32_t local_seconds = wrapping_sub(value, offset);
    if (local_seconds < 0) {
        return false;
    }
    const auto seconds = static_cast<std::uint32_t>(local_seconds);
    const std::uint32_t days = seconds / seconds_per_day;
    moment = {days + day_number_of_1970, seconds - days * seconds_per_day};
    return true;
}

// Classifies a moment of standard time, in `year`, under the zone and moves
// it by the shift where the mode shows daylight time; returns the class.
DstClass apply_daylight_saving(const Zone& zone, BreakDownMode mode, const YearOfDay& year,
                               LocalMoment& moment) {
    const DstWindow window =
        ZoneTables::window(zone, static_cast<std::int32_t>(year.leap),
                           weekday_of_day_number(moment.day_number - year.yday));
    const DstClass found = classify_dst(zone, window, static_cast<std::int32_t>(year.yday),
                                        static_cast<std::int32_t>(moment.second_of_day),
                                        mode == BreakDownMode::Classify);
    const bool shifted = found == DstClass::StartHour ||
                         (found == DstClass::Daylight && mode == BreakDownMode::Display);
    if (shifted) {
        // The shift (less than a day either way) can carry the clock into
        // the next or the previous day.
        const std::int32_t second =
            static_cast<std::int32_t>(moment.second_of_day) + zone.rule().shift;
        std::int32_t carry = 0;
        if (second >= seconds_per_day) {
            carry = 1;
        } else if (second < 0) {
            carry = -1;
        }
        moment.second_of_day = static_cast<std::uint32_t>(second - carry * seconds_per_day);
        moment.day_number += static_cast<std::uint32_t>(carry);
    }
    return found;
}

void store_fields(const LocalMoment& moment, const YearOfDay& year, std::int32_t isdst,
                  BrokenDownTime& record) {
    const MonthDay& month_day = month_day_table.entries[year.leap][year.yday];
    const std::uint32_t minutes = moment.second_of_day / seconds_per_minute;
    const std::uint32_t hours = minutes / minutes_per_hour;
    record.tm_sec = static_cast<std::int32_t>(moment.second_of_day - minutes * seconds_per_minute);
    record.tm_min = static_cast<std::int32_t>(minutes - hours * minutes_per_hour);
    record.tm_hour = static_cast<std::int32_t>(hours);
    record.tm_mday = month_day.mday;
    record.tm_mon = month_day.month - 1;
    record.tm_year = static_cast<std::int32_t>(year.years_since_1904) + (first_year_of_days - 1900);
    record.tm_wday = weekday_of_day_number(moment.day_number);
    record.tm_yday = static_cast<std::int32_t>(year.yday);
    record.tm_isdst = isdst;
}

// local_time_of() of `value` as the bytes of its record at `to`, from
// tables filled without the repeated hour, for a zone of offset `offset`
// and shift `shift`; false, writing nothing, when it has no local time.
// The wall clock counts from 1969-12-31 00:00:00, so that the shift's
// carry into the day before or after needs no test.
template <int bounds>
[[nodiscard]] bool store_local_time(TableView tables, std::int32_t offset, std::int32_t shift,
                                    TimeValue value, unsigned char* to) {
    const std::int32_t standard = wrapping_sub(value, offset);
    if (value == -1 || standard < 0) {
        return false;
    }
    const auto second = static_cast<std::uint32_t>(standard);
    const std::int32_t side = side_of<bounds>(tables, second);
    const std::uint32_t wall = second + static_cast<std::uint32_t>(seconds_per_day) +
                               static_cast<std::uint32_t>(shown_shift(side, shift));
    const std::uint32_t day = wall / seconds_per_day;
    const std::uint32_t second_of_day = wall - day * seconds_per_day;
    const std::uint32_t minutes = second_of_day / seconds_per_minute;
    const std::uint32_t hours = minutes / minutes_per_hour;
    const DayWords& words = day_words.days[day];
    const std::uint64_t record[] = {
        field_pair(static_cast<std::int32_t>(second_of_day - minutes * seconds_per_minute),
                   static_cast<std::int32_t>(minutes - hours * minutes_per_hour)),
        words.hour_mday + field_pair(static_cast<std::int32_t>(hours), 0), words.mon_year,
        words.wday_yday};
    static_assert(sizeof record + sizeof side == sizeof(BrokenDownTime));
    // Word by word: one copy of the whole array would go through the stack
    // and read back the stores that just built it.
    for (std::size_t i = 0; i < sizeof record / sizeof record[0]; ++i) {
        std::memcpy(to + i * sizeof record[0], &record[i], sizeof record[0]);
    }
    std::memcpy(to + sizeof record, &side, sizeof side);
    return true;
}

template <int bounds, typename Value>
std::size_t local_times_by_table(const Zone& zone, const BatchTables& tables, const Value* values,
                                 std::size_t count, unsigned char* records,
                                 unsigned char* converted) {
    const TableView view = view_of(tables);
    const std::int32_t offset = zone.offset_seconds();
    const std::int32_t shift = zone.rule().shift;
    std::size_t missing = 0;  // as in wall_seconds_by_table()
    for (std::size_t i = 0; i < count; ++i) {
        unsigned char* record = records + i * sizeof(BrokenDownTime);
        const bool has_local_time =
            store_local_time<bounds>(view, offset, shift, batch_time_value(values[i]), record);
        if (!has_local_time) {
            std::memset(record, 0, sizeof(BrokenDownTime));
            ++missing;
        }
        if (converted != nullptr) {
            converted[i] = has_local_time ? 1 : 0;
        }
    }
    return count - missing;
}

template <typename Value>
std::size_t local_times_one_by_one(const Zone& zone, const Value* values, std::size_t count,
                                   unsigned char* records, unsigned char* converted) {
    std::size_t found = 0;
    for (std::size_t i = 0; i < count; ++i) {
        BrokenDownTime record{};
        const bool has_local_time = local_time_of(zone, batch_time_value(values[i]), record);
        std::memcpy(records + i * sizeof record, &record, sizeof record);
        if (converted != nullptr) {
            converted[i] = has_local_time ? 1 : 0;
        }
        found += has_local_time ? 1 : 0;
    }
    return found;
}

template <typename Value>
std::size_t local_times_of(const Zone& zone, const Value* values, std::size_t count,
                           unsigned char* records, unsigned char* converted) {
    if (count < batch_table_threshold) {
        return local_times_one_by_one(zone, values, count, records, converted);
    }
    BatchTables tables;
    if (prepare_batch(zone, false, count, tables) == TableLoop::FourBounds) {
        return local_times_by_table<4>(zone, tables, values, count, records, converted);
    }
    return local_times_by_table<YearSides::max_bounds>(zone, tables, values, count, records,
                                                       converted);
}

}  // namespace

std::size_t local_times_of_values(const Zone& zone, const TimeValue* values, std::size_t count,
                                  void* records, unsigned char* converted) noexcept {
    return local_times_of(zone, values, count, static_cast<unsigned char*>(records), converted);
}

std::size_t local_times_of_values(const Zone& zone, const std::int64_t* values, std::size_t count,
                                  void* records, unsigned char* converted) noexcept {
    return local_times_of(zone, values, count, static_cast<unsigned char*>(records), converted);
}

BrokenDownTime* break_down_time(const Zone& zone, const TimeValue* value, BrokenDownTime& record,
                                BreakDownMode mode) noexcept {
    LocalMoment moment{};
    if (value == nullptr || !standard_moment(*value, zone.offset_seconds(), moment)) {
        return nullptr;
    }
    YearOfDay year = year_of_day(moment.day_number);
    std::int32_t isdst = -1;
    if (zone.daylight_flag() != 0) {
        const std::uint32_t standard_day = moment.day_number;
        isdst = static_cast<std::int32_t>(apply_daylight_saving(zone, mode, year, moment));
        if (moment.day_number != standard_day) {
            year = year_of_day(moment.day_number);
        }
    }
    store_fields(moment, year, isdst, record);
    return &record;
}

bool local_time_of(const Zone& zone, TimeValue value, BrokenDownTime& result) noexcept {
    return break_down_time(zone, &value, result, BreakDownMode::Display) != nullptr;
}

// One value at a time, between a caller's own work, the fields come from
// the divisions and the month table of 1.4 KiB, which stay in
// the cache, rather than from the day words.
bool local_time_of(const Zone& zone, const BatchTables& tables, TimeValue value,
                   BrokenDownTime& result) noexcept {
    const std::int32_t standard = wrapping_sub(value, zone.offset_seconds());
    if (value == -1 || standard < 0) {
        return false;
    }
    const auto second = static_cast<std::uint32_t>(standard);
    const std::int32_t side = side_of<YearSides::max_bounds>(view_of(tables), second);
    // Seconds since 1904 fit 32 bits unsigned from a day before 1970 to 2038.
    const std::uint32_t since_1904 =
        second + day_number_of_1970 * seconds_per_day +
        static_cast<std::uint32_t>(shown_shift(side, zone.rule().shift));
    const std::uint32_t day_number = since_1904 / seconds_per_day;
    const LocalMoment moment{day_number, since_1904 - day_number * seconds_per_day};
    store_fields(moment, year_of_day(day_number), side, result);
    return true;
}

}  // namespace tickdate
