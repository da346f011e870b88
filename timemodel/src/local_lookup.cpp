// A wall-clock reading w is shown by value v exactly when v minus the
// offset, moved by the shift where it lies on the daylight side, is w. So
// only two values can show it: w + offset on the standard side and
// w + offset - shift on the daylight side. The lookup asks local_time_of()
// about both, and the clock's changes between them say where it jumps.
#include <cstdint>
#include <limits>
#include <utility>

#include "tickdate/break_down.h"
#include "tickdate/calendar.h"
#include "tickdate/clock_sides.h"
#include "tickdate/lookup_parts.h"

namespace tickdate {

namespace {

// Whether the clock shows wall-clock second `wall` at `value`, a candidate
// of a reading that time_of_local() places: at most the shift below 0, so
// only the top of the 32 bits can be passed. A reading that its fields
// carry into 2038 is shown there; one of 1969 is before the clock's first.
bool shows(const Zone& zone, std::int64_t value, std::int64_t wall) {
    if (value > std::numeric_limits<TimeValue>::max()) {
        return false;
    }
    BrokenDownTime shown;
    if (!local_time_of(zone, static_cast<TimeValue>(value), shown)) {
        return false;
    }
    const std::int64_t shown_wall = wall_seconds_of_record(shown);
    return shown_wall >= 0 && shown_wall == wall;
}

// The wall-clock second that standard second `at` shows.
std::int64_t wall_at(const Zone& zone, std::int64_t at) {
    return shows_daylight(zone, at) ? at + zone.rule().shift : at;
}

// The first standard second in (from, to] at which the clock moves over
// wall-clock second `wall` in the direction `forward`: jumping ahead past
// it, or going back to it or before it from it or after it. -1 when none.
std::int64_t move_over(const Zone& zone, std::int64_t from, std::int64_t to, std::int64_t wall,
                       bool forward) {
    for (std::int64_t at = from; (at = next_side_change(zone, at, to)) >= 0;) {
        const std::int64_t before = wall_at(zone, at - 1);
        const std::int64_t after = wall_at(zone, at);
        if (forward ? before < wall && wall < after : after <= wall && wall <= before) {
            return at;
        }
    }
    return -1;
}

}  // namespace

LocalLookup look_up_local(const Zone& zone, const BrokenDownTime& reading) noexcept {
    BrokenDownTime placed = reading;
    placed.tm_isdst = 1;
    const TimeValue value = time_of_local(zone, placed);
    std::int64_t wall = 0;
    if (value == -1 || !wall_seconds_of(reading, wall)) {
        return {};
    }
    const LookupCandidates candidates = lookup_candidates(zone, wall);
    return lookup_of_passes(
        zone, value, wall, candidates, shows(zone, candidates.earlier, wall),
        candidates.earlier != candidates.later && shows(zone, candidates.later, wall));
}

LookupCandidates lookup_candidates(const Zone& zone, std::int64_t wall) noexcept {
    const std::int64_t standard_side = wall + zone.offset_seconds();
    const std::int64_t daylight_side = standard_side - zone.rule().shift;
    return standard_side < daylight_side ? LookupCandidates{standard_side, daylight_side}
                                         : LookupCandidates{daylight_side, standard_side};
}

LocalLookup lookup_of_passes(const Zone& zone, TimeValue value, std::int64_t wall,
                             LookupCandidates candidates, bool shows_earlier,
                             bool shows_later) noexcept {
    const std::int32_t offset = zone.offset_seconds();
    const std::int64_t earlier = candidates.earlier;
    const std::int64_t later = candidates.later;
    if (shows_earlier && shows_later) {
        const std::int64_t back = move_over(zone, earlier - offset, later - offset, wall, false);
        return {LocalKind::Repeated, value, static_cast<TimeValue>(earlier),
                static_cast<TimeValue>(later), static_cast<TimeValue>(back + offset)};
    }
    if (shows_earlier || shows_later) {
        const auto pass = static_cast<TimeValue>(shows_earlier ? earlier : later);
        return {LocalKind::Unique, value, pass, pass, pass};
    }
    const std::int64_t jump = move_over(zone, earlier - offset, later - offset, wall, true);
    if (jump < 0) {
        // Before the clock's first reading: nothing to jump over it.
        return {LocalKind::None, value, -1, -1, -1};
    }
    return {LocalKind::Skipped, value, value, value, static_cast<TimeValue>(jump + offset)};
}

}  // namespace tickdate
