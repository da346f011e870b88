// Where the clock passes between standard and daylight time, found from the
// zone's window tables.
//
// The clock shows standard second s (the value minus the offset) moved by
// the shift exactly when s lies on the daylight side: classify_dst() in
// display mode gives StartHour or Daylight. That side depends only on the
// day of s and, on the start and the end day, on whether the second of the
// day lies at or past the start threshold or before the end threshold. So
// within one year the side can change only
//   * at the midnights of 1 January, of the start day and the day after it,
//     and of the end day and the day after it (whole days change side), and
//   * at the start threshold on the start day and the end threshold on the
//     end day,
// among the moments where any class can change (window_moments()), each of
// which is confirmed against the side of the second before it.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "tickdate/calendar.h"
#include "tickdate/clock_sides.h"
#include "tickdate/dst_window.h"

namespace tickdate {

namespace {

// The standard seconds of the years that hold a reading: the shift carries
// a reading by less than a day, and the largest value is in 2038.
constexpr std::int64_t last_standard_year = last_convertible_year + 1;

// The seconds at which the side can change in standard year `year`: its
// first, then the window's moments; each still to be confirmed.
struct YearCandidates {
    int count;
    std::int64_t seconds[1 + WindowMoments::max_count];
};

YearCandidates change_candidates(const Zone& zone, std::int32_t year) {
    const StandardYear standard = standard_year(zone, year);
    const WindowMoments moments = window_moments(zone, standard);
    YearCandidates candidates{};
    candidates.seconds[candidates.count++] = standard.first_second;
    for (int i = 0; i < moments.count; ++i) {
        candidates.seconds[candidates.count++] = standard.first_second + moments.seconds[i];
    }
    return candidates;
}

}  // namespace

bool shows_daylight(const Zone& zone, std::int64_t standard_second) noexcept {
    if (zone.daylight_flag() == 0 || standard_second < 0) {
        return false;
    }
    const std::int64_t day = standard_second / seconds_per_day;
    const std::int32_t year = year_of_day_since_1970(day);
    const StandardYear standard = standard_year(zone, year);
    const auto yday = static_cast<std::int32_t>(day - days_before_year(year));
    const auto second = static_cast<std::int32_t>(standard_second - day * seconds_per_day);
    const DstClass found = classify_dst(zone, standard.window, yday, second, false);
    return is_daylight(found);
}

std::int64_t next_side_change(const Zone& zone, std::int64_t standard_second,
                              std::int64_t limit) noexcept {
    if (zone.daylight_flag() == 0) {
        return -1;
    }
    const std::int64_t from = std::max<std::int64_t>(standard_second, 0);
    for (std::int32_t year = year_of_day_since_1970(from / seconds_per_day);
         year <= last_standard_year; ++year) {
        const YearCandidates candidates = change_candidates(zone, year);
        for (int i = 0; i < candidates.count; ++i) {
            const std::int64_t at = candidates.seconds[i];
            if (at > limit) {
                return -1;
            }
            if (at > standard_second && at > 0 &&
                shows_daylight(zone, at) != shows_daylight(zone, at - 1)) {
                return at;
            }
        }
    }
    return -1;
}

namespace {

// The change of the clock at standard second `at`, when both its value and
// the value before it have readings.
bool change_at(const Zone& zone, std::int64_t at, ClockChange& change) {
    // `at` is a second after the first of 1970, and the offset less than a
    // day, so only the largest values can leave the 32 bits.
    const std::int64_t value = at + zone.offset_seconds();
    if (value > std::numeric_limits<TimeValue>::max()) {
        return false;
    }
    ClockChange found{static_cast<TimeValue>(value), {}, {}};
    if (!local_time_of(zone, found.value - 1, found.before) ||
        !local_time_of(zone, found.value, found.after)) {
        return false;
    }
    change = found;
    return true;
}

}  // namespace

bool next_clock_change(const Zone& zone, TimeValue after, ClockChange& change) noexcept {
    std::int64_t at = std::int64_t{after} - zone.offset_seconds();
    const std::int64_t limit =
        std::int64_t{std::numeric_limits<TimeValue>::max()} - zone.offset_seconds();
    while ((at = next_side_change(zone, at, limit)) >= 0) {
        if (change_at(zone, at, change)) {
            return true;
        }
    }
    return false;
}

YearClockChanges clock_changes(const Zone& zone, std::int32_t year) noexcept {
    YearClockChanges changes{};
    if (year < first_convertible_year || year > last_convertible_year) {
        return changes;
    }
    // A reading of the year can lie on the last standard day of the year
    // before, after its first second (the shift is less than a day), or on
    // the first of the year after.
    std::int64_t at = days_before_year(year) * seconds_per_day - seconds_per_day;
    const std::int64_t limit = days_before_year(year + 1) * seconds_per_day + seconds_per_day;
    while ((at = next_side_change(zone, at, limit)) >= 0 &&
           changes.count < max_clock_changes_per_year) {
        ClockChange change{};
        if (change_at(zone, at, change) && change.after.tm_year + 1900 == year) {
            changes.changes[changes.count++] = change;
        }
    }
    return changes;
}

}  // namespace tickdate
