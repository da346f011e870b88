// The single conversions' inner forms: a reading as wall-clock seconds,
// and a value's fields in either of the two modes.
#ifndef TICKDATE_BREAK_DOWN_H
#define TICKDATE_BREAK_DOWN_H

#include <cstdint>

#include "tickdate/timemodel.h"

namespace tickdate {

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

}  // namespace tickdate

#endif  // TICKDATE_BREAK_DOWN_H
