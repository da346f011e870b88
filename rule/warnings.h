// Warnings for TZ values written for other programs: each mark of another
// program's syntax that tickdate reads differently, with the tickdate
// spelling that was probably meant.
#ifndef TICKDATE_RULE_WARNINGS_H
#define TICKDATE_RULE_WARNINGS_H

#include <string>
#include <vector>

#include "tickdate/timemodel.h"

namespace tickdate {

// Signs that a value was written in another program's TZ syntax.
enum class ForeignForm {
    AreaLocation,     // "America/New_York", "Etc/UTC", ":/etc/localtime"
    WindowForm,       // ",M3.2.0,M11.1.0" or ",J60,J300" window ends
    QuotedName,       // "<+0530>-5:30"
    LongName,         // "CEST", "AEST": more than three letters
    OffsetBeyondDay,  // more than 24 hours either way
    MixedSignOffset,  // "-5:30": the minutes count west while the hours count east
    DaylightOffset,   // "EST5EDT4": an offset after the daylight name
    UtcOffsetSign,    // "UTC-5", "GMT+1": read as counting west
};

struct ForeignWarning {
    ForeignForm form;
    std::string message;     // one line, without the program's name or a newline
    std::string suggestion;  // the tickdate spelling probably meant; empty when none follows
};

// Warnings for the marks of other programs' TZ syntax in `tz_value`, as
// tickdate read it into `reading`.
[[nodiscard]] std::vector<ForeignWarning> foreign_warnings(const char* tz_value,
                                                           const ZoneReading& reading);

// The JSON name of a form: "area_location".
[[nodiscard]] const char* form_name(ForeignForm form);

// Whether the rule's offset lies beyond a day either way, so that the
// conversions use fallback_offset_seconds.
[[nodiscard]] bool offset_beyond_day(const ZoneRule& rule);

}  // namespace tickdate

#endif  // TICKDATE_RULE_WARNINGS_H
