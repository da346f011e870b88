// The line converter in process: lines in, output lines and the messages
// as they are shown, without a process or a pipeline around them.
#include "line_filter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "block_starts.h"
#include "lines_io.h"
#include "pipeline.h"
#include "record_filter.h"
#include "run_lines.h"
#include "tickdate/batch.h"
#include "tickdate/timemodel.h"
#include "value_group.h"

namespace {

using tickdate::lines::Block;
using tickdate::lines::Filter;
using tickdate::lines::Lines;
using tickdate::lines::Options;
using tickdate::lines::TimeFormat;

struct Converted {
    std::string out;
    std::string messages;
    std::uint64_t failed;
};

// A filter under one rule, with the tables the command fills, and blocks as
// small as the converter allows unless `roomy`.
class LineFilter {
public:
    LineFilter(const char* tz, Options options)
        : zone_(tickdate::zone_from_tz(tz)),
          filter_{&zone_, &value_tables_, &reading_tables_, options, "in"} {
        tickdate::fill_batch_tables(zone_, false, tickdate::PieceTable::threshold, value_tables_);
        tickdate::fill_batch_tables(zone_, true, tickdate::PieceTable::threshold, reading_tables_);
    }

    // convert_block() over `input`, whose lines each end with LF, with the
    // blocks emptied whenever it stops for room, and `extra` bytes of room
    // in each beyond what one more line may need. The input lies alone in
    // its allocation, so that a read before its first byte is one the
    // sanitizers see, and the blocks are followed by bytes that no write
    // may reach.
    Converted convert(const std::string& input, std::size_t extra = std::size_t{1} << 20) {
        return convert(input, extra, extra);
    }

    // The same with `message_extra` bytes of room beyond one more message.
    Converted convert(const std::string& input, std::size_t extra, std::size_t message_extra) {
        const bool records = tickdate::lines::reads_records(filter_.options);
        const std::size_t out_size = (records ? tickdate::lines::record_output_room(filter_)
                                              : tickdate::lines::output_room(filter_)) +
                                     extra;
        const std::size_t message_size =
            (records ? 2 : 1) * tickdate::lines::message_room(filter_) + message_extra + 2;
        std::vector<char> out_bytes(out_size + guard_size, guard_byte);
        std::vector<char> message_bytes(message_size + guard_size, guard_byte);
        std::vector<char> bytes(input.begin(), input.end());
        Block out{out_bytes.data(), 0, out_size};
        Block messages{message_bytes.data(), 0, message_size};
        Lines lines{bytes.data(), bytes.data() + bytes.size(), 1, 0};
        Converted converted{};
        do {
            fill_stack();
            tickdate::lines::convert_block(filter_, lines, out, messages);
            EXPECT_TRUE(guarded(out_bytes, out_size));
            EXPECT_TRUE(guarded(message_bytes, message_size));
            take(out, messages, converted);
        } while (lines.cursor != lines.end);
        converted.failed = lines.failed;
        return converted;
    }

    // How many lines one convert_block() over `input` converts, with room
    // for all their results and for one message.
    std::uint64_t lines_in_first_block(const std::string& input) {
        std::vector<char> out_bytes(tickdate::lines::output_room(filter_) + (std::size_t{1} << 20));
        std::vector<char> message_bytes(tickdate::lines::message_room(filter_) + 2);
        std::vector<char> bytes(input.begin(), input.end());
        Block out{out_bytes.data(), 0, out_bytes.size()};
        Block messages{message_bytes.data(), 0, message_bytes.size()};
        Lines lines{bytes.data(), bytes.data() + bytes.size(), 1, 0};
        tickdate::lines::convert_block(filter_, lines, out, messages);
        return lines.number - 1;
    }

    // convert_line() on one line without its line end.
    Converted convert_one(std::string line, std::uint64_t number) {
        std::vector<char> out_bytes(tickdate::lines::output_room(filter_));
        std::vector<char> message_bytes(tickdate::lines::message_room(filter_) + 2);
        Block out{out_bytes.data(), 0, out_bytes.size()};
        Block messages{message_bytes.data(), 0, message_bytes.size()};
        line.push_back('\0');  // the writable byte after the line
        const bool converted_well = tickdate::lines::convert_line(
            filter_, line.data(), line.size() - 1, number, out, messages);
        Converted converted{};
        take(out, messages, converted);
        converted.failed = converted_well ? 0 : 1;
        return converted;
    }

private:
    // Past every group's results.
    static constexpr std::size_t guard_size = 1 << 14;
    static constexpr char guard_byte = '~';

    static bool guarded(const std::vector<char>& bytes, std::size_t size) {
        return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(size), bytes.end(),
                           [](char byte) { return byte == guard_byte; });
    }

    // A group's entries that a conversion reads before it writes them hold
    // what the stack held: bytes that no result or flag is made of show
    // them, where zeros could pass for entries not converted.
    static void fill_stack() {
        volatile char used[1 << 16];
        for (volatile char& byte : used) {
            byte = static_cast<char>(0xa5);
        }
    }

    void take(Block& out, Block& messages, Converted& converted) {
        converted.out.append(out.bytes, out.used);
        out.used = 0;
        const char* stored = messages.bytes;
        const char* const stored_end = stored + messages.used;
        std::vector<char> shown_bytes(tickdate::lines::message_room(filter_) + 64);
        while (stored < stored_end) {
            Block shown{shown_bytes.data(), 0, shown_bytes.size()};
            tickdate::lines::show_messages(filter_, 0, stored, stored_end, shown);
            converted.messages.append(shown.bytes, shown.used);
        }
        messages.used = 0;
    }

    tickdate::Zone zone_;
    tickdate::BatchTables value_tables_{};
    tickdate::BatchTables reading_tables_{};
    Filter filter_;
};

std::string bad(int number, const std::string& text, const std::string& reason) {
    return "tickdate-lines: in:" + std::to_string(number) + ": cannot convert \"" + text +
           "\": " + reason + "\n";
}

const char* const eastern = "EST5EDT";

TEST(LineFilter, LinesToOutputAndMessages) {
    const Options strict{};
    Options lenient{};
    lenient.lenient = true;
    Options field{};
    field.field = 2;
    field.delimiter = ',';
    Options named{};
    named.name = true;
    Options field_iso = field;
    field_iso.format = TimeFormat::Iso;
    Options first_iso = field_iso;
    first_iso.field = 1;
    first_iso.delimiter = '.';
    Options tsv{};
    tsv.tsv = true;
    tsv.field = 1;
    Options second_tsv = tsv;
    second_tsv.field = 2;
    Options iso{};
    iso.format = TimeFormat::Iso;
    Options micro{};
    micro.unit = tickdate::TimeUnit::Microseconds;
    Options field_micro = field;
    field_micro.unit = tickdate::TimeUnit::Microseconds;
    Options tsv_milli = tsv;
    tsv_milli.unit = tickdate::TimeUnit::Milliseconds;
    Options milli{};
    milli.unit = tickdate::TimeUnit::Milliseconds;
    Options lenient_iso = iso;
    lenient_iso.lenient = true;
    Options dash_field = field;
    dash_field.field = 1;
    dash_field.delimiter = '-';
    Options digit_field = dash_field;
    digit_field.delimiter = '3';
    const struct {
        Options options;
        std::string input;
        std::string out;
        std::string messages;
        std::uint64_t failed;
    } cases[] = {
        {strict, "1000000000\n0x3B9ACA00\n", "9/8/2001 21:46:40\n9/8/2001 21:46:40\n", "", 0},
        {strict, "12/25/03\n12/25/03 10:30:15\r\n", "1072328400\n1072366215\n", "", 0},
        {strict, "1e9\n\n1 2\n", "\n\n\n",
         bad(1, "1e9", "hexadecimal digits without \"0x\"") +
             bad(3, "1 2", "more words than one item"),
         2},
        // 0X is a prefix too (a field is read in full, not as a plain line);
        // a leading 0 is not.
        {field, "a,0X3B9ACA00\n", "a,9/8/2001 21:46:40\n", "", 0},
        // ISO years are full years, not windowed as two digits are.
        {strict, "1970-01-01T00:00:00\n1900-01-01T00:00:00\n1899-12-31T23:59:59\n",
         "18000\n-1\n-1\n", "", 0},
        {strict, "01e9\n", "\n", bad(1, "01e9", "hexadecimal digits without \"0x\""), 1},
        // ':', the byte after '9', begins no number.
        // Control bytes are shown in octal.
        {strict, "\x7f\x1b\n", "\n", bad(1, "\\177\\033", "not a number"), 1},
        {strict, ":5\n", "\n", bad(1, ":5", "not a number"), 1},
        {lenient, "4e20\n1e9\n:5\n", "1/1/1970 0:33:20\n\n\n",
         bad(2, "1e9", "no local time") + bad(3, ":5", "not a number"), 2},
        {field, "a,1000000000,b\nx,epoch\n", "a,9/8/2001 21:46:40,b\nx,\n",
         bad(2, "epoch", "not a number"), 1},
        // A CR before the line end is the line end's, not the last field's.
        {field, "a,1000000000,b\r\n", "a,9/8/2001 21:46:40,b\n", "", 0},
        {field, "a\n", "a\n", bad(1, "a", "no field 2"), 1},
        // A line of its line end alone, the first one read before its first
        // byte, and its CR.
        {field, "\n\r\n", "\n\n", bad(1, "", "no field 2") + bad(2, "", "no field 2"), 2},
        // The bytes after a date's time are put back.
        {field, "a,12/25/03 10:30:15,b\n", "a,1072366215,b\n", "", 0},
        {field_iso, "a,1000000000\n", "a,2001-09-08T21:46:40-04:00\n", "", 0},
        // A field is not a whole line, even where both would read as one.
        {first_iso, "1000000000.5\n", "2001-09-08T21:46:40-04:00.5\n", "", 0},
        {named, "1000000000\n", "9/8/2001 21:46:40 EDT\n", "", 0},
        {iso, "5\n1000000000\n", "\n2001-09-08T21:46:40-04:00\n", bad(1, "5", "no local time"), 1},
        // Records as well, read a group at a time.
        {tsv, "\n1000000000\n\r\n", "\n9/8/2001 21:46:40\n\n", "", 0},
        {second_tsv, "5\n1000000000\t1000000000\n", "5\n1000000000\t9/8/2001 21:46:40\n",
         bad(1, "5", "no field 2"), 1},
        // A fraction finer than the unit keeps all its digits.
        {micro, "1000000000001.001\n1000000000001000\n",
         "1/12/1970 8:46:40.000001001\n9/8/2001 21:46:40.001000\n", "", 0},
        // A date is a value in the unit; one without a value is -1, as in
        // seconds.
        {micro, "9/8/01 21:46:40\n", "1000000000000000\n", "", 0},
        {micro, "2001-09-08T21:46:40\n1/1/1969\n1960-01-01T00:00:00\n",
         "1000000000000000\n-1\n-1\n", "", 0},
        // An ISO time is told by its year's four digits and the '-' after
        // them, within the item: not a digit short, nor the delimiter after
        // a field, nor the next field after an empty one.
        {strict, "20x3-01-01\n2x23-01-01\n2023-\n", "\n\n\n",
         bad(1, "20x3-01-01", "text after the value") +
             bad(2, "2x23-01-01", "text after the value") +
             bad(3, "2023-", "a part of the date or time is missing"),
         3},
        {dash_field, "2023-x\n", "-x\n", bad(1, "2023", "no local time"), 1},
        {digit_field, " 2023-01\n", "3-01\n", bad(1, " 202", "no local time"), 1},
        {tsv, "\t2023-01-01T00:00:00\n", "\t2023-01-01T00:00:00\n", "", 0},
        // An ISO time among blanks, on its line or in its field.
        {micro, " 2001-09-08T21:46:40 \n\t2001-09-08T21:46:40.5-04:00\t\n 2001-13-08T21:46:40 \n",
         "1000000000000000\n1000000000500000\n\n",
         bad(3, " 2001-13-08T21:46:40 ", "month out of range"), 1},
        {field_micro, "a, 2001-09-08T21:46:40 ,b\n", "a,1000000000000000,b\n", "", 0},
        // A fraction that is no whole number of the unit keeps its digits,
        // down to a nanosecond.
        {strict, "1000000000.000000001\n", "9/8/2001 21:46:40.000000001\n", "", 0},
        // What is no plain stamp takes the full reading: words, a leading
        // 0 in seconds, a fraction that --lenient passes over.
        {milli, "x\n\n", "\n\n", bad(1, "x", "not a number"), 1},
        {iso, "0777\n", "\n", bad(1, "0777", "no local time"), 1},
        {lenient_iso, "1000000000.5\n", "2001-09-08T21:46:40-04:00\n", "", 0},
        // A stamp's CR is the one before its own line end.
        {milli, "1000000000123\n\r\n", "9/8/2001 21:46:40.123\n\n", "", 0},
        {milli, "\n1000000000123\n", "\n9/8/2001 21:46:40.123\n", "", 0},
        {milli, "1000000000000.000001\n1000000000001.000001\n",
         "9/8/2001 21:46:40.000000001\n9/8/2001 21:46:40.001000001\n", "", 0},
        {micro, "1000000000000000.001\n", "9/8/2001 21:46:40.000000001\n", "", 0},
        // A record's stamp that does not read to its end is refused, never
        // taken for what its start would read as.
        {tsv_milli, "1000000000123\n1000000000123x\n17000000001234567\n",
         "9/8/2001 21:46:40.123\n\n\n",
         bad(2, "1000000000123x", "text after the value") +
             bad(3, "17000000001234567", "more than 32 bits"),
         2},
    };
    for (const auto& each : cases) {
        LineFilter filter(eastern, each.options);
        const Converted converted = filter.convert(each.input);
        EXPECT_EQ(converted.out, each.out) << each.input;
        EXPECT_EQ(converted.messages, each.messages) << each.input;
        EXPECT_EQ(converted.failed, each.failed) << each.input;
    }
}

// A last line without its line end converts as the others do; its number
// is the one given.
TEST(LineFilter, OneLine) {
    Options field{};
    field.field = 1;
    LineFilter filter(eastern, field);
    const Converted good = filter.convert_one("1000000000\t1\r", 7);
    EXPECT_EQ(good.out, "9/8/2001 21:46:40\t1\n");
    EXPECT_EQ(good.failed, 0u);
    const Converted failed = filter.convert_one("abc", 7);
    EXPECT_EQ(failed.out, "\n");
    EXPECT_EQ(failed.messages, bad(7, "abc", "not a number"));
    EXPECT_EQ(failed.failed, 1u);
}

// Blocks with room for one line at a time, or for a group and a little,
// give the bytes one roomy block gives, whatever the mix of lines, and no
// write reaches past a block's room.
TEST(LineFilter, SmallBlocksGiveTheSameBytes) {
    std::string input;
    for (int k = 0; k < 3000; ++k) {
        // A run of values, converted a group at a time, then a mix.
        switch (k < 500 ? 0 : k % 5) {
            case 0:
                // A run of values without a local time, whose messages
                // stop a group when they have no more room.
                input += k / 100 == 1 ? std::to_string(k) + "\n"
                                      : std::to_string(1000000000 + 7919 * k) + "\n";
                break;
            case 1:
                input += "3/" + std::to_string(1 + k % 28) + "/2004 1:" + std::to_string(k % 60) +
                         ":00\n";
                break;
            case 2:
                // Now and then a line whose message shows the most it can,
                // every byte escaped.
                input +=
                    k % 500 == 2 ? std::string(100, '\x1b') + "\n" : "x" + std::to_string(k) + "\n";
                break;
            case 3:
                input += "11/2/03\n";
                break;
            default:
                input += "0x" + std::to_string(k) + "\n";
                break;
        }
    }
    // Room for a group and a little: the block fills while groups are
    // still converted, then a line at a time.
    const std::size_t a_group_and_some = tickdate::lines::group_size * 100;
    for (const TimeFormat format : {TimeFormat::Tickdate, TimeFormat::Iso}) {
        for (const bool lenient : {false, true}) {
            Options options{};
            options.lenient = lenient;
            options.format = format;
            LineFilter filter(eastern, options);
            const Converted roomy = filter.convert(input);
            EXPECT_EQ(std::count(roomy.out.begin(), roomy.out.end(), '\n'), 3000);
            // Room for one line, or for a group of results and one message
            // or a few.
            const std::size_t sizes[][2] = {
                {0, 0}, {a_group_and_some, 0}, {a_group_and_some, a_group_and_some}};
            for (const auto& size : sizes) {
                const Converted small = filter.convert(input, size[0], size[1]);
                EXPECT_EQ(small.out, roomy.out);
                EXPECT_EQ(small.messages, roomy.messages);
                EXPECT_EQ(small.failed, roomy.failed);
            }
        }
    }
}

// Runs of time stamps converted a group at a time give the bytes each line
// gives on its own, over groups that follow one another in one block.
TEST(LineFilter, GroupsGiveTheBytesOfOneLineAtATime) {
    Options iso{};
    iso.format = TimeFormat::Iso;
    LineFilter filter(eastern, iso);
    std::string input;
    std::string expected;
    for (int k = 0; k < 300; ++k) {
        const std::string line = std::to_string(1000000000 + 86413 * k);
        input += line + "\n";
        expected += filter.convert_one(line, 1).out;
    }
    EXPECT_EQ(filter.convert(input).out, expected);
}

// Once the messages have no room for one more, a group of time stamps
// ends the block before its next line, as a line at a time does, and a
// group of values before its next line without a local time, the first
// that may store a message.
TEST(LineFilter, GroupsEndTheBlockWhenTheMessagesFill) {
    Options milliseconds{};
    milliseconds.unit = tickdate::TimeUnit::Milliseconds;
    const struct {
        Options options;
        std::string input;
        std::uint64_t converted;
    } cases[] = {
        {Options{}, "100\n1000000000\n1000000000\n100\n1000000000\n", 3},
        {milliseconds, "100\n1000000000000\n1000000000000\n100\n1000000000000\n", 1},
    };
    for (const auto& each : cases) {
        LineFilter filter(eastern, each.options);
        EXPECT_EQ(filter.lines_in_first_block(each.input), each.converted) << each.input;
    }
}

// A line or a record as long as a line may be converts, into a block with
// room for it alone; one byte more is reported.
TEST(LineFilter, LongestLineAndRecord) {
    const std::size_t longest = tickdate::lines::max_line_length;
    Options first_field{};
    first_field.field = 1;
    first_field.delimiter = ',';
    Options csv{};
    csv.csv = true;
    csv.field = 1;
    const struct {
        Options options;
        std::string item;
        std::string result;
    } cases[] = {
        {first_field, "1000000000", "9/8/2001 21:46:40"},
        {csv, "12/25/03", "1072328400"},
    };
    for (const auto& each : cases) {
        LineFilter filter(eastern, each.options);
        const std::string rest = "," + std::string(longest - each.item.size() - 1, 'x');
        const std::string line = each.item + rest;
        std::string input = line;
        input += "\n";
        input += line;
        input += "x\n";
        const Converted converted = filter.convert(input, 0);
        EXPECT_EQ(converted.out, each.result + rest + "\n\n") << each.item;
        EXPECT_EQ(converted.failed, 1u) << each.item;
    }
}

// --- The whole command in process, on POSIX hosts: descriptors, /dev/null
// and /dev/full as a process holds them.
#ifndef _WIN32

// The lowest descriptor that is free: an open file left behind by a run
// would hold it.
int lowest_free_descriptor() {
    const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
    close(fd);
    return fd;
}

// A run closes each file once it is converted, so that more files than a
// process may hold open convert one after another.
TEST(LinesRun, ClosesEachFileItConverts) {
    const std::string path = testing::TempDir() + "line_filter_test_values";
    std::ofstream(path) << "1000000000\n";
    const int free_before = lowest_free_descriptor();
    const char* const argv[] = {"tickdate-lines", "--tz",       "UTC0",      "-j", "1",
                                path.c_str(),     path.c_str(), path.c_str()};
    tickdate::lines::Streams streams{
        {tickdate::lines::standard_input, nullptr, 0, 0}, {-1, 0, 0}, {-1, 0, 0}};
    EXPECT_EQ(tickdate::lines::run_lines(8, argv, streams), tickdate::lines::status_converted);
    EXPECT_EQ(streams.out.line_ends, 3u);
    EXPECT_EQ(streams.err.bytes, 0u);
    EXPECT_EQ(lowest_free_descriptor(), free_before);
    std::remove(path.c_str());
}

// The whole command in process, on inputs that a process test cannot
// shape: reads of a set size, descriptors as the process holds them.
struct Ran {
    int status;
    std::string out;
    std::string err;
    int lowest_free;  // descriptor, once the run is over
};

std::string contents(std::FILE* file) {
    std::string bytes;
    std::rewind(file);
    for (int c = 0; (c = std::fgetc(file)) != EOF;) {
        bytes.push_back(static_cast<char>(c));
    }
    std::fclose(file);
    return bytes;
}

// tickdate-lines under EST5EDT on `arguments`, standard input `input`, its
// output to `out_fd`, or else caught; with descriptor 0 closed while it
// runs when `input_closed`.
Ran run_in_process(std::vector<const char*> arguments, tickdate::lines::Source input,
                   int out_fd = -1, bool input_closed = false) {
    arguments.insert(arguments.begin(), {"tickdate-lines", "--tz=EST5EDT"});
    std::FILE* const out = std::tmpfile();
    std::FILE* const err = std::tmpfile();
    tickdate::lines::Streams streams{
        input, {out_fd >= 0 ? out_fd : fileno(out), 0, 0}, {fileno(err), 0, 0}};
    const int saved = input_closed ? dup(0) : -1;
    if (input_closed) {
        close(0);
    }
    const int status =
        tickdate::lines::run_lines(static_cast<int>(arguments.size()), arguments.data(), streams);
    const int lowest_free = open("/dev/null", O_RDONLY);
    close(lowest_free);
    if (input_closed) {
        dup2(saved, 0);
        close(saved);
    }
    return {status, contents(out), contents(err), lowest_free};
}

std::string temporary_file(const std::string& name, const std::string& bytes) {
    std::string path = testing::TempDir() + "line_filter_" + std::to_string(getpid()) + "_" + name;
    std::FILE* const file = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return path;
}

std::string bad_input(int number, const std::string& text, const std::string& reason) {
    return "tickdate-lines: -:" + std::to_string(number) + ": cannot convert \"" + text +
           "\": " + reason + "\n";
}

// Standard input in reads of `max_read` bytes: a header or a line cut
// anywhere, the last line without a line end, the failed lines counted by
// each route.
TEST(LinesRun, InputsInReadsOfASetSize) {
    const std::string missing_b =
        "tickdate-lines: -:1: the header has no field \"B\"\n"
        "Try 'tickdate-lines --help' for more information.\n";
    const std::string huge = "2000000000" + std::string(std::size_t{1} << 20, '7');
    const std::string huge_shown = "2000000000" + std::string(70, '7') + "...";
    const struct {
        std::vector<const char*> arguments;
        std::string input;
        std::size_t max_read;
        std::string out;
        std::string err;
        int status;
    } cases[] = {
        {{"--header"}, "epoch\n1000000000\n", 4, "epoch\n9/8/2001 21:46:40\n", "", 0},
        // A header without its field ends the run, whatever comes after it.
        {{"--csv", "-f", "B"}, "a,b\n1,2\n3,4\n", 2, "", missing_b, 2},
        {{},
         "x\nabc",
         100,
         "\n\n",
         bad_input(1, "x", "not a number") + bad_input(2, "abc", "not a number"),
         1},
        {{}, "1000000000\nx", 100, "9/8/2001 21:46:40\n\n", bad_input(2, "x", "not a number"), 1},
        {{"--header", "-f", "1", "--add"},
         "t\n1000000000",
         100,
         "t\tt_local\n1000000000\t9/8/2001 21:46:40\n",
         "",
         0},
        // A line skipped as too long ends its output line with the
        // terminator of the records, and counts as failed.
        {{},
         huge + "\n1000000000\n",
         std::size_t{1} << 18,
         "\n9/8/2001 21:46:40\n",
         bad_input(1, huge_shown, "longer than 262144 bytes"),
         1},
        {{"-z"},
         huge + '\0' + "1000000000" + '\0',
         std::size_t{1} << 18,
         std::string(1, '\0') + "9/8/2001 21:46:40" + '\0',
         bad_input(1, huge_shown, "longer than 262144 bytes"),
         1},
        // A line skipped as too long and a line that is no number count
        // as two.
        {{},
         huge + "\nx\n",
         std::size_t{1} << 18,
         "\n\n",
         bad_input(1, huge_shown, "longer than 262144 bytes") + bad_input(2, "x", "not a number"),
         1},
    };
    // The failed lines of a block the threads convert are added to those
    // found here.
    std::string many = huge + "\n";
    std::string many_out = "\n";
    for (int k = 0; k < 7000; ++k) {
        many += "1000000000\n";
        many_out += "9/8/2001 21:46:40\n";
    }
    many += "x\n";
    const Ran threads =
        run_in_process({"--jobs=3"}, {-1, many.data(), many.size(), std::size_t{1} << 18});
    EXPECT_EQ(threads.out, many_out + "\n");
    EXPECT_EQ(threads.err, bad_input(1, huge_shown, "longer than 262144 bytes") +
                               bad_input(7002, "x", "not a number"));
    EXPECT_EQ(threads.status, 1);
    for (const auto& each : cases) {
        const Ran ran = run_in_process(each.arguments,
                                       {-1, each.input.data(), each.input.size(), each.max_read});
        EXPECT_EQ(ran.out, each.out) << each.input.substr(0, 20);
        EXPECT_EQ(ran.err, each.err) << each.input.substr(0, 20);
        EXPECT_EQ(ran.status, each.status) << each.input.substr(0, 20);
    }
    // A header as long as a line may be, and its CR, waits for its line
    // end as a header, not as data; the input's end is its line end then,
    // the CR its start, as a CR LF's CR is.
    const std::string header = "epoch" + std::string(262144 - 5, ' ') + "\r";
    const Ran ran =
        run_in_process({"--header"}, {-1, header.data(), header.size(), std::size_t{1} << 18});
    EXPECT_EQ(ran.out, header.substr(0, header.size() - 1) + "\n");
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(ran.status, 0);
}

// CSV records whose quoted fields hold line ends and quotes give the same
// bytes wherever the reads cut them, on one thread or several: in large
// reads the cut is found near a buffer's end, in reads of 32 bytes or
// fewer, one to a buffer, by reading the buffer from its start, and in a
// file near the end of each range the threads read.
TEST(LinesRun, QuotedLineEndsWhereverTheReadsCut) {
    std::string input = "note,id,stamp\n";
    std::string expected = input;
    for (int k = 0; input.size() < (std::size_t{3} << 18); ++k) {
        // Text written like CSV inside a field leaves a cut near it
        // ambiguous, and plain text does not.
        std::string note = "\"plain " + std::to_string(k) + "\nnote\"";
        if (k % 3 == 0) {
            note = "\"note " + std::to_string(k) + "\nsaid \"\"" +
                   std::string(static_cast<std::size_t>(k % 7), ',') + "\"\"\n\"";
        }
        input += note + "," + std::to_string(k) + ",1000000000\n";
        expected += note + "," + std::to_string(k) + ",9/8/2001 21:46:40\n";
    }
    for (const std::size_t max_read : {std::size_t{1} << 18, std::size_t{33}, std::size_t{32}}) {
        for (const char* jobs : {"--jobs=1", "--jobs=3"}) {
            const Ran ran = run_in_process({"--csv", "-f", "stamp", jobs},
                                           {-1, input.data(), input.size(), max_read});
            EXPECT_TRUE(ran.out == expected) << max_read << " " << jobs;
            EXPECT_EQ(ran.err, "") << max_read << " " << jobs;
            EXPECT_EQ(ran.status, 0) << max_read << " " << jobs;
        }
    }
    // A file's blocks go to the threads as ranges, cut near their ends.
    const std::string path = temporary_file("quoted", input);
    const int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    const Ran ran = run_in_process({"--csv", "-f", "stamp", "--jobs=3"}, {fd, nullptr, 0, 0});
    EXPECT_TRUE(ran.out == expected);
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(ran.status, 0);
    close(fd);
    std::remove(path.c_str());
}

// Each file's messages carry its name and its own line numbers; a file's
// buffer serves the next one.
TEST(LinesRun, EachFileNumbersItsLines) {
    const std::string first = temporary_file("first", "1000000000\nx\n");
    const std::string second = temporary_file("second", "1000000000\ny\n");
    const Ran ran = run_in_process({"--jobs=1", first.c_str(), second.c_str(), first.c_str()},
                                   {-1, nullptr, 0, 0});
    const std::string x = "tickdate-lines: " + first + ":2: cannot convert \"x\": not a number\n";
    EXPECT_EQ(ran.out, "9/8/2001 21:46:40\n\n9/8/2001 21:46:40\n\n9/8/2001 21:46:40\n\n");
    EXPECT_EQ(ran.err,
              x + "tickdate-lines: " + second + ":2: cannot convert \"y\": not a number\n" + x);
    EXPECT_EQ(ran.status, 1);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

// Streams without a descriptor, as the fuzz target runs the command, count
// the bytes and line ends written to them.
TEST(LinesRun, StreamsThatOnlyCount) {
    const std::string input = "1000000000\nx\n";
    const char* const arguments[] = {"tickdate-lines", "--tz=EST5EDT"};
    tickdate::lines::Streams streams{
        {-1, input.data(), input.size(), input.size()}, {-1, 0, 0}, {-1, 0, 0}};
    EXPECT_EQ(tickdate::lines::run_lines(2, arguments, streams), 1);
    EXPECT_EQ(streams.out.bytes, 19u);
    EXPECT_EQ(streams.out.line_ends, 2u);
    EXPECT_EQ(streams.err.bytes, bad_input(2, "x", "not a number").size());
    EXPECT_EQ(streams.err.line_ends, 1u);
}

// Once standard output has failed, nothing more of the input is read.
TEST(LinesRun, OutputThatFailsEndsTheReading) {
    std::string input;
    while (input.size() < (std::size_t{2} << 20)) {
        input += "1000000000\n";
    }
    const std::string path = temporary_file("unwritten", input);
    const int fd = open(path.c_str(), O_RDONLY);
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_GE(full, 0);
    const Ran ran = run_in_process({"--jobs=1"}, {fd, nullptr, 0, 0}, full);
    EXPECT_EQ(ran.err, "tickdate-lines: cannot write standard output: No space left on device\n");
    EXPECT_EQ(ran.status, 2);
    EXPECT_LT(lseek(fd, 0, SEEK_CUR), static_cast<off_t>(2 * tickdate::lines::read_size));
    close(full);
    close(fd);
    std::remove(path.c_str());
}

// A block whose range of a file could not be read is reported in its turn,
// and the results after it in that file are dropped; standard output has
// not failed, so the run goes on to its next input.
TEST(LinesRun, ARangeThatCouldNotBeReadIsNoFailedOutput) {
    const tickdate::Zone zone = tickdate::zone_from_tz("UTC0");
    tickdate::BatchTables tables{};
    std::FILE* const out = std::tmpfile();
    std::FILE* const err = std::tmpfile();
    tickdate::lines::Streams streams{{-1, nullptr, 0, 0}, {fileno(out), 0, 0}, {fileno(err), 0, 0}};
    tickdate::lines::Run run{streams, Filter{&zone, &tables, &tables, Options{}, "in"}};
    tickdate::lines::set_up_run(run, {});
    tickdate::lines::Worker& worker = run.own;
    for (const int read_error : {EIO, 0}) {
        worker.out.bytes[0] = '\n';
        worker.out.used = 1;
        worker.read_error = read_error;
        EXPECT_TRUE(tickdate::lines::flush(run, worker));
        EXPECT_TRUE(run.input_failed.load());
        EXPECT_FALSE(run.output_failed.load());
        EXPECT_EQ(worker.out.used, 0u);
    }
    EXPECT_EQ(contents(out), "");
    EXPECT_EQ(contents(err), "tickdate-lines: in: " + std::string(std::strerror(EIO)) + "\n");
}

// A file may be opened as descriptor 0 when standard input is closed; it is
// read as any other, and closed once read.
TEST(LinesRun, AFileOpenedAsDescriptorZero) {
    const std::string path = temporary_file("zero", "1000000000\n");
    const Ran ran = run_in_process({path.c_str(), path.c_str()}, {-1, nullptr, 0, 0}, -1, true);
    EXPECT_EQ(ran.out, "9/8/2001 21:46:40\n9/8/2001 21:46:40\n");
    EXPECT_EQ(ran.err, "");
    EXPECT_EQ(ran.status, 0);
    EXPECT_EQ(ran.lowest_free, 0);
    std::remove(path.c_str());
}

// --- Blocks of a CSV file cut inside quoted fields: the threads read them
// as ranges and convert each as if it started a record, until its turn to
// be written shows where it really starts.

// A CSV file for --csv -f t --add under UTC0, built record by record with
// the output and messages it must give: stamps of one digit, whose results
// are some ten times as long as their lines, so that a block's results
// outgrow their blocks, and notes, quoted fields of such lines, that span
// the cuts between blocks. No quote lies near a block's end, so every
// block is cut at its last line end as one that may lie inside a field.
class QuotedCsv {
public:
    // Stamps up to `offset` in the file.
    void stamps_until(std::size_t offset) {
        while (input.size() < offset) {
            add("9\n", "9,1/1/1970 0:00:09\n");
        }
    }

    void bad_stamp() {
        err += bad_input(number_, "x", "not a number");
        add("x\n", "x,\n");
    }

    // A record whose note goes on to about `offset`. A note whose quote
    // closes at a line's start misleads a reading that starts inside it:
    // that reading opens a field there and stays in it to the block's end.
    void note_until(std::size_t offset, bool quote_at_line_start) {
        std::string body;
        while (input.size() + body.size() + 6 < offset) {
            body += "9\n";
        }
        if (!quote_at_line_start) {
            body += "9";
        }
        const std::string record = "9,\"" + body + "\"\n";
        if (record.size() <= tickdate::lines::max_line_length) {
            add(record, "9,1/1/1970 0:00:09,\"" + body + "\"\n");
            return;
        }
        std::string shown;
        for (const char byte : record.substr(0, tickdate::lines::max_shown_length)) {
            shown += byte == '"' ? "\\\"" : byte == '\n' ? "\\012" : std::string(1, byte);
        }
        err += "tickdate-lines: -:" + std::to_string(number_) + ": cannot convert \"" + shown +
               "...\": longer than 262144 bytes\n";
        add(record, "\n");
    }

    std::string input = "t\n";
    std::string out = "t,t_local\n";
    std::string err;

private:
    void add(const std::string& record, const std::string& result) {
        input += record;
        out += result;
        number_ += static_cast<int>(std::count(record.begin(), record.end(), '\n'));
    }

    int number_ = 2;
};

// Where two outputs part, for a message shorter than the outputs.
std::size_t first_difference(const std::string& a, const std::string& b) {
    return static_cast<std::size_t>(std::mismatch(a.begin(), a.end(), b.begin(), b.end()).first -
                                    a.begin());
}

// A file whose blocks start inside notes gives the bytes, messages and
// line numbers of one thread on any number: a block converted again from
// the record the block before left open, its results outgrowing their
// blocks while it is, with the reading or without it misled; a note too
// long to keep, reported once, passed over through a whole block and
// into the next; the last note read on by the reading thread, to its end;
// records that end with NUL as well as those that end with LF.
TEST(LinesRun, BlocksCutInsideQuotedFields) {
    const std::size_t block = tickdate::lines::read_size;
    const std::size_t margin = 2 * tickdate::lines::block_tail_size;
    for (const bool long_last : {true, false}) {
        QuotedCsv csv;
        // Block 2 starts in a note block 1 leaves open.
        csv.stamps_until(2 * block - margin);
        csv.note_until(2 * block + margin, false);
        csv.stamps_until(2 * block + block / 2);
        csv.bad_stamp();
        // A note too long to keep from block 3 to block 6.
        csv.stamps_until(3 * block + block / 2);
        csv.note_until(6 * block + margin, false);
        csv.stamps_until(6 * block + block / 2);
        csv.bad_stamp();
        // Block 8 read from its start stops converting at the note's quote,
        // its results within their blocks.
        csv.stamps_until(8 * block - margin);
        csv.note_until(8 * block + margin, true);
        csv.stamps_until(8 * block + block / 2);
        csv.bad_stamp();
        // Block 10, the last range, leaves a note to the reading thread.
        csv.stamps_until(long_last ? 9 * block + block / 2 : 11 * block - margin);
        csv.note_until(11 * block + margin, false);
        csv.stamps_until(11 * block + block / 4);
        csv.bad_stamp();
        csv.stamps_until(11 * block + block / 2);
        // With -z the records end with NUL, and so does the output record
        // of a note too long to keep; its messages are those of one thread.
        std::string zero_input = csv.input;
        std::string zero_out = csv.out;
        std::replace(zero_input.begin(), zero_input.end(), '\n', '\0');
        std::replace(zero_out.begin(), zero_out.end(), '\n', '\0');
        const std::string path = temporary_file("cut_notes", csv.input);
        const std::string zero_path = temporary_file("cut_notes_z", zero_input);
        std::string zero_err;
        for (const char* jobs : {"--jobs=1", "--jobs=2", "--jobs=3", "--jobs=4", "--jobs=5",
                                 "--jobs=6", "--jobs=7", "--jobs=8"}) {
            for (const bool zero : {false, true}) {
                if (zero && !long_last) {
                    continue;
                }
                const int fd = open((zero ? zero_path : path).c_str(), O_RDONLY);
                ASSERT_GE(fd, 0);
                std::vector<const char*> arguments{"--tz=UTC0", "--csv", "-f", "t", "--add", jobs};
                if (zero) {
                    arguments.push_back("-z");
                }
                const Ran ran = run_in_process(arguments, {fd, nullptr, 0, 0});
                close(fd);
                const std::string& out = zero ? zero_out : csv.out;
                EXPECT_TRUE(ran.out == out)
                    << jobs << " " << long_last << zero << ": output differs from byte "
                    << first_difference(ran.out, out) << " of " << out.size();
                if (zero && zero_err.empty()) {
                    zero_err = ran.err;
                    EXPECT_NE(zero_err.find("longer than 262144 bytes"), std::string::npos);
                }
                EXPECT_EQ(ran.err, zero ? zero_err : csv.err) << jobs << " " << long_last;
                EXPECT_EQ(ran.status, 1) << jobs << " " << long_last << zero;
            }
        }
        std::remove(path.c_str());
        std::remove(zero_path.c_str());
    }
}

// A note too long to keep, reported by the block converted again that
// finds it open at its end, counts as one failed record: alone, and
// beside one bad stamp.
TEST(LinesRun, ANoteTooLongToKeepAcrossBlocksCountsOnce) {
    const std::size_t block = tickdate::lines::read_size;
    for (const bool bad_stamp : {false, true}) {
        QuotedCsv csv;
        csv.stamps_until(block + block / 2);
        csv.note_until(3 * block + 2 * tickdate::lines::block_tail_size, false);
        csv.stamps_until(3 * block + block / 2);
        if (bad_stamp) {
            csv.bad_stamp();
        }
        csv.stamps_until(4 * block + block / 2);
        const std::string path = temporary_file("long_note", csv.input);
        for (const char* jobs : {"--jobs=1", "--jobs=2"}) {
            const int fd = open(path.c_str(), O_RDONLY);
            ASSERT_GE(fd, 0);
            const Ran ran = run_in_process({"--tz=UTC0", "--csv", "-f", "t", "--add", jobs},
                                           {fd, nullptr, 0, 0});
            close(fd);
            EXPECT_TRUE(ran.out == csv.out) << jobs << " " << bad_stamp;
            EXPECT_EQ(ran.err, csv.err) << jobs << " " << bad_stamp;
            EXPECT_EQ(ran.status, 1) << jobs << " " << bad_stamp;
        }
        std::remove(path.c_str());
    }
}

// The record the last range of one input leaves open, read on by the
// reading thread, is no carry into the next input: its first range starts
// a record.
TEST(LinesRun, ANoteLeftOpenEndsWithItsInput) {
    const std::size_t block = tickdate::lines::read_size;
    const std::size_t margin = 2 * tickdate::lines::block_tail_size;
    QuotedCsv csv;
    csv.stamps_until(2 * block - margin);
    csv.note_until(2 * block + margin, false);
    csv.stamps_until(2 * block + margin + margin / 2);
    std::string stamps;
    std::string stamps_out;
    while (stamps.size() < 3 * block) {
        stamps += "9\n";
        stamps_out += "9,1/1/1970 0:00:09\n";
    }
    const std::string first = temporary_file("note_left_open", csv.input);
    const std::string second = temporary_file("stamps_after", stamps);
    const int fd = open(first.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // Without a header the second input's first block goes out as a range.
    const Ran ran = run_in_process(
        {"--tz=UTC0", "--csv", "--no-header", "-f", "1", "--add", "--jobs=2", "-", second.c_str()},
        {fd, nullptr, 0, 0});
    close(fd);
    const std::string header_out = "t,t_local\n";
    EXPECT_TRUE(ran.out == "t,\n" + csv.out.substr(header_out.size()) + stamps_out);
    EXPECT_EQ(ran.err, bad_input(1, "t", "not a number") + csv.err);
    EXPECT_EQ(ran.status, 1);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

// A block whose own read of its range failed holds, once it is converted
// again from the record the block before left open, what that read gives:
// the first failure is no failure of the input. A file that has changed
// since the block was cut gives what it holds now: a line end after its
// last byte where it no longer ends with one, as plain lines need, the
// records up to its new end, or none once it ends before the record left
// open.
TEST(LinesRun, ABlockReadAgainDropsTheFailureOfItsFirstRead) {
    const tickdate::Zone zone = tickdate::zone_from_tz("UTC0");
    tickdate::BatchTables value_tables{};
    tickdate::BatchTables reading_tables{};
    tickdate::fill_batch_tables(zone, false, tickdate::PieceTable::threshold, value_tables);
    tickdate::fill_batch_tables(zone, true, tickdate::PieceTable::threshold, reading_tables);
    Options csv{};
    csv.csv = true;
    csv.field = 1;
    csv.add = true;
    const std::string both = "9,1/1/1970 0:00:09,\"a\nb\"\n9,1/1/1970 0:00:09\n";
    const struct {
        std::string records;
        std::uint64_t carried;  // the offset of the record left open
        std::uint64_t offset;   // of the block's range
        std::size_t size;
        std::string out;
        bool lines;  // plain lines, which the converter reads only to a line end
    } cases[] = {
        {"9,\"a\nb\"\n9\n", 0, 5, 6, both, false},
        {"9,\"a\nb\"\n9", 0, 5, 5, both, false},
        {"9,\"a\nb\"\n9\n", 0, 5, 10, both, false},
        {"9,\"a\nb\"\n9\n", 14, 16, 4, "", false},
        {"9,\"a\nb\"\n9", 8, 8, 1, "9,1/1/1970 0:00:09\n", false},
        {"1\n9", 2, 2, 1, "1/1/1970 0:00:09\n", true},
    };
    for (const auto& each : cases) {
        const std::string path = temporary_file("read_again", each.records);
        const int fd = open(path.c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        std::FILE* const out = std::tmpfile();
        std::FILE* const err = std::tmpfile();
        tickdate::lines::Streams streams{
            {-1, nullptr, 0, 0}, {fileno(out), 0, 0}, {fileno(err), 0, 0}};
        tickdate::lines::Run run{streams, Filter{&zone, &value_tables, &reading_tables,
                                                 each.lines ? Options{} : csv, "in"}};
        run.jobs = 2;
        tickdate::lines::set_up_run(run, {});
        run.pipeline.carry = {tickdate::lines::Carried::Record, each.carried};
        tickdate::lines::Worker& worker = *run.workers.front();
        worker.range = {fd, each.offset, each.size, false};
        worker.read_error = EIO;
        worker.number_offset = 0;
        worker.checked = false;
        worker.converted_again = false;
        EXPECT_TRUE(tickdate::lines::check_block_start(run, worker));
        EXPECT_TRUE(tickdate::lines::flush(run, worker));
        EXPECT_FALSE(run.input_failed.load());
        EXPECT_EQ(contents(out), each.out) << each.size;
        EXPECT_EQ(contents(err), "") << each.size;
        close(fd);
        std::remove(path.c_str());
    }
}

#endif  // _WIN32

}  // namespace
