// The line converter in process: lines in, output lines and the messages
// as they are shown, without a process or a pipeline around them.
#include "line_filter.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "pipeline.h"
#include "run_lines.h"

#include "tickdate/batch.h"
#include "tickdate/timemodel.h"

namespace {

using tickdate::lines::Block;
using tickdate::lines::Filter;
using tickdate::lines::Lines;
using tickdate::lines::Options;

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

    // convert_lines() over `input`, whose lines each end with LF, with the
    // blocks emptied whenever it stops for room.
    Converted convert(std::string input, bool roomy = true) {
        const std::size_t out_size = tickdate::lines::output_room(filter_) + (roomy ? 1 << 20 : 0);
        const std::size_t message_size =
            tickdate::lines::message_room(filter_) + (roomy ? 1 << 20 : 0) + 2;
        std::vector<char> out_bytes(out_size);
        std::vector<char> message_bytes(message_size);
        Block out{out_bytes.data(), 0, out_size};
        Block messages{message_bytes.data(), 0, message_size};
        Lines lines{input.data(), input.data() + input.size(), 1, 0};
        Converted converted{};
        do {
            tickdate::lines::convert_lines(filter_, lines, out, messages);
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
        {lenient, "4e20\n1e9\n", "1/1/1970 0:33:20\n\n", bad(2, "1e9", "no local time"), 1},
        {field, "a,1000000000,b\nx,epoch\n", "a,9/8/2001 21:46:40,b\nx,\n",
         bad(2, "epoch", "not a number"), 1},
        // A CR before the line end is the line end's, not the last field's.
        {field, "a,1000000000,b\r\n", "a,9/8/2001 21:46:40,b\n", "", 0},
        {named, "1000000000\n", "9/8/2001 21:46:40 EDT\n", "", 0},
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

// Blocks with room for one line at a time give the bytes one roomy block
// gives, whatever the mix of lines.
TEST(LineFilter, SmallBlocksGiveTheSameBytes) {
    std::string input;
    for (int k = 0; k < 3000; ++k) {
        switch (k % 5) {
            case 0:
                input += std::to_string(1000000000 + 7919 * k) + "\n";
                break;
            case 1:
                input += "3/" + std::to_string(1 + k % 28) + "/2004 1:" + std::to_string(k % 60) +
                         ":00\n";
                break;
            case 2:
                input += "x" + std::to_string(k) + "\n";
                break;
            case 3:
                input += "11/2/03\n";
                break;
            default:
                input += "0x" + std::to_string(k) + "\n";
                break;
        }
    }
    for (const bool lenient : {false, true}) {
        Options options{};
        options.lenient = lenient;
        LineFilter filter(eastern, options);
        const Converted roomy = filter.convert(input);
        const Converted small = filter.convert(input, false);
        EXPECT_EQ(small.out, roomy.out);
        EXPECT_EQ(small.messages, roomy.messages);
        EXPECT_EQ(small.failed, roomy.failed);
        EXPECT_EQ(std::count(roomy.out.begin(), roomy.out.end(), '\n'), 3000);
    }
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
    // end as a header, not as data.
    const std::string header = "epoch" + std::string(262144 - 5, ' ') + "\r";
    const Ran ran =
        run_in_process({"--header"}, {-1, header.data(), header.size(), std::size_t{1} << 18});
    EXPECT_EQ(ran.out.substr(0, header.size() + 1), header + "\n");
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

}  // namespace
