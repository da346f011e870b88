/*
 * Converts records in three passes over the parallel arrays of one RecordGroup, where slot k
 * describes the same record in each array. gather_records() frames records and reads their numbers
 * until one does not fit the plain way, convert_record_values() fills in the local times, and
 * write_grouped_record() then emits one record from its slot and its original bytes. The passes
 * must run in that order, and the input must stay in place until the writing, since a slot holds
 * offsets and not text.
 */
#include "record_group.h"

#include <cstring>

#include "format.h"
#include "item_reading.h"
#include "record_filter.h"
#include "scan.h"
#include "tickdate/batch.h"

namespace tickdate::lines {

namespace {

// Does no bounds check: it relies on the room that gather_records() reckoned for each record.
void put_output(Block& out, const char* bytes, std::size_t length) {
    std::memcpy(out.bytes + out.used, bytes, length);
    out.used += length;
}

// The end of field `index` of the `length` bytes at `record` and where it
// starts, as cut counts fields; false when the record has fewer.
bool field_span(const char* record, std::size_t length, char separator, std::size_t index,
                std::size_t& start, std::size_t& end) {
    start = 0;
    for (std::size_t walked = 0; walked < index; ++walked) {
        const void* next = std::memchr(record + start, separator, length - start);
        if (next == nullptr) {
            return false;
        }
        // With "a,b,c" and index 1 the start moves to 2 and the end is found at 3. After a
        // trailing separator the start equals `length`, which gives an empty field and not a
        // missing one.
        start = static_cast<std::size_t>(static_cast<const char*>(next) - record) + 1;
    }
    const void* next = std::memchr(record + start, separator, length - start);
    end = next == nullptr ? length
                          : static_cast<std::size_t>(static_cast<const char*>(next) - record);
    return true;
}

// The record at `cursor`, read without quotes: its end and its field
// `index`, the value all of the field; false when it has no such field.
bool frame_plain(const char* cursor, const char* end, const RecordSyntax& syntax, std::size_t index,
                 RecordGroup& group) {
    const std::size_t k = group.count;
    const auto size = static_cast<std::size_t>(end - cursor);
    const void* const found = std::memchr(cursor, syntax.terminator, size);
    std::size_t length = found == nullptr
                             ? size
                             : static_cast<std::size_t>(static_cast<const char*>(found) - cursor);
    // Set before the CR is cut, so that the cursor still steps over it: "12\r\n" has a next of 4
    // but a length of 2.
    group.nexts[k] = length + (found == nullptr ? 0 : 1);
    if (syntax.terminator == '\n' && length > 0 && cursor[length - 1] == '\r') {
        --length;
    }
    group.lengths[k] = length;
    group.lines[k] = 1;
    if (!field_span(cursor, length, syntax.separator, index, group.field_starts[k],
                    group.field_ends[k])) {
        return false;
    }
    group.value_starts[k] = group.field_starts[k];
    group.value_ends[k] = group.field_ends[k];
    return true;
}

// The same for a record that may hold quotes; false also for a bad record
// and for a value whose quotes would have to be undone.
bool frame_quoted(const char* cursor, const char* end, const RecordSyntax& syntax,
                  std::size_t index, RecordGroup& group) {
    const std::size_t k = group.count;
    const RecordSpan span =
        find_record_end(cursor, static_cast<std::size_t>(end - cursor), 0, syntax, true);
    if (span.status != RecordEnd::Found) {
        return false;
    }
    const FieldSearch search = find_field(cursor, span.length, index, syntax);
    const Field& field = search.field;
    if (!search.found || field.flawed) {
        return false;
    }
    group.lengths[k] = span.length;
    group.nexts[k] = span.next;
    // Only quotes can hold a terminator inside a record, so one without them is a single line and
    // needs no count.
    group.lines[k] = span.holds_quote ? record_lines(cursor, span.length, syntax) : 1;
    group.field_starts[k] = field.start;
    group.field_ends[k] = field.start + field.length;
    // The field keeps its quotes and the value leaves them out: "123" in quotes at offset 4 is
    // field 4 to 9 and value 5 to 8. A result written in place thus replaces the quotes too.
    group.value_starts[k] = field.start + (field.quoted ? 1 : 0);
    group.value_ends[k] = group.field_ends[k] - (field.quoted ? 1 : 0);
    const std::size_t value_length = group.value_ends[k] - group.value_starts[k];
    return !field.quoted ||
           std::memchr(cursor + group.value_starts[k], '"', value_length) == nullptr;
}

}  // namespace

void gather_records(const char* cursor, const char* end, const RecordSyntax& syntax,
                    std::size_t index, std::size_t room, RecordGroup& group) {
    group.count = 0;
    // A result and a separator beside the record's bytes.
    constexpr std::size_t result_room = result_line_size + zone_name_size + 2;
    while (group.count < group_size && cursor < end) {
        const std::size_t k = group.count;
        // The framing fills slot `count`, which is raised only once every test has passed, so a
        // refused record's half-filled slot stays outside the group.
        if (!(syntax.quoting ? frame_quoted(cursor, end, syntax, index, group)
                             : frame_plain(cursor, end, syntax, index, group))) {
            return;
        }
        const std::size_t length = group.lengths[k];
        const std::size_t value_start = group.value_starts[k];
        if (length > max_line_length || length + result_room > room ||
            !scan_plain_number(cursor + value_start, group.value_ends[k] - value_start,
                               group.values[k])) {
            return;
        }
        // Each record takes its share, so the whole group fits the room given at the start, even
        // when every result is added beside its field.
        room -= length + result_room;
        ++group.count;
        cursor += group.nexts[k];
    }
}

void convert_record_values(const Filter& filter, RecordGroup& group) {
    for (std::size_t k = 0; k < group.count; ++k) {
        // A value without a local time stays in the group with false in `converted`; the writing
        // does not look at that flag, so it has to be checked before.
        group.converted[k] = local_time_of(*filter.zone, *filter.value_tables,
                                           static_cast<TimeValue>(group.values[k]), group.local[k]);
    }
}

void write_grouped_record(const Filter& filter, const RecordSyntax& syntax,
                          const RecordGroup& group, std::size_t k, const char* record, Block& out) {
    const bool add = filter.options.add;
    const std::size_t field_end = group.field_ends[k];
    // For "a,5,b" and field 1, in place this copies "a,", and with `add` it copies "a,5" and a
    // separator follows; ",b" comes after the result either way.
    put_output(out, record, add ? field_end : group.field_starts[k]);
    if (add) {
        put_output(out, &syntax.separator, 1);
    }
    char* const result = out.bytes + out.used;
    std::size_t produced = format_local_time(result, group.local[k]);
    if (filter.options.name) {
        produced = with_zone_name(filter, group.local[k], result, produced);
    }
    // The result ends with a "\n" that is not part of the field, so it is left uncounted and the
    // next bytes overwrite it.
    out.used += produced - 1;
    put_output(out, record + field_end, group.lengths[k] - field_end);
    // Written even when the input's last record had no terminator.
    put_output(out, &syntax.terminator, 1);
}

}  // namespace tickdate::lines
