/*
 * Keeps one process-wide zone and one result record behind functions that take no zone.
 * Conversions use whichever zone was installed last, and a later local_time_of() reuses the record
 * returned earlier. Nothing here locks, so threads must take turns.
 */
#include "tickdate/process_zone.h"
#include "tickdate/environment.h"
#include "tickdate/timemodel.h"
#include "tickdate/zone_rule_reading.h"

namespace tickdate {

namespace {

Zone process_zone;
BrokenDownTime local_time_result;

}  // namespace

void install_zone_rule(const ZoneRule& rule) noexcept { process_zone = make_zone(rule); }

void load_zone_rule() noexcept {
    const char* tz_value = find_tz_value(process_environment());
    // The rule in force is passed in too, so one load can depend on the last.
    install_zone_rule(read_tz_value_over(tz_value, process_zone.rule()).rule);
}

const Zone& active_zone() noexcept { return process_zone; }

std::int32_t zone_offset_seconds() noexcept { return process_zone.offset_seconds(); }

const BrokenDownTime* local_time_of(const TimeValue& value) noexcept {
    return local_time_of(process_zone, value, local_time_result) ? &local_time_result : nullptr;
}

TimeValue time_of_local(BrokenDownTime& local) noexcept {
    return time_of_local(process_zone, local);
}

}  // namespace tickdate
