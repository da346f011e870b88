// What tickdate makes of a TZ value, told for a person or a script: the rule
// as the conversions apply it, the parts of the text that had no effect,
// warnings for values written for other programs, and the changes of the
// clock in one year. The tickdate-rule command prints it.
#ifndef TICKDATE_RULE_DESCRIPTION_H
#define TICKDATE_RULE_DESCRIPTION_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tickdate/timemodel.h"

namespace tickdate {

// The years whose changes of the clock can be listed: every moment of them
// has a time value under any offset.
inline constexpr std::int32_t first_listed_year = 1970;
inline constexpr std::int32_t last_listed_year = 2037;

// Where the TZ value came from.
enum class TzSource {
    Unset,        // neither given nor in the environment: the built-in rule
    Environment,  // the first TZ entry of the environment
    Argument,     // the command line
};

// Signs that a value was written in another program's TZ syntax.
enum class ForeignForm {
    AreaLocation,     // "America/New_York", "Etc/UTC", ":/etc/localtime"
    WindowForm,       // ",M3.2.0,M11.1.0" or ",J60,J300" window ends
    QuotedName,       // "<+0530>-5:30"
    LongName,         // "CEST", "AEST": more than three letters
    OffsetBeyondDay,  // more than 24 hours either way
    MixedSignOffset,  // "-5:30": the minutes count west while the hours count east
    DaylightOffset,   // "EST5EDT4": an offset after the daylight name
    UtcOffsetSign,    // "UTC-5", "GMT+1": an offset west of UTC, which many read the other way
};

struct ForeignWarning {
    ForeignForm form;
    std::string message;     // one line, without the program's name or a newline
    std::string suggestion;  // the tickdate spelling probably meant; empty when none follows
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
    std::int32_t year = first_listed_year;
    std::vector<ClockChange> changes;
};

// The local year under `zone` of the host clock's reading `now` (seconds
// since 1970), kept within first_listed_year to last_listed_year: a clock
// before 1970, or in the hours of 1970 that have no local reading, gives the
// first, and one past the values that convert gives the last.
[[nodiscard]] std::int32_t listed_year_of_clock(const Zone& zone, std::int64_t now);

// Warnings for the marks of other programs' TZ syntax in `tz_value`, as
// tickdate read it into `reading`.
[[nodiscard]] std::vector<ForeignWarning> foreign_warnings(const char* tz_value,
                                                           const ZoneReading& reading);

// Reads `tz_value` (null when Unset) and describes it, with the changes of
// the clock in `year`.
[[nodiscard]] RuleDescription describe_rule(TzSource source, const char* tz_value,
                                            std::int32_t year);

// 0 when the value was read as a rule with nothing ignored and no warning,
// otherwise 1.
[[nodiscard]] int description_status(const RuleDescription& description);

// The description for a person, on several lines.
void write_description_text(const RuleDescription& description, std::FILE* out);

// The same facts as one JSON object on one line.
void write_description_json(const RuleDescription& description, std::FILE* out);

// "tickdate-rule: warning: ..." lines, one for each warning.
void write_warnings(const RuleDescription& description, std::FILE* err);

}  // namespace tickdate

#endif  // TICKDATE_RULE_DESCRIPTION_H
