// Zone rules for the tests: the rules they share, the command's way of
// reading a TZ value over the rule in force, and a scope that runs a test
// under the rule that a TZ value sets and puts the built-in rule back.
#ifndef TICKDATE_TESTS_ZONE_FIXTURE_H
#define TICKDATE_TESTS_ZONE_FIXTURE_H

#include <cstring>

#include "tickdate/process_zone.h"
#include "tickdate/timemodel.h"
#include "tickdate/zone_rule_reading.h"

namespace testing_zone {

// How a test names a TZ value in its messages: the value, or "(built-in)"
// for none.
inline const char* label(const char* tz_value) {
    return tz_value == nullptr ? "(built-in)" : tz_value;
}

// Whether two records hold the same bytes: rules, readings and the C
// interface's structs beside the C++ ones.
template <typename A, typename B>
bool same_bytes(const A& a, const B& b) {
    static_assert(sizeof(A) == sizeof(B));
    return std::memcmp(&a, &b, sizeof a) == 0;
}

inline constexpr const char* builtin = nullptr;
// Ten hours east, daylight saving from the last Sunday in October (02:00)
// to the last Sunday in March (03:00 daylight time).
inline constexpr const char* southern = "AES-10ADT,10,-1,0,7200,3,-1,0,10800,3600";
inline constexpr const char* no_daylight = "EST5";
inline constexpr const char* east_no_daylight = "CET-1";

// Applies a `TZ` value to `rule` and `flag` as the command's start-up does,
// over the rule already in force: the flag follows the daylight name unless
// the text is too short to read.
inline void read_zone_rule(const char* tz_value, tickdate::ZoneRule& rule, std::int32_t& flag) {
    const tickdate::ZoneReading reading = tickdate::read_tz_value_over(tz_value, rule);
    rule = reading.rule;
    if (reading.stop != tickdate::ReadingStop::TooShort) {
        flag = tickdate::daylight_flag_of(rule);
    }
}

// Makes the rule that `tz_value` sets over the built-in rule the active one,
// as the command's start-up does.
inline void install_tz_value(const char* tz_value) {
    tickdate::install_zone_rule(tickdate::zone_rule_from_tz(tz_value));
}

class ScopedZone {
public:
    explicit ScopedZone(const char* tz_value) : rule_(tickdate::active_zone_rule()) {
        install_tz_value(tz_value);
    }
    // The rule in force while the zone is in scope.
    const tickdate::ZoneRule& rule() const { return rule_; }
    ~ScopedZone() { tickdate::install_zone_rule(tickdate::builtin_zone_rule); }
    ScopedZone(const ScopedZone&) = delete;
    ScopedZone& operator=(const ScopedZone&) = delete;

private:
    const tickdate::ZoneRule& rule_;
};

}  // namespace testing_zone

#endif  // TICKDATE_TESTS_ZONE_FIXTURE_H
