// The records of CSV (RFC 4180) and TSV files: where a record ends, its
// fields, a field's value and a value written back as a field. Everything
// works on the caller's bytes in place: nothing is allocated or copied but
// into the caller's buffers, and any bytes at all are safe input.
//
// The rule, as Python's csv module reads with strict=False:
//   - a record ends at its terminator, LF (a CR right before it is not part
//     of the record) or, for NUL-terminated input, NUL; the last record of
//     an input may go without one;
//   - fields are separated by commas (CSV) or tabs (TSV);
//   - in CSV, a field whose first byte is a double quote is quoted: it runs
//     to the next lone quote, and within it separators, CR, LF and NUL are
//     data and "" stands for one quote;
//   - a quote anywhere else in a field is data, as is every quote of TSV.
// Two things break the rule, and make the record a bad one: bytes between a
// quoted field's closing quote and the end of its field (`"ab"c`, which the
// value reads as `abc`), and a quoted field still open at the end of the
// input.
//
// Example (CSV):
//   records:  a,"b,""c""",d LF "x LF y",2 CR LF
//   record 0: a,"b,""c""",d       fields a | "b,""c""" (value b,"c") | d
//   record 1: "x LF y",2          fields "x LF y" (value x LF y) | 2
#ifndef TICKDATE_TEXT_RECORDS_H
#define TICKDATE_TEXT_RECORDS_H

#include <cstddef>
#include <cstdint>

namespace tickdate {

// How the records of one input are written.
struct RecordSyntax {
    char separator;   // between fields: ',' or '\t'
    char terminator;  // after each record: '\n', or '\0' for -z
    bool quoting;     // CSV's double quotes; TSV has none
};
inline constexpr RecordSyntax csv_records{',', '\n', true};
inline constexpr RecordSyntax tsv_records{'\t', '\n', false};

// --- Where a record ends ----------------------------------------------------

enum class RecordEnd {
    Found,              // the record is whole
    NeedsMore,          // the bytes end before the record does
    UnterminatedQuote,  // the input ends inside a quoted field: a bad record
    EndOfInput,         // no record starts here: the input is over
};

struct RecordSpan {
    RecordEnd status;
    // The record's bytes from its start, without its terminator and the CR
    // before an LF. NeedsMore: the bytes seen so far.
    std::size_t length;
    // Where the next record starts. NeedsMore: `size`.
    std::size_t next;
    // A field with bytes after its closing quote (a bad record; quoted
    // fields that are still open are UnterminatedQuote instead).
    bool text_after_quote;
    // The record holds a quote, and so may hold line ends inside its
    // fields: a record without one is one line.
    bool holds_quote = false;
};

// The record that starts at `start` of the `size` bytes at `buffer`.
// `input_ends` says that no bytes follow these: a record then ends at the
// end of the bytes too, without a CR that ends them (the start of a CR LF
// cut off), and an open quote there is UnterminatedQuote. A
// record without any quote takes two memchr() passes; one with quotes is
// read byte by byte from its start, so after NeedsMore the caller reads
// it again from `start` with more bytes.
//
// Example (CSV, "a,b LF c"):
//   find_record_end(buffer, 5, 0, csv_records, false)  // Found, length 3, next 4
//   find_record_end(buffer, 5, 4, csv_records, false)  // NeedsMore
//   find_record_end(buffer, 5, 4, csv_records, true)   // Found, length 1, next 5
//   find_record_end(buffer, 5, 5, csv_records, true)   // EndOfInput
RecordSpan find_record_end(const char* buffer, std::size_t size, std::size_t start,
                           const RecordSyntax& syntax, bool input_ends);

// --- The fields of a record ---------------------------------------------------

struct Field {
    std::size_t start;   // from the record's start: the first byte, a quoted field's quote
    std::size_t length;  // the bytes as written, quotes included
    bool quoted;         // the first byte is a quote (CSV only)
    // Quoted, with bytes after its closing quote or no closing quote before
    // the record's end: the field of a bad record.
    bool flawed;
};

// The field of the `length` bytes at `record` (a record as find_record_end()
// gives it) that begins at `at` (0 to `length`); the next field begins at
// start + length + 1 when that is not past `length`. Unquoted fields take a
// memchr() for the separator.
Field field_at(const char* record, std::size_t length, std::size_t at, const RecordSyntax& syntax);

struct FieldSearch {
    bool found;   // false: the record has `index` fields or fewer
    Field field;  // when found
};

// Field `index` (0 for the first) of the record, walking the fields before
// it and no further. An empty record has one empty field.
FieldSearch find_field(const char* record, std::size_t length, std::size_t index,
                       const RecordSyntax& syntax);

// --- A field's value and a value written as a field ---------------------------

struct FieldText {
    const char* data;
    std::size_t length;
};

// The value of `field`: its bytes, or a quoted field's bytes between its
// quotes with every "" taken as one quote (and, in a field with bytes after
// the closing quote, those bytes as they are, as Python's csv module
// reads them). Points into the record unless a quote had to be undone,
// when the value is copied into `scratch`, which holds `field.length`
// bytes.
FieldText field_value(const char* record, const Field& field, char* scratch);

// True when `text` cannot be written as it is as a field: it holds the
// separator, the terminator, a CR or an LF, or (CSV) begins with or holds
// a quote.
bool needs_quotes(const char* text, std::size_t length, const RecordSyntax& syntax);

// What write_field() returns for a value that TSV cannot hold.
inline constexpr std::size_t unwritable_field = static_cast<std::size_t>(-1);

// Writes `text` as one field into `out`, which holds 2 * length + 2 bytes:
// as it is when it needs no quotes, otherwise (CSV) in quotes with each of
// its quotes doubled. The number of bytes written, or unwritable_field
// when TSV would need quotes, which it has not.
std::size_t write_field(char* out, const char* text, std::size_t length,
                        const RecordSyntax& syntax);

// --- A record read a piece at a time -----------------------------------------

// Where the record rule stands after a byte of a record.
enum class RecordPlace : unsigned char {
    FieldStart,
    Unquoted,
    Quoted,
    QuoteInQuoted,  // after a quote inside a quoted field: "" or its end
};

// How far a record has been passed over.
struct RecordSkip {
    RecordPlace place = RecordPlace::FieldStart;
    std::uint64_t line_ends = 0;  // terminators passed, the record's own included
    bool ended = false;           // its terminator has been passed
};

// Passes over the `size` bytes at `buffer` by the record rule from where
// `skip` stands, up to and including the terminator that ends the record;
// returns the bytes passed. For a record too long to keep, which is not
// read but must still end where the rule ends it: a line end inside its
// quotes is data. Bytewise, for the rare record that needs it.
//
// Example (CSV, `"a LF b",c LF d`, from a record's start):
//   skip_record(buffer, 10, skip, csv_records)  // 8; ended, line_ends 2
std::size_t skip_record(const char* buffer, std::size_t size, RecordSkip& skip,
                        const RecordSyntax& syntax);

// --- A record boundary from anywhere ----------------------------------------

enum class BoundaryStatus {
    Found,      // `position` starts a record, whatever came before `offset`
    Ambiguous,  // the bytes read could lie inside or outside a quoted field
};

struct Boundary {
    BoundaryStatus status;
    std::size_t position;  // Found: a record starts here, at or after `offset`
};

// A record start at or after `offset` of the `size` bytes at `buffer`
// without reading what lies before `offset`, for cutting one input into
// chunks that threads read apart. `offset` 0 and `size`, the end of the
// input, are record starts.
//
// The bytes from `offset` on are read by the record rule from each of the
// four places it could be in at `offset`: at a field's start, inside an
// unquoted field, inside a quoted field, or right after a quote in one.
// The four readings meet at the first byte after which they are in the
// same place; from there on they are one, and the first record end after
// that point is a record start for every one of them, so for the real
// one. They meet within a field or two: a reading that is wrong about a
// quote soon finds text after a "closing" quote, which ends its quoted
// field, or a separator that the real reading also has. Only quoted fields
// whose text is itself written like CSV (quotes, separators and line ends)
// keep the readings apart. At most `window` bytes are read; when the
// readings have not met by then, the answer is Ambiguous, and the caller
// does not cut there: the chunk before reads on in one pass.
//
// Cost: four bytewise readings up to the meeting point, then one to the
// record end: some hundred bytes' work a cut on files whatever their
// quoting, against the megabytes of the chunk that a cut starts.
Boundary find_record_boundary(const char* buffer, std::size_t size, std::size_t offset,
                              std::size_t window, const RecordSyntax& syntax);

}  // namespace tickdate

#endif  // TICKDATE_TEXT_RECORDS_H
