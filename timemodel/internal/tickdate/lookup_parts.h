// The parts of look_up_local() that the batches share: a reading's two
// candidate values, and the lookup once it is known which show it.
#ifndef TICKDATE_LOOKUP_PARTS_H
#define TICKDATE_LOOKUP_PARTS_H

#include <cstdint>

#include "tickdate/timemodel.h"

namespace tickdate {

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

}  // namespace tickdate

#endif  // TICKDATE_LOOKUP_PARTS_H
