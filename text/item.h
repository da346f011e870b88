// What the commands make of the words they are given, and the result line
// each converts to. A word is a switch, a time value, or a date with or
// without its time; tickdate reads its arguments by these rules and
// tickdate-lines the items of its lines.
#ifndef TICKDATE_TEXT_ITEM_H
#define TICKDATE_TEXT_ITEM_H

#include <cstddef>
#include <cstdint>

#include "tickdate/timemodel.h"

namespace tickdate {

enum class ItemKind {
    Switch,        // begins with "-" or "/"
    Value,         // any other word that is no date: a time value
    Date,          // month/day/year, all three fields read
    DateWithTime,  // a date whose next word, holding ":", is its time
};

// What `word` is, `next_word` being the word after it (null for none).
// For a date, scan_date() has stored its fields into `date`; a value leaves
// `date` as anything, and a date's range error is not reported.
//
// Example:
//   BrokenDownTime date;
//   classify_item("12/25/03", "10:30:15", date);  // DateWithTime
//   classify_item("12/25/03", "1000000000", date);  // Date
//   classify_item("20000/6", nullptr, date);  // Value: two fields only
ItemKind classify_item(const char* word, const char* next_word, BrokenDownTime& date);

// The year and month of a date as scan_date() stored them, as the time
// model reads them: a year of two digits pivots at 80 (80-99 are 1980-1999,
// 0-79 2000-2079) and one of 1900 or more counts from 1900; a month from 1
// counts from 0.
void window_date(BrokenDownTime& date);

struct BatchTables;

// The date and clock fields as scan_date() and scan_time() stored them
// into `date` (the clock fields zero where the time left them out),
// converted under `zone` into the result line ("%ld\n") in `line`, which
// holds result_line_size bytes; the line's length. `tables`, when not null,
// are filled for `zone` with the repeated hour (see
// tickdate/batch.h), for callers that convert many dates.
// Touches nothing but its arguments.
std::size_t convert_reading(const Zone& zone, const BatchTables* tables, BrokenDownTime& date,
                            char* line);

// The same for a date that classify_item() read, with its time word (null
// for none), whose fields it leaves out are zero, as is the whole clock of
// a date without one.
std::size_t convert_date(const Zone& zone, const BatchTables* tables, BrokenDownTime& date,
                         const char* time_text, char* line);

// How a time value fared.
enum class NumberOutcome {
    Converted,    // `line` holds its result line
    OutOfRange,   // it does not fit in 32 bits
    NoLocalTime,  // `value` has no local date
};

struct NumberConversion {
    NumberOutcome outcome;
    std::int32_t error;  // the scan's range error: 0, or scan_range_error
    TimeValue value;     // the number read
    std::size_t length;  // of the result line, when Converted
};

// Reads a time value word, in hexadecimal when it holds a letter a-f
// (choose_base()), converts it under `zone` and, when Converted, writes its
// local fields into `local` and the result line into `line`, which holds
// result_line_size bytes. `tables`, when not null, are filled for `zone`
// without the repeated hour, for callers that convert many values. Touches
// nothing but its arguments.
NumberConversion convert_number(const Zone& zone, const BatchTables* tables, const char* text,
                                char* line, BrokenDownTime& local);

}  // namespace tickdate

#endif  // TICKDATE_TEXT_ITEM_H
