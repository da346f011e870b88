// Warnings for TZ values written for other programs, and for numbers that
// tickdate does not read as written: the library's findings in words, each
// with the tickdate spelling that was probably meant.
#ifndef TICKDATE_RULE_WARNINGS_H
#define TICKDATE_RULE_WARNINGS_H

#include <string>
#include <vector>

#include "tickdate/timemodel.h"

namespace tickdate {

struct ForeignWarning {
    ForeignKind form;
    std::string message;     // one line, without the program's name or a newline
    std::string suggestion;  // the tickdate spelling probably meant; empty when none follows
};

// The findings of check_tz_value(tz_value) in words.
[[nodiscard]] std::vector<ForeignWarning> foreign_warnings(const char* tz_value,
                                                           const TzCheck& check);

// Whether the rule's offset lies beyond a day either way, so that the
// conversions use fallback_offset_seconds.
[[nodiscard]] bool offset_beyond_day(const ZoneRule& rule);

}  // namespace tickdate

#endif  // TICKDATE_RULE_WARNINGS_H
