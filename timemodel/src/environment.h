// The one host-specific call of the time model: the process environment.
#ifndef TICKDATE_ENVIRONMENT_H
#define TICKDATE_ENVIRONMENT_H

namespace tickdate {

// The process environment, a null-terminated list of "NAME=value" strings
// in the host's order; null when the host gives none.
const char* const* process_environment() noexcept;

}  // namespace tickdate

#endif  // TICKDATE_ENVIRONMENT_H
