// What tickdate makes of a TZ value, gathered for a person or a script: the
// rule as the conversions apply it, the parts of the text that had no
// effect, the warnings for values written for other programs, and the
// changes of the clock in one year.
#ifndef TICKDATE_RULE_DESCRIPTION_H
#define TICKDATE_RULE_DESCRIPTION_H

#include <cstdint>
#include <string>
#include <vector>

#include "tickdate/timemodel.h"
#include "warnings.h"

namespace tickdate {

// Where the TZ value came from.
enum class TzSource {
    Unset,        // neither given nor in the environment: the built-in rule
    Environment,  // the first TZ entry of the environment
    Argument,     // the command line
};

struct RuleDescription {
    TzSource source = TzSource::Unset;
    const char* tz_value = nullptr;  // null when Unset
    ZoneReading reading;
    Zone zone;
    // The parts of the value that the conversions do not apply, one
    // sentence each.
    std::vector<std::string> ignored;
    std::vector<ForeignWarning> warnings;
    std::int32_t year = first_convertible_year;
    std::vector<ClockChange> changes;
};

// The local year under `zone` of the host clock's reading `now` (seconds
// since 1970), kept within the years that convert: a clock before 1970, or
// in the hours of 1970 that have no local reading, gives the first, and one
// past the values that convert gives the last.
[[nodiscard]] std::int32_t listed_year_of_clock(const Zone& zone, std::int64_t now);

// Reads `tz_value` (null when Unset) and describes it, with the changes of
// the clock in `year`.
[[nodiscard]] RuleDescription describe_rule(TzSource source, const char* tz_value,
                                            std::int32_t year);

// 0 when the value was read as a rule with nothing ignored and no warning,
// otherwise 1.
[[nodiscard]] int description_status(const RuleDescription& description);

}  // namespace tickdate

#endif  // TICKDATE_RULE_DESCRIPTION_H
