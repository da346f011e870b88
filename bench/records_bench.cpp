// Nanoseconds per record of the CSV framing on a buffer of 100000 records
// of three fields, the stamp first: the end of each record found and its
// first field's value taken, as a converting filter does before it
// converts, beside plain lines whose ends memchr() finds. Records with no
// quotes, records whose every field is quoted, and record starts found
// from offsets spread over the all-quoted buffer.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "records.h"

namespace {

constexpr int record_count = 100000;

// "stamp,id,note" records: the stamp a ten-digit value, the note a few
// words; every field in quotes when `quoted`.
std::string csv_buffer(bool quoted) {
    std::mt19937 random(20270107);
    std::uniform_int_distribution<int> value(1000000000, 2000000000);
    std::uniform_int_distribution<int> id(1, 99999);
    std::string bytes;
    for (int i = 0; i < record_count; ++i) {
        const std::string fields[3] = {std::to_string(value(random)), std::to_string(id(random)),
                                       "note " + std::to_string(i % 97)};
        for (const std::string& field : fields) {
            if (&field != fields) {
                bytes += ',';
            }
            if (quoted) {
                bytes += '"';
                bytes += field;
                bytes += '"';
            } else {
                bytes += field;
            }
        }
        bytes += '\n';
    }
    return bytes;
}

std::string plain_lines() {
    std::mt19937 random(20270107);
    std::uniform_int_distribution<int> value(1000000000, 2000000000);
    std::string bytes;
    for (int i = 0; i < record_count; ++i) {
        bytes += std::to_string(value(random)) + "\n";
    }
    return bytes;
}

void frame_records(benchmark::State& state, const std::string& bytes) {
    char scratch[64];
    for (auto _ : state) {
        std::size_t at = 0;
        std::size_t total = 0;
        while (true) {
            const tickdate::RecordSpan span = tickdate::find_record_end(
                bytes.data(), bytes.size(), at, tickdate::csv_records, true);
            if (span.status == tickdate::RecordEnd::EndOfInput) {
                break;
            }
            const char* record = bytes.data() + at;
            const tickdate::FieldSearch field =
                tickdate::find_field(record, span.length, 0, tickdate::csv_records);
            const tickdate::FieldText value = tickdate::field_value(record, field.field, scratch);
            total += value.length;
            at = span.next;
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * record_count);
}

void BM_PlainLines(benchmark::State& state) {
    const std::string bytes = plain_lines();
    for (auto _ : state) {
        std::size_t lines = 0;
        const char* const end = bytes.data() + bytes.size();
        for (const char* at = bytes.data(); at < end; ++lines) {
            const void* line_end = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
            at = static_cast<const char*>(line_end) + 1;
        }
        benchmark::DoNotOptimize(lines);
    }
    state.SetItemsProcessed(state.iterations() * record_count);
}
BENCHMARK(BM_PlainLines)->Unit(benchmark::kMillisecond);

void BM_CsvRecords(benchmark::State& state) { frame_records(state, csv_buffer(false)); }
BENCHMARK(BM_CsvRecords)->Unit(benchmark::kMillisecond);

void BM_CsvRecordsAllQuoted(benchmark::State& state) { frame_records(state, csv_buffer(true)); }
BENCHMARK(BM_CsvRecordsAllQuoted)->Unit(benchmark::kMillisecond);

// One cut per 64 KiB chunk, as a run with threads makes them.
void BM_BoundaryAllQuoted(benchmark::State& state) {
    const std::string bytes = csv_buffer(true);
    constexpr std::size_t chunk = 65536;
    std::size_t cuts = 0;
    for (auto _ : state) {
        for (std::size_t offset = chunk; offset < bytes.size(); offset += chunk) {
            const tickdate::Boundary boundary = tickdate::find_record_boundary(
                bytes.data(), bytes.size(), offset, chunk, tickdate::csv_records);
            benchmark::DoNotOptimize(boundary.position);
            ++cuts;
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(cuts));
}
BENCHMARK(BM_BoundaryAllQuoted);

}  // namespace

BENCHMARK_MAIN();
