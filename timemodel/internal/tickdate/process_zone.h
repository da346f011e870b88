// The process-wide zone's writer, for the set-up of the tests and the fuzz
// targets, and the active rule that the commands read.
#ifndef TICKDATE_PROCESS_ZONE_H
#define TICKDATE_PROCESS_ZONE_H

#include <cstdint>

#include "tickdate/timemodel.h"

namespace tickdate {

// Makes `rule` the active zone, derived data and all. load_zone_rule() and
// the tests' and fuzz targets' set-up are its callers.
void install_zone_rule(const ZoneRule& rule) noexcept;

// The active rule, and 1 exactly when it has daylight saving: what the
// command passes as the hint of every date argument.
inline const ZoneRule& active_zone_rule() noexcept { return active_zone().rule(); }
inline std::int32_t daylight_flag() noexcept { return active_zone().daylight_flag(); }

}  // namespace tickdate

#endif  // TICKDATE_PROCESS_ZONE_H
