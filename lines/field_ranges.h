// Whether the fields that the scanners stored are a day of the year and a
// time of day: the checks of an item read in full, on either way of
// reading it.
#ifndef TICKDATE_LINES_FIELD_RANGES_H
#define TICKDATE_LINES_FIELD_RANGES_H

#include "messages.h"
#include "tickdate/timemodel.h"

namespace tickdate::lines {

// The month and day that scan_date() stored.
Reason date_in_range(const BrokenDownTime& date);

// The clock fields that scan_time() stored, `fields` of them.
Reason clock_in_range(const BrokenDownTime& time, int fields);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_FIELD_RANGES_H
