#include "records.h"

#include <cstring>

namespace tickdate {

namespace {

constexpr char quote = '"';

// The first `byte` of the `length` bytes at `text`, or null.
const char* find_byte(const char* text, std::size_t length, char byte) {
    return static_cast<const char*>(std::memchr(text, byte, length));
}

RecordSpan found(std::size_t length, std::size_t next, bool flawed) {
    return {RecordEnd::Found, length, next, flawed};
}

// The bytes end before the record does: more are needed, or, at the end of
// the input, the record ends with them. A CR that ends the input there is
// the start of the CR LF that never came, as a last line's is, so the
// record is the same on every route.
RecordSpan record_at_end(const char* buffer, std::size_t start, std::size_t size,
                         const RecordSyntax& syntax, bool input_ends, bool flawed) {
    if (!input_ends) {
        return {RecordEnd::NeedsMore, size - start, size, flawed};
    }
    const bool cr = syntax.terminator == '\n' && size > start && buffer[size - 1] == '\r';
    return found(size - start - (cr ? 1 : 0), size, flawed);
}

// What after_closing_quote() gives for a quoted field still open at the
// end of the bytes.
constexpr std::size_t still_open = static_cast<std::size_t>(-1);

// The position after the quote that closes the quoted field whose text
// starts at `at`, skipping each "", or still_open. `size` when the bytes
// end right after a quote, which may be the first of a "".
std::size_t after_closing_quote(const char* text, std::size_t size, std::size_t at) {
    while (true) {
        const char* closing = find_byte(text + at, size - at, quote);
        if (closing == nullptr) {
            return still_open;
        }
        at = static_cast<std::size_t>(closing - text) + 1;
        if (at == size || text[at] != quote) {
            return at;
        }
        ++at;
    }
}

// A record holding a quote, read a field at a time from its start:
//   record   = field *(separator field) [CR] terminator
//   field    = quote *(byte but quote | quote quote) quote [rest] | rest
//   rest     = *(byte but separator and terminator)
// where a quoted field's rest is a flaw, and a CR before an LF ends no
// rest. The byte after a quote decides between "" and the field's end, so
// the bytes must reach past it.
RecordSpan read_quoted_record(const char* buffer, std::size_t size, std::size_t start,
                              const RecordSyntax& syntax, bool input_ends) {
    const char terminator = syntax.terminator;
    const bool crlf = terminator == '\n';
    bool flawed = false;
    std::size_t at = start;
    while (true) {
        if (at < size && buffer[at] == quote) {
            at = after_closing_quote(buffer, size, at + 1);
            if (at == still_open) {
                const RecordEnd end =
                    input_ends ? RecordEnd::UnterminatedQuote : RecordEnd::NeedsMore;
                return {end, size - start, size, flawed};
            }
            if (at == size || (crlf && buffer[at] == '\r' && at + 1 == size)) {
                return record_at_end(buffer, start, size, syntax, input_ends, flawed);
            }
            if (buffer[at] == terminator) {
                return found(at - start, at + 1, flawed);
            }
            if (crlf && buffer[at] == '\r' && at + 1 < size && buffer[at + 1] == '\n') {
                return found(at - start, at + 2, flawed);
            }
            flawed = flawed || buffer[at] != syntax.separator;
        }
        while (at < size && buffer[at] != syntax.separator && buffer[at] != terminator) {
            ++at;
        }
        if (at == size) {
            return record_at_end(buffer, start, size, syntax, input_ends, flawed);
        }
        if (buffer[at] == syntax.separator) {
            ++at;
            continue;
        }
        const bool cr = crlf && at > start && buffer[at - 1] == '\r';
        return found(at - start - (cr ? 1 : 0), at + 1, flawed);
    }
}

}  // namespace

RecordSpan find_record_end(const char* buffer, std::size_t size, std::size_t start,
                           const RecordSyntax& syntax, bool input_ends) {
    if (start >= size) {
        return {input_ends ? RecordEnd::EndOfInput : RecordEnd::NeedsMore, 0, size, false};
    }
    const char* const record = buffer + start;
    const char* const end = find_byte(record, size - start, syntax.terminator);
    const std::size_t line = end != nullptr ? static_cast<std::size_t>(end - record) : size - start;
    if (syntax.quoting && find_byte(record, line, quote) != nullptr) {
        RecordSpan span = read_quoted_record(buffer, size, start, syntax, input_ends);
        span.holds_quote = true;
        return span;
    }
    if (end == nullptr) {
        return record_at_end(buffer, start, size, syntax, input_ends, false);
    }
    const bool cr = syntax.terminator == '\n' && line > 0 && record[line - 1] == '\r';
    return found(line - (cr ? 1 : 0), start + line + 1, false);
}

Field field_at(const char* record, std::size_t length, std::size_t at, const RecordSyntax& syntax) {
    const auto to_separator = [&](std::size_t from) {
        const char* separator = find_byte(record + from, length - from, syntax.separator);
        return separator != nullptr ? static_cast<std::size_t>(separator - record) : length;
    };
    if (!syntax.quoting || at >= length || record[at] != quote) {
        return {at, to_separator(at) - at, false, false};
    }
    const std::size_t cursor = after_closing_quote(record, length, at + 1);
    if (cursor == still_open) {
        return {at, length - at, true, true};
    }
    if (cursor == length || record[cursor] == syntax.separator) {
        return {at, cursor - at, true, false};
    }
    return {at, to_separator(cursor) - at, true, true};
}

FieldSearch find_field(const char* record, std::size_t length, std::size_t index,
                       const RecordSyntax& syntax) {
    std::size_t at = 0;
    for (std::size_t walked = 0;; ++walked) {
        const Field field = field_at(record, length, at, syntax);
        if (walked == index) {
            return {true, field};
        }
        const std::size_t end = field.start + field.length;
        if (end >= length) {
            return {false, {}};
        }
        at = end + 1;
    }
}

FieldText field_value(const char* record, const Field& field, char* scratch) {
    const char* const text = record + field.start;
    if (!field.quoted) {
        return {text, field.length};
    }
    if (!field.flawed && find_byte(text + 1, field.length - 2, quote) == nullptr) {
        return {text + 1, field.length - 2};
    }
    // "" as one quote up to the closing quote, and what follows as it is.
    std::size_t written = 0;
    std::size_t at = 1;
    while (at < field.length) {
        if (text[at] != quote) {
            scratch[written++] = text[at++];
        } else if (at + 1 < field.length && text[at + 1] == quote) {
            scratch[written++] = quote;
            at += 2;
        } else {
            const std::size_t rest = field.length - at - 1;
            std::memcpy(scratch + written, text + at + 1, rest);
            written += rest;
            break;
        }
    }
    return {scratch, written};
}

bool needs_quotes(const char* text, std::size_t length, const RecordSyntax& syntax) {
    for (std::size_t at = 0; at < length; ++at) {
        const char byte = text[at];
        if (byte == syntax.separator || byte == syntax.terminator || byte == '\n' || byte == '\r' ||
            (syntax.quoting && byte == quote)) {
            return true;
        }
    }
    return false;
}

std::size_t write_field(char* out, const char* text, std::size_t length,
                        const RecordSyntax& syntax) {
    if (!needs_quotes(text, length, syntax)) {
        if (length > 0) {
            std::memcpy(out, text, length);
        }
        return length;
    }
    if (!syntax.quoting) {
        return unwritable_field;
    }
    std::size_t written = 0;
    out[written++] = quote;
    for (std::size_t at = 0; at < length; ++at) {
        if (text[at] == quote) {
            out[written++] = quote;
        }
        out[written++] = text[at];
    }
    out[written++] = quote;
    return written;
}

namespace {

// The order of the places is that of the readings that
// find_record_boundary() starts.
using Place = RecordPlace;
constexpr int place_count = 4;

struct Step {
    Place place;
    bool record_ends;
};

// The rule of read_quoted_record() one byte at a time, where a record ends
// and nothing else: a CR after a closing quote is the flaw's first byte or
// the end of the record when an LF follows, as it is inside an unquoted
// field, so the two are one place here.
Step step(Place place, char byte, const RecordSyntax& syntax) {
    const bool ends = byte == syntax.terminator;
    switch (place) {
        case Place::Quoted:
            return {byte == quote ? Place::QuoteInQuoted : Place::Quoted, false};
        case Place::QuoteInQuoted:
            if (byte == quote) {
                return {Place::Quoted, false};
            }
            break;
        case Place::FieldStart:
            if (syntax.quoting && byte == quote) {
                return {Place::Quoted, false};
            }
            break;
        case Place::Unquoted:
            break;
    }
    if (ends || byte == syntax.separator) {
        return {Place::FieldStart, ends};
    }
    return {Place::Unquoted, false};
}

}  // namespace

std::size_t skip_record(const char* buffer, std::size_t size, RecordSkip& skip,
                        const RecordSyntax& syntax) {
    for (std::size_t at = 0; at < size; ++at) {
        const Step next = step(skip.place, buffer[at], syntax);
        skip.place = next.place;
        if (buffer[at] == syntax.terminator) {
            ++skip.line_ends;
        }
        if (next.record_ends) {
            skip.ended = true;
            return at + 1;
        }
    }
    return size;
}

Boundary find_record_boundary(const char* buffer, std::size_t size, std::size_t offset,
                              std::size_t window, const RecordSyntax& syntax) {
    if (offset == 0 || offset >= size) {
        return {BoundaryStatus::Found, offset < size ? offset : size};
    }
    Place places[place_count] = {Place::FieldStart, Place::Unquoted, Place::Quoted,
                                 Place::QuoteInQuoted};
    // Without quotes there is no quoted field to be in.
    int readings = syntax.quoting ? place_count : 2;
    const std::size_t limit = size - offset > window ? offset + window : size;
    for (std::size_t at = offset; at < limit; ++at) {
        bool ends = false;
        bool met = true;
        for (int reading = 0; reading < readings; ++reading) {
            const Step next = step(places[reading], buffer[at], syntax);
            places[reading] = next.place;
            ends = next.record_ends;
            met = met && next.place == places[0];
        }
        // Met, every reading is in one place, and at a field start after
        // the terminator every one of them ended its record there.
        if (met) {
            if (ends) {
                return {BoundaryStatus::Found, at + 1};
            }
            readings = 1;
        }
    }
    // The end of the input starts a record, whatever the readings made of
    // the bytes before it.
    if (limit == size) {
        return {BoundaryStatus::Found, size};
    }
    return {BoundaryStatus::Ambiguous, limit};
}

}  // namespace tickdate
