#include "driver.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "format.h"
#include "item.h"
#include "notice.h"
#include "platform.h"
#include "tickdate/batch.h"
#include "tickdate/character_class.h"
#include "tickdate/process_zone.h"
#include "tickdate/timemodel.h"

namespace tickdate {

namespace {

constexpr int usage_status = 255;

// The range error of the last number conversion, which the driver clears
// before each one and prints in its diagnostic.
std::int32_t scan_error = 0;

constexpr char usage_line[] = "\nUsage: tickdate [-h] [DateTime...]\n";
constexpr char help_text[] =
    "\n  -h\t    This message\n\n"
    "  DateTime  Date formatted mm/dd/yy\n"
    "\t    Date and time formatted mm/yy/yy hh:mm:ss\n"
    "\t    Unix time value may be decimal or hex number\n"
    "\t    Years may be formatted yy or yyyy\n"
    "\t    Hex values may have optional leading 0x\n\n";

// Result lines on their way to the output stream. A stream fully buffered
// in blocks of `block_size` bytes writes each block once the first byte
// after it arrives, and the rest when it is flushed; the lines collect here
// and reach the stream in the same blocks at the same moments, for a
// fraction of the stream functions' cost per line. A line-buffered stream
// gets each line as it comes. The block costs a little at start-up, far
// less than it saves over the lines.
constexpr std::size_t block_size = output_block_size;

struct ResultBlock {
    std::FILE* out;
    bool whole_blocks;
    std::size_t used;
    char bytes[block_size];
};

// The lines collected so far, into the stream's own buffer.
void hand_over(ResultBlock& block) {
    write_result_line(block.bytes, block.used, block.out);
    block.used = 0;
}

void put_line(ResultBlock& block, const char* line, std::size_t length) {
    if (!block.whole_blocks) {
        write_result_line(line, length, block.out);
        return;
    }
    const std::size_t room = block_size - block.used;
    if (length > room) {
        std::memcpy(block.bytes + block.used, line, room);
        block.used = block_size;
        hand_over(block);
        std::fflush(block.out);
        line += room;
        length -= room;
    }
    std::memcpy(block.bytes + block.used, line, length);
    block.used += length;
}

struct Streams {
    ResultBlock& results;
    std::FILE* err;
};

// Writes what the output stream still holds; false, after saying so on the
// error stream, when any of the output could not be written.
bool flush_output(Streams streams) {
    std::FILE* out = streams.results.out;
    hand_over(streams.results);
    if (std::fflush(out) == 0 && std::ferror(out) == 0) {
        return true;
    }
    std::fputs("Can not write standard output\n", streams.err);
    end_error_text(streams.err);
    return false;
}

// Writes the message, if any, and the usage text, then the results still
// buffered, and gives the status that ends the run.
[[gnu::format(printf, 2, 3)]] int usage(Streams streams, const char* format, ...) {
    if (format != nullptr) {
        std::fputc('\n', streams.err);
        va_list values;
        va_start(values, format);
        std::vfprintf(streams.err, format, values);
        va_end(values);
        std::fputc('\n', streams.err);
    }
    std::fputs(usage_line, streams.err);
    if (format == nullptr) {
        std::fputs(help_text, streams.err);
        std::fputs(text::copyright_notice, streams.err);
    }
    end_error_text(streams.err);
    flush_output(streams);
    return usage_status;
}

// From this many arguments on, a run converts through the zone's tables
// for the single conversions: filling them costs more than a few values
// and readings would save by them, and less than this many do.
constexpr int many_arguments = 4096;

// The zone of the run and, for a run of many arguments, its tables without
// the repeated hour, for the values, and with it, for the readings.
struct Conversions {
    const Zone& zone;
    const BatchTables* values;
    const BatchTables* readings;
};

// The tables of a run of many arguments. Static, not allocated, so that
// the command needs no C++ runtime library to start: loading one costs
// more than the tables save. A run of few arguments never touches them.
BatchTables many_argument_tables[2];

// A switch ends the run: the help switch with the full usage text, any
// other with its diagnostic.
int read_switch(const Streams& streams, const char* text) {
    const char option = folded_case(text[1]);
    if (option == '?' || option == 'h') {
        return usage(streams, nullptr);
    }
    return usage(streams, "Switch %s unknown", text);
}

// Converts the argument at `position`, and a date's time after it, into the
// results; the run's status when the argument ends it, otherwise -1.
int convert_argument(const Streams& streams, const Conversions& conversions, int argc,
                     const char* const* argv, int& position, BrokenDownTime& date) {
    char line[result_line_size];
    const char* text = argv[position];
    const char* next = position + 1 < argc ? argv[position + 1] : nullptr;
    switch (classify_item(text, next, date)) {
        case ItemKind::Switch:
            return read_switch(streams, text);
        case ItemKind::Date:
            put_line(streams.results, line,
                     convert_date(conversions.zone, conversions.readings, date, nullptr, line));
            return -1;
        case ItemKind::DateWithTime:
            ++position;
            put_line(streams.results, line,
                     convert_date(conversions.zone, conversions.readings, date, next, line));
            return -1;
        case ItemKind::Value:
            break;
    }

    BrokenDownTime local;
    scan_error = 0;
    const NumberConversion number =
        convert_number(conversions.zone, conversions.values, text, line, local);
    scan_error = number.error;
    switch (number.outcome) {
        case NumberOutcome::OutOfRange:
            return usage(streams, "Can not convert %s (errno=%d)", text, scan_error);
        case NumberOutcome::NoLocalTime:
            return usage(streams, "Can not convert %s (%ld)", text,
                         static_cast<long>(number.value));
        case NumberOutcome::Converted:
            put_line(streams.results, line, number.length);
            break;
    }
    return -1;
}

}  // namespace

int run_tickdate(int argc, const char* const* argv, std::FILE* out, std::FILE* err,
                 OutputBuffering buffering) {
    ResultBlock results;
    results.out = out;
    results.whole_blocks = buffering == OutputBuffering::Blocks;
    results.used = 0;
    const Streams streams{results, err};
    if (argc == 1) {
        return usage(streams, nullptr);
    }
    load_zone_rule();
    Conversions conversions{active_zone(), nullptr, nullptr};
    if (argc - 1 >= many_arguments) {
        const auto count = static_cast<std::size_t>(argc - 1);
        fill_batch_tables(conversions.zone, false, count, many_argument_tables[0]);
        fill_batch_tables(conversions.zone, true, count, many_argument_tables[1]);
        conversions.values = &many_argument_tables[0];
        conversions.readings = &many_argument_tables[1];
    }

    BrokenDownTime date{};
    for (int position = 1; position < argc; ++position) {
        if (const int status = convert_argument(streams, conversions, argc, argv, position, date);
            status >= 0) {
            return status;
        }
    }
    return flush_output(streams) ? 0 : usage_status;
}

int run_tickdate(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
    return run_tickdate(argc, argv, out, err, OutputBuffering::Lines);
}

}  // namespace tickdate
