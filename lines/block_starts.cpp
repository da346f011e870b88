#include "block_starts.h"

#include "reading.h"
#include "record_filter.h"

namespace tickdate::lines {

namespace {

// What the record still open at the end of the block, converted again
// from `from` in the file into `again`, leaves to the next block: the
// record, or once it is longer than a line may be, its report and the pass
// over it by the record rule, as the reading thread reports and passes
// over a record too long to keep.
Carry left_open(Run& run, Worker& worker, const Chunk& again, std::uint64_t from) {
    const Lines& lines = worker.lines;
    const std::uint64_t end = worker.range.offset + worker.range.size;
    const std::uint64_t start = from + static_cast<std::uint64_t>(lines.cursor - again.begin);
    const auto length = static_cast<std::size_t>(end - start);
    if (length <= max_line_length + 1) {
        return {Carried::Record, start};
    }
    if (!flush(run, worker)) {
        return {};
    }
    report_long_line(lines.cursor, length, lines.number, worker.out, worker.messages);
    worker.out.bytes[worker.out.used - 1] = run.filter.options.terminator;
    // Every line end of the block from the record's start lies in it.
    RecordSkip skip;
    skip_record(lines.cursor, length, skip, record_syntax(run.filter.options));
    worker.lines.number += skip.line_ends;
    ++worker.lines.failed;
    return {Carried::LongRecord, end, skip};
}

// Passes over the rest of the record too long to keep that the block
// before left, from `begin`: where the block's records start, or null
// when the record takes the whole block, `left` then saying so.
char* pass_long_record(Run& run, Worker& worker, char* begin, char* end, RecordSkip skip) {
    const std::uint64_t before = skip.line_ends;
    const std::size_t passed = skip_record(begin, static_cast<std::size_t>(end - begin), skip,
                                           record_syntax(run.filter.options));
    worker.lines.number = 1 + (skip.line_ends - before);
    if (!skip.ended) {
        worker.left = {Carried::LongRecord, worker.range.offset + worker.range.size, skip};
        return nullptr;
    }
    return begin + passed;
}

// The worker's block converted again from where `carry` says it starts,
// read into the run's own buffer from the file: the record left open, at
// most max_line_length + 1 bytes, and the block's range.
void convert_again(Run& run, Worker& worker, const Carry& carry) {
    Chunk& again = *run.again;
    const char terminator = run.filter.options.terminator;
    again.range_fd = worker.range.fd;
    again.range_offset = carry.offset;
    again.range_size =
        static_cast<std::size_t>(worker.range.offset + worker.range.size - carry.offset);
    read_range(again, worker, terminator);
    char* begin = again.begin;
    worker.lines = {begin, again.end, 1, 0, worker.range.open_end};
    worker.left = {};
    if (carry.what == Carried::LongRecord) {
        begin = pass_long_record(run, worker, begin, again.end, carry.skip);
        if (begin == nullptr) {
            return;
        }
        worker.lines.cursor = begin;
    }
    while (true) {
        convert_block(run.filter, worker.lines, worker.out, worker.messages);
        if (worker.lines.unfinished) {
            worker.left = left_open(run, worker, again, carry.offset);
            return;
        }
        if (worker.lines.cursor == worker.lines.end) {
            return;
        }
        if (!flush(run, worker) || run.input_failed.load()) {
            return;
        }
    }
}

}  // namespace

Carry left_by(const Worker& worker, const Chunk& chunk) {
    if (!worker.lines.unfinished) {
        return {};
    }
    return {Carried::Record,
            worker.range.offset + static_cast<std::uint64_t>(worker.lines.cursor - chunk.begin)};
}

bool check_block_start(Run& run, Worker& worker) {
    if (worker.checked) {
        return worker.converted_again;
    }
    worker.checked = true;
    Carry carry;
    {
        std::lock_guard<std::mutex> lock(run.pipeline.mutex);
        carry = run.pipeline.carry;
    }
    // Only a range of the file follows a block that may leave a record
    // open: the reading thread takes the carry before it reads on itself.
    if (carry.what == Carried::Nothing || worker.range.size == 0) {
        return false;
    }
    worker.out.used = 0;
    worker.messages.used = 0;
    worker.read_error = 0;
    run.converted_again.fetch_add(1);
    convert_again(run, worker, carry);
    worker.converted_again = true;
    return true;
}

Carry take_carry(Run& run) {
    std::lock_guard<std::mutex> lock(run.pipeline.mutex);
    const Carry carry = run.pipeline.carry;
    run.pipeline.carry = {};
    return carry;
}

}  // namespace tickdate::lines
