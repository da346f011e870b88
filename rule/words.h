// The words and names in which tickdate-rule tells a rule: numbers,
// durations, offsets, days and seconds of a window, the names of the
// library's enumerations, and bytes quoted for a line of text or for JSON.
#ifndef TICKDATE_RULE_WORDS_H
#define TICKDATE_RULE_WORDS_H

#include <cstdint>
#include <string>
#include <string_view>

#include "tickdate/timemodel.h"

namespace tickdate {

[[nodiscard]] std::string decimal(std::int64_t value);

// `bytes` between quotation marks for a message or a line of text:
// printable ASCII as it is, except that " and \ take a backslash, and any
// other byte as \xHH.
[[nodiscard]] std::string quoted(std::string_view bytes);

// The same as a JSON string: any other byte as \u00HH, the code point with
// the byte's value.
[[nodiscard]] std::string json_string(std::string_view bytes);

// "4 hours 30 minutes", "1 hour", "45 seconds"; "0 seconds" for none.
[[nodiscard]] std::string duration_words(std::int64_t seconds);

// "5 hours west of UTC", "1 hour east of UTC", "at UTC".
[[nodiscard]] std::string offset_words(std::int64_t seconds_west);

// "the first Sunday of April", "the Wednesday after the last Sunday of
// October", "April 10".
[[nodiscard]] std::string window_day_words(std::int32_t month, std::int32_t week, std::int32_t day);

// "01:00", "01:00:30"; a second outside the day as its number.
[[nodiscard]] std::string second_of_day_words(std::int64_t second);

// The reading as tickdate prints it, without the newline.
[[nodiscard]] std::string reading_text(const BrokenDownTime& local);

// "daylight" or "standard": the side of daylight saving of a reading.
[[nodiscard]] const char* side_words(const BrokenDownTime& local);

// The names of a window's nine numbers, from "start month" to "shift".
extern const char* const field_names[9];
extern const char* const field_ordinals[9];

// The JSON names of the library's enumerations: "rule_stored",
// "missing_comma".
[[nodiscard]] const char* reading_name(ReadingStop stop);
[[nodiscard]] const char* failure_name(RuleFailure failure);

}  // namespace tickdate

#endif  // TICKDATE_RULE_WORDS_H
