// The records of tickdate-lines when they are more than lines: CSV or TSV
// records, or fields of lines whose header names them or whose result is
// added as a field of its own, and records that end with NUL. A record
// gives one output record, its field converted in place or followed by a
// field that holds the result; every other byte passes through as it is.
// Like convert_lines(), nothing here touches process-wide state.
#ifndef TICKDATE_LINES_RECORD_FILTER_H
#define TICKDATE_LINES_RECORD_FILTER_H

#include <cstddef>
#include <cstdint>

#include "line_filter.h"
#include "records.h"

namespace tickdate::lines {

// Whether `options` ask for records rather than lines.
bool reads_records(const Options& options);

// How the records that `options` ask for are written: CSV's, TSV's, or
// the delimiter's fields without quotes.
RecordSyntax record_syntax(const Options& options);

// The lines a record of `length` bytes adds to their count: one, and each
// terminator inside its quotes.
std::uint64_t record_lines(const char* record, std::size_t length, const RecordSyntax& syntax);

// Stores the message of a record that the rule cannot read: `field`
// (from 1) is the field at fault, 0 a quote still open at the input's end.
void report_bad_record(std::uint64_t number, std::uint32_t field, Block& messages);

// The bytes one more record may need in an output block.
std::size_t record_output_room(const Filter& filter);

// Converts the records of [lines.cursor, lines.end), each ending with the
// terminator but perhaps the last of an input, from `lines.cursor` on,
// advancing it and `lines.number` by the lines (or, with NUL, the records)
// each holds, until none is left or `out` or `messages` has less room than
// one more record may need. A quoted field still open at `lines.end` makes
// the last record a bad one, or with `lines.open_end` leaves it at
// `lines.cursor`, `lines.unfinished` set.
void convert_records(const Filter& filter, Lines& lines, Block& out, Block& messages);

// convert_records() or convert_lines(), as the filter's options ask.
void convert_block(const Filter& filter, Lines& lines, Block& out, Block& messages);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_RECORD_FILTER_H
