// The conversion of tickdate-lines: each input line holds one item, read by
// tickdate's own scanners and converted under one zone, and gives one output
// line. An item converts only when it reads cleanly to its end with every
// field in range; a lenient filter passes over what tickdate passes over.
// Blocks of lines are converted into caller-owned buffers, so that the
// reader can hand them to as many threads as it likes: nothing here touches
// process-wide state.
#ifndef TICKDATE_LINES_LINE_FILTER_H
#define TICKDATE_LINES_LINE_FILTER_H

#include <cstddef>
#include <cstdint>

#include "tickdate/timemodel.h"
#include "time_stamp.h"

namespace tickdate::lines {

// The longest line converted, its line end not counted; a longer one is
// reported and gives an empty output line.
inline constexpr std::size_t max_line_length = 262144;

// At most this many bytes of a line are shown in its message.
inline constexpr std::size_t max_shown_length = 80;

// How local times are written: as tickdate writes them (9/8/2001
// 21:46:40), as ISO 8601 with the UTC offset in force
// (2001-09-08T21:46:40-04:00), or without it.
enum class TimeFormat : std::uint8_t { Tickdate, Iso, IsoLocal };

struct Options {
    bool lenient = false;     // read as tickdate reads, passing over what it does
    bool name = false;        // append the zone name to each local time
    std::uint32_t field = 0;  // 1-based field to convert; 0: the whole line
    unsigned char delimiter = '\t';
    unsigned jobs = 0;  // 0: the cores available, at most max_jobs
    // Records and the field of them that converts (record_filter.h).
    bool csv = false;                  // CSV records, quoted fields read as such
    bool tsv = false;                  // tab-separated records
    bool header = false;               // the first record of each input passes through
    const char* field_name = nullptr;  // -f NAME: the field is found in the header
    bool add = false;                  // the result goes in a field of its own after it
    const char* added_name = nullptr;  // that field's header; null: the field's own and a suffix
    char terminator = '\n';            // what ends a record: '\0' with -z
    TimeFormat format = TimeFormat::Tickdate;
    TimeUnit unit = TimeUnit::Seconds;  // of the time values read and written
};

inline constexpr unsigned max_jobs = 8;

}  // namespace tickdate::lines

namespace tickdate {
struct BatchTables;
}

namespace tickdate::lines {

// What a block of lines is converted under: the zone, and its tables for
// the single conversions of many values (see tickdate/batch.h)
// without the repeated hour, for the values, and with it, for the readings.
struct Filter {
    const Zone* zone;
    const BatchTables* value_tables;
    const BatchTables* reading_tables;
    Options options;
    const char* file_name;  // as it appears in messages
};

// A buffer that results or messages collect in.
struct Block {
    char* bytes;
    std::size_t used;
    std::size_t capacity;
};

// The bytes one more line may need in an output block and in a message
// block under `filter`.
std::size_t output_room(const Filter& filter);
std::size_t message_room(const Filter& filter);

// Messages are stored in their block as each line's number followed by
// the message's text after it; show_messages() gives them their shown
// form, from `stored` on, advancing it, with `offset` added to each number,
// into `shown` until it has less room than message_room(filter) or none is
// left. Numbers relative to a block of lines can thus be fixed when the
// block's turn to be written comes.
void show_messages(const Filter& filter, std::uint64_t offset, const char*& stored,
                   const char* stored_end, Block& shown);

// Lines on their way through convert_lines(): [cursor, end) holds complete
// lines, each ending with LF, and may be rewritten while they are converted.
// `number` is the number of the line at `cursor`.
struct Lines {
    char* cursor;
    char* end;
    std::uint64_t number;
    std::uint64_t failed;  // lines reported so far
    // The bytes end at a line end that may lie inside a quoted field (the
    // block was cut there unseen): a record still open at `end` is left at
    // `cursor`, `unfinished` set, rather than reported as one whose quote
    // the input's end leaves open.
    bool open_end = false;
    bool unfinished = false;
};

// Converts lines from `lines.cursor` on, advancing it, until none is left or
// `out` or `messages` has less room than one more line may need.
void convert_lines(const Filter& filter, Lines& lines, Block& out, Block& messages);

// Converts one line of `length` bytes, CR LF or LF already taken off (a CR
// at its end is taken off here); line[length] must be writable and is
// restored. Returns false when the line was reported.
bool convert_line(const Filter& filter, char* line, std::size_t length, std::uint64_t number,
                  Block& out, Block& messages);

// The empty output line and the message of a line longer than
// max_line_length, whose first bytes are `start`.
void report_long_line(const char* start, std::size_t length, std::uint64_t number, Block& out,
                      Block& messages);

}  // namespace tickdate::lines

#endif  // TICKDATE_LINES_LINE_FILTER_H
