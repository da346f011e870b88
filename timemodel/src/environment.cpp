/*
 * Hands out the C runtime's live environment array itself, neither copied nor owned here.
 */
#include "tickdate/environment.h"

#ifdef _WIN32
#include <stdlib.h>
#else
extern "C" {
extern char** environ;
}
#endif

namespace tickdate {

const char* const* process_environment() noexcept {
#ifdef _WIN32
    return _environ;
#else
    return environ;
#endif
}

}  // namespace tickdate
