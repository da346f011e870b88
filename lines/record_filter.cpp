#include "record_filter.h"

#include <cstring>
#include <string>
#include <vector>

#include "format.h"
#include "messages.h"
#include "plain_lines.h"
#include "record_group.h"
#include "time_stamps.h"

namespace tickdate::lines {

namespace {

void put_output(Block& out, const char* bytes, std::size_t length) {
    std::memcpy(out.bytes + out.used, bytes, length);
    out.used += length;
}

// The result of `length` bytes at `at` in `out`, quoted in place when the
// records' syntax needs it; a syntax without quotes keeps it as it is.
void quote_result(Block& out, std::size_t at, const RecordSyntax& syntax) {
    const std::size_t length = out.used - at;
    if (!needs_quotes(out.bytes + at, length, syntax)) {
        return;
    }
    char quoted[2 * (result_line_size + zone_name_size) + 2];
    const std::size_t written = write_field(quoted, out.bytes + at, length, syntax);
    if (written != unwritable_field) {
        std::memcpy(out.bytes + at, quoted, written);
        out.used = at + written;
    }
}

// What a record is converted with: its filter, the filter of the value of
// its field alone, the syntax and room for a value whose quotes are undone.
struct RecordWork {
    const Filter& filter;
    Filter value_filter;
    RecordSyntax syntax;   // as the block is read
    RecordSyntax written;  // as results are written
    std::vector<char> scratch;
    bool plain;  // values and dates may take the plain way
};

// The value of `field` of the record converted into `out`, quoted when it
// must be; false when it was reported.
bool convert_value(RecordWork& work, char* record, const Field& field, std::uint64_t number,
                   Block& out, Block& messages) {
    if (work.scratch.size() < field.length + 1) {
        work.scratch.resize(field.length + 1);
    }
    const FieldText value = field_value(record, field, work.scratch.data());
    // The value lies in the record or in the scratch; either has a byte
    // after it that the conversion may write and restores.
    char* const text = value.data == work.scratch.data()
                           ? work.scratch.data()
                           : record + (value.data - static_cast<const char*>(record));
    const std::size_t at = out.used;
    // The common values and dates take the plain way, as whole lines do.
    char* const result = out.bytes + out.used;
    const std::size_t plain =
        work.plain ? convert_plain_line(work.value_filter, text, value.length, result)
                   : convert_plain_stamp(work.value_filter, text, value.length, result);
    out.used += plain;
    const bool converted =
        plain != 0 || convert_line(work.value_filter, text, value.length, number, out, messages);
    --out.used;  // its line end
    // Only a zone name can hold what a field must quote.
    if (work.filter.options.name) {
        quote_result(out, at, work.written);
    }
    return converted;
}

// The record without field `filter.options.field`: passed through and
// reported.
void pass_short_record(const RecordWork& work, const char* record, std::size_t length,
                       std::uint64_t number, Block& out, Block& messages) {
    store_missing_field(record, length, number, work.filter.options.field, messages);
    put_output(out, record, length);
}

// The record with its field `search` found: the field converted in place
// or followed by its result, or emptied when the rule cannot read it.
bool convert_found_field(RecordWork& work, char* record, const RecordSpan& span, const Field& field,
                         std::uint64_t number, Block& out, Block& messages) {
    const Options& options = work.filter.options;
    const std::size_t field_end = field.start + field.length;
    put_output(out, record, options.add ? field_end : field.start);
    if (options.add) {
        put_output(out, &work.syntax.separator, 1);
    }
    // The quote still open at the input's end is this field's or one after it.
    const bool open = span.status == RecordEnd::UnterminatedQuote && field_end == span.length;
    bool converted = false;
    if (field.flawed) {
        report_bad_record(number, open ? 0 : options.field, messages);
    } else {
        converted = convert_value(work, record, field, number, out, messages);
    }
    put_output(out, record + field_end, span.length - field_end);
    if (span.status == RecordEnd::UnterminatedQuote && !open) {
        report_bad_record(number, 0, messages);
        converted = false;
    }
    return converted;
}

// One record, as find_record_end() spans it, converted into `out` with its
// terminator; false when it was reported.
bool convert_record(RecordWork& work, char* record, const RecordSpan& span, std::uint64_t number,
                    Block& out, Block& messages) {
    const Options& options = work.filter.options;
    bool converted = true;
    if (options.field == 0) {
        converted = convert_line(work.value_filter, record, span.length, number, out, messages);
        --out.used;
    } else {
        const FieldSearch search = find_field(record, span.length, options.field - 1, work.syntax);
        if (search.found) {
            converted =
                convert_found_field(work, record, span, search.field, number, out, messages);
        } else {
            pass_short_record(work, record, span.length, number, out, messages);
            converted = false;
        }
    }
    put_output(out, &work.syntax.terminator, 1);
    return converted;
}

// The record at `lines.cursor` converted, the lines it holds counted.
void convert_next_record(RecordWork& work, Lines& lines, Block& out, Block& messages) {
    // The block ends where a record does, or where the input does.
    const auto size = static_cast<std::size_t>(lines.end - lines.cursor);
    const RecordSpan span = find_record_end(lines.cursor, size, 0, work.syntax, !lines.open_end);
    if (span.status == RecordEnd::NeedsMore) {
        lines.unfinished = true;
        return;
    }
    bool converted = false;
    if (span.length > max_line_length) {
        report_long_line(lines.cursor, span.length, lines.number, out, messages);
        out.bytes[out.used - 1] = work.syntax.terminator;
        if (span.status == RecordEnd::UnterminatedQuote) {
            report_bad_record(lines.number, 0, messages);
        }
    } else {
        converted = convert_record(work, lines.cursor, span, lines.number, out, messages);
    }
    lines.failed += converted ? 0 : 1;
    lines.number += span.holds_quote ? record_lines(lines.cursor, span.length, work.syntax) : 1;
    lines.cursor += span.next;
}

// The group's records written from `lines.cursor` on, those without a
// local time by convert_record(), which reports them, as long as the
// messages have room.
void write_group(RecordWork& work, const RecordGroup& group, Lines& lines, Block& out,
                 Block& messages) {
    const std::size_t messages_room = 2 * message_room(work.filter);
    for (std::size_t k = 0; k < group.count; ++k) {
        if (group.converted[k]) {
            write_grouped_record(work.filter, work.syntax, group, k, lines.cursor, out);
        } else if (messages.capacity - messages.used < messages_room) {
            return;
        } else {
            const RecordSpan span{RecordEnd::Found, group.lengths[k], group.nexts[k], false};
            if (!convert_record(work, lines.cursor, span, lines.number, out, messages)) {
                ++lines.failed;
            }
        }
        lines.number += group.lines[k];
        lines.cursor += group.nexts[k];
    }
}

}  // namespace

void report_bad_record(std::uint64_t number, std::uint32_t field, Block& messages) {
    if (field == 0) {
        store_note(number, "bad record: a quoted field is still open at the end of the input",
                   messages);
        return;
    }
    const std::string text =
        "bad record: text after the closing quote of field " + std::to_string(field);
    store_note(number, text.c_str(), messages);
}

std::uint64_t record_lines(const char* record, std::size_t length, const RecordSyntax& syntax) {
    std::uint64_t count = 1;
    if (!syntax.quoting) {
        return count;
    }
    const char* const end = record + length;
    for (const char* at = record;
         (at = static_cast<const char*>(
              std::memchr(at, syntax.terminator, static_cast<std::size_t>(end - at)))) != nullptr;
         ++at) {
        ++count;
    }
    return count;
}

bool reads_records(const Options& options) {
    return options.csv || options.tsv || options.add || options.field_name != nullptr ||
           options.terminator != '\n';
}

RecordSyntax record_syntax(const Options& options) {
    if (options.csv) {
        return {csv_records.separator, options.terminator, true};
    }
    if (options.tsv) {
        return {tsv_records.separator, options.terminator, false};
    }
    return {static_cast<char>(options.delimiter), options.terminator, false};
}

std::size_t record_output_room(const Filter& filter) {
    return max_line_length + std::strlen(filter.file_name) +
           4 * (result_line_size + zone_name_size) + 8;
}

void convert_records(const Filter& filter, Lines& lines, Block& out, Block& messages) {
    RecordWork work{filter,
                    filter,
                    record_syntax(filter.options),
                    record_syntax(filter.options),
                    {},
                    tickdate_results(filter.options)};
    work.value_filter.options.field = 0;
    // Without a quote in the block, its records read as CSV reads them
    // whether or not quotes are looked for: one memchr() spares one a record.
    if (work.syntax.quoting &&
        std::memchr(lines.cursor, '"', static_cast<std::size_t>(lines.end - lines.cursor)) ==
            nullptr) {
        work.syntax.quoting = false;
    }
    // Only a zone name can hold what a field must quote.
    const bool grouped = work.plain && !filter.options.name && filter.options.field != 0;
    const std::size_t out_room = record_output_room(filter);
    // A record may give two messages: its field's and the open quote's.
    const std::size_t messages_room = 2 * message_room(filter);
    // Set, so that what a group's reading leaves out is never read as
    // what the stack held.
    RecordGroup group{};
    while (lines.cursor < lines.end && !lines.unfinished && out.capacity - out.used >= out_room &&
           messages.capacity - messages.used >= messages_room) {
        if (grouped) {
            gather_records(lines.cursor, lines.end, work.syntax, filter.options.field - 1,
                           out.capacity - out.used, group);
            if (group.count > 0) {
                convert_record_values(filter, group);
                write_group(work, group, lines, out, messages);
                continue;
            }
        }
        convert_next_record(work, lines, out, messages);
    }
}

void convert_block(const Filter& filter, Lines& lines, Block& out, Block& messages) {
    if (reads_records(filter.options)) {
        convert_records(filter, lines, out, messages);
    } else {
        convert_lines(filter, lines, out, messages);
    }
}

}  // namespace tickdate::lines
