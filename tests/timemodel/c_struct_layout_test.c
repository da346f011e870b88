/* The size and alignment of every public struct of the C interface, pinned:
 * a change to any of them changes the ABI of libtickdate.so.2 and fails to
 * compile here. Pointers and size_t are those of the host's data model. */
#include <stdalign.h>
#include <stddef.h>

#include "tickdate/timemodel_c.h"

#define PINNED(type, size, alignment)                      \
    _Static_assert(sizeof(type) == (size), #type " size"); \
    _Static_assert(alignof(type) == (alignment), #type " alignment")

PINNED(tickdate_broken_down_time, 36, 4);
PINNED(tickdate_zone_rule, 48, 4);
PINNED(tickdate_zone_reading, sizeof(size_t) == 8 ? 80 : 68, alignof(size_t));
PINNED(tickdate_zone, 256, alignof(int64_t));
PINNED(tickdate_local_lookup, 20, 4);
PINNED(tickdate_clock_change, 76, 4);
PINNED(tickdate_tz_finding, sizeof(size_t) == 8 ? 32 : 24, alignof(int64_t));
PINNED(tickdate_tz_report, sizeof(size_t) == 8 ? 1144 : 924, alignof(int64_t));
PINNED(tickdate_field_columns, 13 * sizeof(void*), alignof(void*));

_Static_assert(offsetof(tickdate_zone_reading, rejected_at) == 60 + (sizeof(size_t) == 8 ? 4 : 0),
               "tickdate_zone_reading.rejected_at");
_Static_assert(offsetof(tickdate_clock_change, after) == 40, "tickdate_clock_change.after");
_Static_assert(TICKDATE_MAX_CLOCK_CHANGES_PER_YEAR == 16, "changes per year");
_Static_assert(offsetof(tickdate_tz_report, findings) == (sizeof(size_t) == 8 ? 104 : 80),
               "tickdate_tz_report.findings");
_Static_assert(offsetof(tickdate_tz_report, suggestion) == (sizeof(size_t) == 8 ? 888 : 668),
               "tickdate_tz_report.suggestion");
_Static_assert(TICKDATE_TZ_MAX_FINDINGS == 24 && TICKDATE_TZ_SUGGESTION_SIZE == 256,
               "the report's room");
_Static_assert(offsetof(tickdate_field_columns, year) == sizeof(size_t) &&
                   offsetof(tickdate_field_columns, utc_offset) == 12 * sizeof(void*),
               "tickdate_field_columns: the stride, then the twelve columns in order");
_Static_assert(TICKDATE_BATCH_REFUSED == SIZE_MAX, "the refused batch");
_Static_assert(TICKDATE_NO_WALL_SECONDS == INT64_MIN, "no wall-clock seconds");

int main(void) { return 0; }
