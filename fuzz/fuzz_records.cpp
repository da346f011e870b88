// The record framing of CSV and TSV on any bytes: the first byte chooses
// the syntax (CSV or TSV, LF or NUL records), the second how many bytes
// each read hands over, the rest is the input. Read whole and read a
// piece at a time, keeping only the record in hand, the input gives the
// same records, one for each; every field of a record lies within it and
// its value, written as a field, reads back as itself; a record start
// found from any offset is one of those records' starts; and the readers
// of ISO times and time values stay within each field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "iso.h"
#include "records.h"
#include "scan.h"

namespace {

using tickdate::RecordEnd;
using tickdate::RecordSpan;
using tickdate::RecordSyntax;

struct Record {
    std::size_t start;
    std::size_t length;
    RecordEnd status;
    bool text_after_quote;
    bool operator==(const Record&) const = default;
};

std::vector<Record> read_whole(const char* bytes, std::size_t size, const RecordSyntax& syntax) {
    std::vector<Record> records;
    std::size_t at = 0;
    while (true) {
        const RecordSpan span = tickdate::find_record_end(bytes, size, at, syntax, true);
        if (span.status == RecordEnd::EndOfInput) {
            break;
        }
        fuzz::require(span.status != RecordEnd::NeedsMore, "the whole input needs no more");
        fuzz::require(span.next > at && span.next <= size, "each record moves on");
        fuzz::require(span.length <= span.next - at, "a record within its bytes");
        fuzz::require(span.status == RecordEnd::Found || span.next == size,
                      "only the last record is left open");
        records.push_back({at, span.length, span.status, span.text_after_quote});
        at = span.next;
    }
    fuzz::require(at == size, "the records cover the input");
    return records;
}

// A reader that is handed `read_size` bytes at a time and keeps only the
// bytes from the record in hand on.
std::vector<Record> read_in_pieces(const char* bytes, std::size_t size, std::size_t read_size,
                                   const RecordSyntax& syntax, std::size_t longest) {
    std::vector<Record> records;
    std::string held;
    std::size_t held_from = 0;  // the input offset of held[0]
    std::size_t fed = 0;
    while (true) {
        const bool ends = fed == size;
        const RecordSpan span =
            tickdate::find_record_end(held.data(), held.size(), 0, syntax, ends);
        if (span.status == RecordEnd::EndOfInput) {
            break;
        }
        if (span.status == RecordEnd::NeedsMore) {
            const std::size_t count = std::min(read_size, size - fed);
            held.append(bytes + fed, count);
            fed += count;
            fuzz::require(held.size() <= longest + read_size + 1,
                          "only the record in hand is held");
            continue;
        }
        records.push_back({held_from, span.length, span.status, span.text_after_quote});
        held.erase(0, span.next);
        held_from += span.next;
    }
    return records;
}

void check_fields(const char* record, std::size_t length, const RecordSyntax& syntax) {
    std::vector<char> scratch(length + 1);
    std::vector<char> written(2 * length + 2);
    std::size_t at = 0;
    while (true) {
        const tickdate::Field field = tickdate::field_at(record, length, at, syntax);
        fuzz::require(field.start == at && field.start + field.length <= length,
                      "a field within its record");
        fuzz::require(field.quoted == (syntax.quoting && at < length && record[at] == '"'),
                      "quoted exactly when it begins with a quote");
        const tickdate::FieldText value = tickdate::field_value(record, field, scratch.data());
        fuzz::require(value.length <= field.length, "a value no longer than its field");
        const std::size_t count =
            tickdate::write_field(written.data(), value.data, value.length, syntax);
        if (count != tickdate::unwritable_field) {
            const tickdate::Field again = tickdate::field_at(written.data(), count, 0, syntax);
            fuzz::require(again.length == count && !again.flawed, "a written field is one field");
            const tickdate::FieldText back =
                tickdate::field_value(written.data(), again, scratch.data());
            fuzz::require(
                std::string(back.data, back.length) == std::string(value.data, value.length),
                "a written field reads back as its value");
        }
        const tickdate::IsoRead iso = tickdate::read_iso_time(record + at, field.length);
        fuzz::require(iso.end >= record + at && iso.end <= record + at + field.length,
                      "the ISO reader stays within the field");
        const auto stamp =
            tickdate::scan_time_stamp(record + at, field.length, tickdate::TimeUnit::Milliseconds);
        fuzz::require(stamp.end >= record + at && stamp.end <= record + at + field.length,
                      "the time value reader stays within the field");
        fuzz::require(stamp.value.nanoseconds < 1000000000, "nanoseconds within a second");
        const std::size_t end = field.start + field.length;
        if (end >= length) {
            break;
        }
        fuzz::require(record[end] == syntax.separator, "a separator between fields");
        at = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) {
        return 0;
    }
    const bool csv = (data[0] & 1u) == 0;
    const char terminator = (data[0] & 2u) == 0 ? '\n' : '\0';
    const RecordSyntax syntax{csv ? ',' : '\t', terminator, csv};
    const std::size_t read_size = 1 + data[1] % 64u;
    // The input in a buffer of its own size, for AddressSanitizer.
    const std::vector<char> input(data + 2, data + size);
    const char* bytes = input.data();
    const std::size_t length = input.size();

    const std::vector<Record> records = read_whole(bytes, length, syntax);
    std::size_t longest = 0;
    std::size_t previous = 0;
    for (const Record& record : records) {
        longest = std::max(longest, record.start - previous);
        previous = record.start;
        check_fields(bytes + record.start, record.length, syntax);
    }
    longest = std::max(longest, length - previous);
    fuzz::require(read_in_pieces(bytes, length, read_size, syntax, longest) == records,
                  "read in pieces, the same records");

    std::set<std::size_t> starts;
    for (const Record& record : records) {
        starts.insert(record.start);
    }
    starts.insert(length);
    // Every offset of a short input, some 512 of a long one.
    const std::size_t step = std::max<std::size_t>(1, length / 512);
    for (std::size_t offset = 0; offset <= length; offset += step) {
        const tickdate::Boundary boundary =
            tickdate::find_record_boundary(bytes, length, offset, 256, syntax);
        fuzz::require(boundary.position >= offset && boundary.position <= length,
                      "a boundary at or after its offset");
        if (boundary.status == tickdate::BoundaryStatus::Found) {
            fuzz::require(starts.count(boundary.position) == 1, "a boundary is a record start");
        }
    }
    return 0;
}
