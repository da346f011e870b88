#include "block_starts.h"

#include <cstring>

#include "reading.h"
#include "record_filter.h"

namespace tickdate::lines {

namespace {

// What the record still open at the end of the block, converted again
// from `from` in the file into `again`, leaves to the next block: the
// record, or once it is longer than a line may be, its report and the skip
// to the next line end, as the reading thread reports and skips a line too
// long to keep.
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
    ++worker.lines.number;
    ++worker.lines.failed;
    return {Carried::LongRecord, end};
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
    if (carry.what == Carried::LongRecord) {
        auto* const line_end = static_cast<char*>(
            std::memchr(begin, terminator, static_cast<std::size_t>(again.end - begin)));
        begin = line_end == nullptr ? again.end : line_end + 1;
    }
    worker.lines = {begin, again.end, 1, 0, worker.range.open_end};
    worker.left = {};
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
