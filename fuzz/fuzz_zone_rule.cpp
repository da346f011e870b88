// The TZ lookup and reader on any environment and any value: the first
// entry named TZ in any case is found, and the rule keeps its invariants.
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "fuzz_input.h"
#include "tickdate/environment.h"
#include "tickdate/timemodel.h"
#include "zone_fixture.h"

namespace {

using tickdate::ZoneRule;

// The tests stop at the first byte that fails, the ending NUL included, so an entry shorter than
// three bytes is not read past its end. "tZ=EST5" passes; "TZX=1" fails at its third byte.
bool named_tz(const char* entry) {
    return (entry[0] == 'T' || entry[0] == 't') && (entry[1] == 'Z' || entry[1] == 'z') &&
           entry[2] == '=';
}

void check_rule(const char* value) {
    // The reader starts from the built-in rule with the flag at 1, so that the last check can tell
    // a value that changed nothing.
    ZoneRule rule = tickdate::builtin_zone_rule;
    std::int32_t flag = 1;
    testing_zone::read_zone_rule(value, rule, flag);
    fuzz::require(std::strlen(rule.std_name) == 3, "standard name of three bytes");
    fuzz::require(std::strlen(rule.dst_name) <= 3, "daylight name of at most three bytes");
    fuzz::require(flag == (rule.dst_name[0] != '\0' ? 1 : 0), "flag agrees with the daylight name");
    const tickdate::ZoneReading reading = tickdate::read_tz_value(value);
    fuzz::require(std::memcmp(&reading.rule, &rule, sizeof rule) == 0,
                  "the reading's rule is the reader's");
    const bool rejected = reading.stop == tickdate::ReadingStop::RuleRejected;
    fuzz::require(rejected == (reading.rejected_field != 0) &&
                      rejected == (reading.failure != tickdate::RuleFailure::None) &&
                      reading.rejected_field >= 0 && reading.rejected_field <= 9,
                  "a rejected window names its field and failure, and only then");
    // An offset may equal the length, which is the place of the ending NUL.
    fuzz::require(reading.rejected_at <= std::strlen(value) &&
                      reading.offset_end <= std::strlen(value) &&
                      (!rejected || reading.rejected_at >= reading.offset_end),
                  "offsets within the text, the failure after the offset");
    for (const std::int32_t month : {rule.start_month, rule.end_month}) {
        fuzz::require(month >= 1 && month <= 12, "months 1..12");
    }
    for (const auto& [week, day] :
         {std::pair{rule.start_week, rule.start_day}, std::pair{rule.end_week, rule.end_day}}) {
        fuzz::require(week >= -4 && week <= 4, "weeks -4..4");
        // A week of 0 turns the day into 1..31, other weeks keep it in 0..6: week 0 with day 0
        // fails, week -1 with day 0 passes.
        fuzz::require(week == 0 ? day >= 1 && day <= 31 : day >= 0 && day <= 6, "days in range");
    }
    fuzz::require(rule.shift >= -86399 && rule.shift <= 86399, "shift less than a day");
    const std::size_t length = std::strlen(value);
    if (length >= 3) {
        fuzz::require(std::memcmp(rule.std_name, value, 3) == 0, "standard name from the text");
    } else if (length > 0) {
        fuzz::require(
            std::memcmp(&rule, &tickdate::builtin_zone_rule, sizeof rule) == 0 && flag == 1,
            "one or two bytes change nothing");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto entries = fuzz::lines(data, size);
    // The pointers are borrowed from `entries`, which has to outlive this list.
    std::vector<const char*> environment;
    const char* expected = nullptr;
    for (const auto& entry : entries) {
        environment.push_back(entry.get());
        if (expected == nullptr && named_tz(entry.get())) {
            expected = entry.get() + 3;
        }
    }
    // The lookup is given no count, so the null pointer marks the end of the list.
    environment.push_back(nullptr);
    const char* found = tickdate::find_tz_value(environment.data());
    // Pointers are compared, not text: the lookup has to return the place just past "TZ=" in the
    // first matching entry itself, or null when no entry matches.
    fuzz::require(found == expected, "the first TZ entry in any letter case");
    for (const auto& entry : entries) {
        // Each entry is read whole as a value, any name and '=' in it included.
        check_rule(entry.get());
    }
    return 0;
}
