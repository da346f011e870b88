// The line converter in process: lines in, output lines and the messages
// as they are shown, without a process or a pipeline around them.
#include "line_filter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "lines_io.h"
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
        {strict, "1970-01-01T00:00:00\n1900-01-01T00:00:00\n", "18000\n-1\n", "", 0},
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
        {micro, "2001-09-08T21:46:40\n1/1/1969\n1960-01-01T00:00:00\n",
         "1000000000000000\n-1\n-1\n", "", 0},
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

}  // namespace
