#include "header.h"

#include <cstring>
#include <string>
#include <vector>

#include "options.h"
#include "output.h"
#include "record_filter.h"
#include "tickdate/character_class.h"

namespace tickdate::lines {

namespace {

constexpr std::size_t no_field = static_cast<std::size_t>(-1);

// The index (from 0) of the first field of the header whose value is
// `name`, byte for byte, or no_field.
std::size_t field_named(const char* header, std::size_t length, const char* name,
                        const RecordSyntax& syntax) {
    std::vector<char> scratch(length + 1);
    const std::size_t name_length = std::strlen(name);
    for (std::size_t at = 0, index = 0; at <= length; ++index) {
        const Field field = field_at(header, length, at, syntax);
        const FieldText value = field_value(header, field, scratch.data());
        if (value.length == name_length && std::memcmp(value.data, name, name_length) == 0) {
            return index;
        }
        at = field.start + field.length + 1;
    }
    return no_field;
}

// Whether a field's value reads as a date, whose result is a time value:
// digits, then "/" (month/day/year) or, after four, "-" (ISO 8601).
bool reads_as_date(const FieldText& value) {
    std::size_t at = 0;
    while (at < value.length && is_space(value.data[at])) {
        ++at;
    }
    std::size_t end = at;
    while (end < value.length && is_digit(value.data[end])) {
        ++end;
    }
    return end > at && end < value.length &&
           (value.data[end] == '/' || (end - at == 4 && value.data[end] == '-'));
}

// The added field's name: --add's, or the field's own followed by _value
// when the record after the header holds a date there, else by _local.
std::string added_name(const Options& options, const char* header, const Field& field,
                       const char* next, std::size_t next_length, const RecordSyntax& syntax) {
    if (options.added_name != nullptr) {
        return options.added_name;
    }
    std::vector<char> scratch(field.length + next_length + 1);
    const FieldText own = field_value(header, field, scratch.data());
    std::string name(own.data, own.length);
    bool date = false;
    if (next != nullptr) {
        const FieldSearch search = find_field(next, next_length, options.field - 1, syntax);
        date = search.found && reads_as_date(field_value(next, search.field, scratch.data()));
    }
    return name + (date ? "_value" : "_local");
}

// The separator and the added field's name, quoted as the syntax needs
// it; a name that TSV cannot hold is written as it is.
std::string added_field(const std::string& name, const RecordSyntax& syntax) {
    std::string field(2 * name.size() + 3, '\0');
    field[0] = syntax.separator;
    const std::size_t length = write_field(field.data() + 1, name.data(), name.size(), syntax);
    if (length == unwritable_field) {
        return syntax.separator + name;
    }
    field.resize(length + 1);
    return field;
}

// Writes `text` through this thread's blocks, a block at a time.
bool write_text(Run& run, const std::string& text) {
    Block& out = run.own.out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t piece = std::min(text.size() - at, out.capacity - out.used);
        std::memcpy(out.bytes + out.used, text.data() + at, piece);
        out.used += piece;
        at += piece;
        if (!flush(run, run.own)) {
            return false;
        }
    }
    return true;
}

// The usage error of a name that the header lacks.
void report_missing_name(Run& run, const char* name) {
    const std::string message = std::string(run.filter.file_name) + ":" +
                                std::to_string(run.pipeline.next_number) +
                                ": the header has no field \"" + name + "\"";
    say(run.streams, text::usage_error_text("tickdate-lines", message).c_str());
    run.stopped = true;
    run.trouble = true;
}

// The added field's name put into the header's `text` after `field`;
// false, nothing put, while the default name waits for the record after
// the header, which it looks at.
bool add_field_name(const Options& options, const char* begin, std::size_t size,
                    const RecordSpan& header, const Field& field, bool input_ends,
                    std::string& text) {
    const RecordSyntax syntax = record_syntax(options);
    const RecordSpan next = find_record_end(begin, size, header.next, syntax, input_ends);
    if (next.status == RecordEnd::NeedsMore && options.added_name == nullptr &&
        size <= max_line_length) {
        return false;
    }
    const bool whole = next.status == RecordEnd::Found;
    const std::string name =
        added_name(options, begin, field, whole ? begin + header.next : nullptr,
                   whole ? next.length : 0, syntax);
    text.insert(field.start + field.length, added_field(name, syntax));
    return true;
}

}  // namespace

std::size_t take_header(Run& run, char* begin, std::size_t size, bool input_ends, bool& written) {
    // The threads are idle while the filter's field changes.
    drain(run);
    Options& options = run.filter.options;
    const RecordSyntax syntax = record_syntax(options);
    const RecordSpan header = find_record_end(begin, size, 0, syntax, input_ends);
    if (header.status == RecordEnd::NeedsMore) {
        return header_needs_more;
    }
    if (header.status == RecordEnd::EndOfInput) {
        return 0;
    }
    if (options.field_name != nullptr) {
        const std::size_t index = field_named(begin, header.length, options.field_name, syntax);
        if (index == no_field) {
            report_missing_name(run, options.field_name);
            return 0;
        }
        options.field = static_cast<std::uint32_t>(index + 1);
    }
    std::string text(begin, header.length);
    const FieldSearch search = options.field == 0
                                   ? FieldSearch{false, {}}
                                   : find_field(begin, header.length, options.field - 1, syntax);
    // A quote still open at the input's end holds all the rest: the header
    // is the only record, passed through as it is and reported.
    if (header.status == RecordEnd::UnterminatedQuote) {
        report_bad_record(run.pipeline.next_number, 0, run.own.messages);
        ++run.pipeline.failed_lines;
    } else if (options.add && search.found &&
               !add_field_name(options, begin, size, header, search.field, input_ends, text)) {
        return header_needs_more;
    }
    text += syntax.terminator;
    written = write_text(run, text);
    run.pipeline.next_number += record_lines(begin, header.length, syntax);
    return header.next;
}

}  // namespace tickdate::lines
