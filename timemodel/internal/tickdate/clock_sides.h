// Which side of the shift the clock shows, and where that side changes:
// what the clock's changes and the lookups are found from.
#ifndef TICKDATE_CLOCK_SIDES_H
#define TICKDATE_CLOCK_SIDES_H

#include <cstdint>

#include "tickdate/timemodel.h"

namespace tickdate {

// Whether the clock shows standard second `standard_second` (a value minus
// the zone's offset, 0 or more) moved by the shift: daylight time or the
// skipped stretch.
[[nodiscard]] bool shows_daylight(const Zone& zone, std::int64_t standard_second) noexcept;

// The first standard second after `standard_second`, and at most `limit`,
// at which shows_daylight() differs from the second before; -1 when none.
[[nodiscard]] std::int64_t next_side_change(const Zone& zone, std::int64_t standard_second,
                                            std::int64_t limit) noexcept;

}  // namespace tickdate

#endif  // TICKDATE_CLOCK_SIDES_H
