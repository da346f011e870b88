// The process environment and its `TZ` entry, for the commands that read
// their rule from it.
#ifndef TICKDATE_ENVIRONMENT_H
#define TICKDATE_ENVIRONMENT_H

namespace tickdate {

// The process environment, a null-terminated list of "NAME=value" strings
// in the host's order; null when the host gives none. The time model's one
// host-specific call, in environment.cpp.
[[nodiscard]] const char* const* process_environment() noexcept;

// The value of the first `TZ` entry of `environment` (a null-terminated list
// of "NAME=value" strings, in order), its name matched in any letter case;
// null when there is none.
[[nodiscard]] const char* find_tz_value(const char* const* environment) noexcept;

}  // namespace tickdate

#endif  // TICKDATE_ENVIRONMENT_H
