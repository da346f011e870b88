// What a zone asks of its rule (its daylight flag, its window in range),
// and a rule read over a base, for the tests.
#ifndef TICKDATE_ZONE_RULE_READING_H
#define TICKDATE_ZONE_RULE_READING_H

#include <cstdint>

#include "tickdate/timemodel.h"

namespace tickdate {

// 1 exactly when `rule` has daylight saving: a non-empty daylight name.
constexpr std::int32_t daylight_flag_of(const ZoneRule& rule) noexcept {
    return rule.dst_name[0] != '\0' ? 1 : 0;
}

// Whether the nine window fields keep the ranges that ZoneRule states.
[[nodiscard]] bool window_in_range(const ZoneRule& rule) noexcept;

// read_tz_value() over `base` instead of the built-in rule: what the text
// does not set keeps `base`'s value.
[[nodiscard]] ZoneReading read_tz_value_over(const char* tz_value, const ZoneRule& base) noexcept;

}  // namespace tickdate

#endif  // TICKDATE_ZONE_RULE_READING_H
