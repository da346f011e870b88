// tickdate-lines as a real process: its output, messages and status byte
// for byte, its input as it comes (line ends, long lines, pipes that stay
// open), and its agreement with tickdate on large generated lists.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "run_command.h"

#ifndef TICKDATE_COMMAND
#error "TICKDATE_COMMAND must name the tickdate executable"
#endif

namespace {

using command::Output;

const std::string lines_command = TICKDATE_EXECUTABLE;

command::Result run_lines(const std::vector<std::string>& arguments, const std::string& input,
                          const std::vector<std::string>& environment = {},
                          Output output = Output::separate) {
    return command::run_program(lines_command, arguments, environment, output, input);
}

struct LinesCase {
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

void expect_cases(const std::vector<std::string>& environment,
                  const std::vector<LinesCase>& cases) {
    for (const LinesCase& c : cases) {
        const command::Result result = run_lines(c.arguments, c.input, environment);
        const std::string call =
            testing::PrintToString(c.arguments) + " " + testing::PrintToString(c.input);
        EXPECT_EQ(result.out, c.out) << call;
        EXPECT_EQ(result.err, c.err) << call;
        EXPECT_EQ(result.status, c.status) << call;
    }
}

// The message of line `number` of standard input.
std::string bad(int number, const std::string& text, const std::string& reason) {
    return "tickdate-lines: -:" + std::to_string(number) + ": cannot convert \"" + text +
           "\": " + reason + "\n";
}

const std::string try_help = "Try 'tickdate-lines --help' for more information.\n";

std::string temporary_path(const std::string& name) {
    return testing::TempDir() + "tickdate_lines_" + std::to_string(getpid()) + "_" + name;
}

std::string write_file(const std::string& name, const std::string& bytes) {
    std::string path = temporary_path(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// With --lenient, each item as tickdate reads it as an argument.
TEST(Lines, LenientItemsAsTickdateReadsThem) {
    expect_cases({"HOME=/", "LANG=de_DE.UTF-8"},
                 {
                     {{"--lenient"},
                      "1000000000\n3B9ACA00\n0x4650\nabcd\n12/25/03\n12/25/03 10:30:15\n"
                      "12/25/03\t10:30\n9/8/2001   21:46:40\n10/26/03 1:30:00\n12/25/03 -1:30\n"
                      "1/1/70\n1/1/1970\n20000/6\n  1000000000  \n2147501647\n",
                      "9/8/2001 21:46:40\n9/8/2001 21:46:40\n1/1/1970 0:00:00\n1/1/1970 7:13:01\n"
                      "1072328400\n1072366215\n1072366200\n1000000000\n1067146200\n1072326600\n"
                      "-1\n18000\n1/1/1970 0:33:20\n9/8/2001 21:46:40\n1/19/2038 3:14:07\n",
                      "",
                      0},
                     // Files in order, "-" for standard input, as often as it is named.
                     {{"-", "-"}, "1000000000\n", "9/8/2001 21:46:40\n", "", 0},
                     {{"--", "-"}, "0x4650", "1/1/1970 0:00:00\n", "", 0},
                 });
    expect_cases({"TZ=UTC"},
                 {{{}, "0\n1000000000\n", "1/1/1970 0:00:00\n9/9/2001 1:46:40\n", "", 0}});
    // A date before the first time value is -1, with status 0.
    expect_cases({"TZ=JST-9"}, {{{}, "1/1/1970\n1/1/1970 9:00\n", "-1\n0\n", "", 0}});
}

// What is no time value at all, as data files hold it: headers, missing
// markers, ISO dates without their time, quoted values, rows of a CSV
// file read whole, a byte order mark. Each is a bad line, named for its
// reason; --lenient gives tickdate's own results for them.
TEST(Lines, TextThatIsNoTimeValue) {
    const std::string input =
        "epoch\nnull\nabc\n2023-11-14\n\"1000000000\"\n1700000000,john,99\n"
        "1700000000,alice,12.50\n\xEF\xBB\xBF"
        "1000000000\nN/A\n";
    expect_cases({"TZ=UTC0"},
                 {
                     {{},
                      input,
                      std::string(9, '\n'),
                      bad(1, "epoch", "not a number") + bad(2, "null", "not a number") +
                          bad(3, "abc", "not a number") +
                          bad(4, "2023-11-14", "a part of the date or time is missing") +
                          bad(5, R"(\"1000000000\")", "not a number") +
                          bad(6, "1700000000,john,99", "text after the value") +
                          bad(7, "1700000000,alice,12.50", "text after the value") +
                          bad(8,
                              "\xEF\xBB\xBF"
                              "1000000000",
                              "not a number") +
                          bad(9, "N/A", "not a number"),
                      1},
                     {{"--lenient"},
                      input,
                      "1/1/1970 0:00:14\n1/1/1970 0:00:00\n1/1/1970 0:45:48\n1/1/1970 0:33:43\n"
                      "1/1/1970 0:00:00\n11/14/2023 22:13:20\n\n1/1/1970 0:00:00\n"
                      "1/1/1970 0:00:00\n",
                      bad(7, "1700000000,alice,12.50", "more than 32 bits"),
                      1},
                 });
    // A header of a CSV file: not a number on either side of UTC, where a
    // lenient reading gives a time east of it and nothing west of it.
    const std::string csv = "epoch,user\n1000000000,ann\n";
    const std::vector<std::string> header = {"-f", "1", "-d", ","};
    for (const char* zone : {"TZ=CET-1CES,3,-1,0,7200,10,-1,0,10800,3600", "TZ=EST5EDT"}) {
        const std::string shown = zone[3] == 'C' ? "9/9/2001 3:46:40" : "9/8/2001 21:46:40";
        expect_cases({zone}, {{header, csv, ",user\n" + shown + ",ann\n",
                               bad(1, "epoch", "not a number"), 1}});
    }
    std::vector<std::string> lenient = header;
    lenient.emplace_back("--lenient");
    expect_cases({"TZ=CET-1CES,3,-1,0,7200,10,-1,0,10800,3600"},
                 {{lenient, csv, "1/1/1970 1:00:14,user\n9/9/2001 3:46:40,ann\n", "", 0}});
    expect_cases({"TZ=EST5EDT"}, {{lenient, csv, ",user\n9/8/2001 21:46:40,ann\n",
                                   bad(1, "epoch", "not a number"), 1}});
}

TEST(Lines, BadLinesGiveEmptyLinesAndMessages) {
    std::string nul_line(
        "1000\0"
        "000000\n",
        12);
    expect_cases(
        {},
        {
            {{},
             "99999999999\n0\n4650\nffffffff\n2147501648\n-5\n/x\n-\n1 2\n"
             "12/25/03 1000000000\n12/25/03 10:30 x\n1000000000 1\n1000000000\n",
             "\n\n\n\n\n\n\n\n\n\n\n\n9/8/2001 21:46:40\n",
             bad(1, "99999999999", "more than 32 bits") + bad(2, "0", "no local time") +
                 bad(3, "4650", "no local time") + bad(4, "ffffffff", "not a number") +
                 bad(5, "2147501648", "no local time") +
                 bad(6, "-5", R"(a word begins with "-" or "/")") +
                 bad(7, "/x", R"(a word begins with "-" or "/")") +
                 bad(8, "-", R"(a word begins with "-" or "/")") +
                 bad(9, "1 2", "more words than one item") +
                 bad(10, "12/25/03 1000000000", "more words than one item") +
                 bad(11, "12/25/03 10:30 x", "more words than one item") +
                 bad(12, "1000000000 1", "more words than one item"),
             1},
            // Bad lines only among plain values, and as many read
            // the general way: every one counts for the status.
            {{}, "1000000000\n4650\n", "9/8/2001 21:46:40\n\n", bad(2, "4650", "no local time"), 1},
            {{},
             "-5\n/x\n4650\n2147501648\n",
             "\n\n\n\n",
             bad(1, "-5", R"(a word begins with "-" or "/")") +
                 bad(2, "/x", R"(a word begins with "-" or "/")") +
                 bad(3, "4650", "no local time") + bad(4, "2147501648", "no local time"),
             1},
            {{},
             nul_line + "1000000000\n",
             "\n9/8/2001 21:46:40\n",
             bad(1, R"(1000\000000000)", "a NUL byte"),
             1},
            // Quotes, backslashes and control bytes are escaped in the
            // message; a long text is cut short.
            {{},
             "\"a\\b\x01\t\n" + std::string(100, '9') + "\n",
             "\n\n",
             bad(1, R"(\"a\\b\001\t)", "not a number") +
                 bad(2, std::string(80, '9') + "...", "more than 32 bits"),
             1},
        });
}

TEST(Lines, InputAsItComes) {
    expect_cases(
        {},
        {
            // CR LF: the CR is no part of the item; output ends with LF.
            {{}, "1000000000\r\n12/25/03 10:30:15\r\n", "9/8/2001 21:46:40\n1072366215\n", "", 0},
            // A last line without a line end, with a CR, and on its own.
            {{}, "1000000000\n12/25/03", "9/8/2001 21:46:40\n1072328400\n", "", 0},
            {{}, "1000000000\r", "9/8/2001 21:46:40\n", "", 0},
            // Empty lines and lines of blanks have no item and no message.
            {{}, "\n\r\n  \t \n1000000000\n\n", "\n\n\n9/8/2001 21:46:40\n\n", "", 0},
            {{}, "", "", "", 0},
            // Bytes 128-255 belong to no class: text after a number, and
            // no number at all.
            {{},
             "1000000000\xe9\n\xff\n",
             "\n\n",
             bad(1, "1000000000\xe9", "text after the value") + bad(2, "\xff", "not a number"),
             1},
            {{"--lenient"},
             "1000000000\xe9\n\xff\n",
             "9/8/2001 21:46:40\n\n",
             bad(2, "\xff", "not a number"),
             1},
            // A CR inside a line is white space to the scanners.
            {{}, "12/25/03\r10:30:15\n", "1072366215\n", "", 0},
        });
}

TEST(Lines, LongLines) {
    // 262144 bytes before the line end are converted, one more is not; a
    // line of many MiB is skipped with its output line, in any number of
    // reads, and the lines after it are converted.
    const std::string longest = "1000000000" + std::string(262144 - 10, ' ');
    const std::string too_long = "1000000000" + std::string(262145 - 10, ' ');
    const std::string too_long_date = "12/25/03" + std::string(262145 - 8, ' ');
    const std::string huge = "2000000000" + std::string(20 << 20, '7');
    const std::string shown = "1000000000" + std::string(70, ' ') + "...";
    const std::string huge_shown = "2000000000" + std::string(70, '7') + "...";
    const std::string reason = "longer than 262144 bytes";
    expect_cases({}, {
                         {{},
                          longest + "\n" + longest + "\r\n" + longest,
                          "9/8/2001 21:46:40\n9/8/2001 21:46:40\n9/8/2001 21:46:40\n",
                          "",
                          0},
                         {{},
                          too_long + "\n1000000000\n" + too_long + "\r\n" + too_long,
                          "\n9/8/2001 21:46:40\n\n\n",
                          bad(1, shown, reason) + bad(3, shown, reason) + bad(4, shown, reason),
                          1},
                         // The last line's CR makes it one byte longer than the
                         // longest, and is no part of it.
                         {{}, longest + "\r", "9/8/2001 21:46:40\n", "", 0},
                         {{},
                          too_long_date + "\n",
                          "\n",
                          bad(1, "12/25/03" + std::string(72, ' ') + "...", reason),
                          1},
                         {{},
                          "1\n" + huge + "\n1000000000\n" + huge,
                          "\n\n9/8/2001 21:46:40\n\n",
                          bad(1, "1", "no local time") + bad(2, huge_shown, reason) +
                              bad(4, huge_shown, reason),
                          1},
                     });
    // In field mode the rest of a long line passes through.
    const std::string wide = std::string(200000, 'x') + "\t1000000000\t" + std::string(60000, 'y');
    const std::string wide_out =
        std::string(200000, 'x') + "\t9/8/2001 21:46:40\t" + std::string(60000, 'y') + "\n";
    expect_cases({}, {{{"-f", "2"}, wide + "\n" + wide, wide_out + wide_out, "", 0}});
    // A file whose first read is the start of the longest line, and whose
    // second ends it, then short lines, each longer once converted, then a
    // long one that ends the buffer: the results of the buffer's lines
    // outgrow a block, and the last line waits for it to be written.
    std::vector<std::size_t> lengths = {262144};
    lengths.insert(lengths.end(), 40, 19);
    lengths.push_back(261342);
    // Field 1 first and field 2 last.
    for (const bool first : {true, false}) {
        std::string filling;
        std::string filled;
        for (const std::size_t length : lengths) {
            const std::string rest(length - 11, 'x');
            filling += first ? "1000000000\t" + rest + "\n" : rest + "\t1000000000\n";
            filled += first ? "9/8/2001 21:46:40\t" + rest + "\n" : rest + "\t9/8/2001 21:46:40\n";
        }
        ASSERT_EQ(filling.size(), std::size_t{2} << 18);
        const std::string path = write_file("fields-filling", filling);
        const command::Result result = run_lines({"--jobs=1", "-f", first ? "1" : "2", path}, "");
        EXPECT_TRUE(result.out == filled) << first;
        EXPECT_EQ(result.err, "") << first;
        EXPECT_EQ(result.status, 0) << first;
        std::remove(path.c_str());
    }
}

TEST(Lines, Files) {
    const std::string first = write_file("first", "1000000000\n0\n");
    const std::string second = write_file("second", "12/25/03");
    const std::string missing = temporary_path("missing");
    const std::string directory = testing::TempDir();
    const command::Result result = run_lines({first, missing, "-", directory, second}, "0x4650\n");
    EXPECT_EQ(result.out, "9/8/2001 21:46:40\n\n1/1/1970 0:00:00\n1072328400\n");
    EXPECT_EQ(result.err, "tickdate-lines: " + first + ":2: cannot convert \"0\": no local time\n" +
                              "tickdate-lines: " + missing + ": No such file or directory\n" +
                              "tickdate-lines: " + directory + ": Is a directory\n");
    EXPECT_EQ(result.status, 2);
    // Each file's lines are its own: a last line without a line end is not
    // joined to the next file's first.
    const command::Result each = run_lines({second, second}, "");
    EXPECT_EQ(each.out, "1072328400\n1072328400\n");
    EXPECT_EQ(each.status, 0);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

TEST(Lines, OutputThatCannotBeWritten) {
    const std::string input(300000, '\n');
    for (const std::string& text : {std::string("1000000000\n"), input}) {
        const command::Result full = run_lines({}, text, {}, Output::dev_full);
        EXPECT_EQ(full.err,
                  "tickdate-lines: cannot write standard output: No space left on device\n");
        EXPECT_EQ(full.status, 2);
        const command::Result closed = run_lines({}, text, {}, Output::closed);
        EXPECT_EQ(closed.err,
                  "tickdate-lines: cannot write standard output: Bad file descriptor\n");
        EXPECT_EQ(closed.status, 2);
        const command::Result broken = run_lines({}, text, {}, Output::broken);
        EXPECT_EQ(broken.err, "");
        EXPECT_EQ(broken.status, 128 + SIGPIPE);
    }
    // The run ends there: the files after it are not opened.
    const std::string first = write_file("unwritten", "1000000000\n");
    const command::Result ended =
        run_lines({first, temporary_path("missing")}, "", {}, Output::dev_full);
    EXPECT_EQ(ended.err, "tickdate-lines: cannot write standard output: No space left on device\n");
    EXPECT_EQ(ended.status, 2);
    std::remove(first.c_str());
    const command::Result help = run_lines({"--help"}, "", {}, Output::dev_full);
    EXPECT_EQ(help.err, "tickdate-lines: cannot write standard output: No space left on device\n");
    EXPECT_EQ(help.status, 2);
}

TEST(Lines, Fields) {
    expect_cases(
        {}, {
                // Whole lines that would convert are no field 2.
                {{"-f", "2"},
                 "a\t1000000000\tb\nc\n\t12/25/03 10:30:15\nx\t\ty\nx\t0\ty\nz\t1000000000\n"
                 "1000000000\n7/4/2003 12:00:00\n",
                 "a\t9/8/2001 21:46:40\tb\nc\n\t1072366215\nx\t\ty\nx\t\ty\nz\t9/8/2001 21:46:40\n"
                 "1000000000\n7/4/2003 12:00:00\n",
                 bad(2, "c", "no field 2") + bad(5, "0", "no local time") +
                     bad(7, "1000000000", "no field 2") + bad(8, "7/4/2003 12:00:00", "no field 2"),
                 1},
                // As cut counts: a line without the delimiter is field 1.
                {{"--field=1", "-d,"},
                 "1000000000\n1000000000,x\r\n,x\n",
                 "9/8/2001 21:46:40\n9/8/2001 21:46:40,x\n,x\n",
                 "",
                 0},
                {{"--field", "3", "--delimiter", ";"},
                 "a;b\na;b;1000000000;d;e\na;b;c\n",
                 "a;b\na;b;9/8/2001 21:46:40;d;e\na;b;\n",
                 bad(1, "a;b", "no field 3") + bad(3, "c", "not a number"),
                 1},
                // Field 1 of a date and its time is the date alone.
                {{"-d", " ", "-f", "1"}, "12/25/03 10:30:15\n", "1072328400 10:30:15\n", "", 0},
                {{"-d", " ", "-f", "2", "--name"},
                 "at 1067146200 EDT\n",
                 "at 10/26/2003 1:30:00 EDT EDT\n",
                 "",
                 0},
            });
}

TEST(Lines, Names) {
    expect_cases(
        {}, {{{"--name"},
              "1067146200\n1067149800\n1049608800\n12/25/03\n",
              "10/26/2003 1:30:00 EDT\n10/26/2003 1:30:00 EST\n4/6/2003 2:00:00 EDT\n1072328400\n",
              "",
              0}});
    expect_cases({"TZ=JST-9"}, {{{"--name"}, "1000000000\n", "9/9/2001 10:46:40 JST\n", "", 0}});
    // Too short a TZ keeps the built-in rule and its names.
    expect_cases({"TZ=UT"}, {{{"--name"}, "1072328400\n", "12/25/2003 0:00:00 EST\n", "", 0}});
}

// Items are read in full: --strict, the default, may be given, and undoes
// an earlier --lenient.
TEST(Lines, ItemsAreReadInFull) {
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--strict"}, {"--lenient", "--strict"}}) {
        expect_cases(
            {},
            {
                {options,
                 "1000000000x\n1e9\n3B9ACA00\n0x3B9ACA00\n0x\n13/1/03\n0/1/03\n2/29/03\n2/29/04\n"
                 "4/31/03\n1/32/03\n1/0/03\n12/25/03x\n12/25/03 24:00\n12/25/03 -1:00\n"
                 "12/25/03 10:60\n12/25/03 10:30:60\n12/25/03 10:30:59\n12/25/03 10:30x\n"
                 "12/25/03 10:\n1/1/99999999999\n12/25/03 23:59\n+0x3B9ACA00\n",
                 "\n\n\n9/8/2001 21:46:40\n\n\n\n\n1078030800\n\n\n\n\n\n\n\n\n1072366259\n\n\n\n"
                 "1072414740\n9/8/2001 21:46:40\n",
                 bad(1, "1000000000x", "text after the value") +
                     bad(2, "1e9", "hexadecimal digits without \"0x\"") +
                     bad(3, "3B9ACA00", "hexadecimal digits without \"0x\"") +
                     bad(5, "0x", "text after the value") +
                     bad(6, "13/1/03", "month out of range") +
                     bad(7, "0/1/03", "month out of range") +
                     bad(8, "2/29/03", "day out of range") +
                     bad(10, "4/31/03", "day out of range") +
                     bad(11, "1/32/03", "day out of range") +
                     bad(12, "1/0/03", "day out of range") +
                     bad(13, "12/25/03x", "text after the value") +
                     bad(14, "12/25/03 24:00", "hour out of range") +
                     bad(15, "12/25/03 -1:00", "hour out of range") +
                     bad(16, "12/25/03 10:60", "minute out of range") +
                     bad(17, "12/25/03 10:30:60", "second out of range") +
                     bad(19, "12/25/03 10:30x", "text after the value") +
                     bad(20, "12/25/03 10:", "text after the value") +
                     bad(21, "1/1/99999999999", "more than 32 bits"),
                 1},
            });
    }
    // --lenient reads the same lines as tickdate reads them.
    expect_cases({}, {{{"--lenient"},
                       "1000000000x\n13/1/03\n12/25/03 24:00\n",
                       "9/8/2001 21:46:40\n1072933200\n1072414800\n",
                       "",
                       0}});
}

const std::string help_text = command::golden_text("tickdate-lines-help");

TEST(Lines, Options) {
    const std::string version = std::string("tickdate-lines ") + TICKDATE_VERSION +
                                "\nCopyright (c) 2026 the tickdate developers\n"
                                "All rights reserved.\n";
    expect_cases(
        {},
        {
            {{"-h"}, "1\n", help_text, "", 0},
            {{"--help", "--bogus"}, "", help_text, "", 0},
            {{"--hel"}, "", help_text, "", 0},
            {{"--version"}, "", version, "", 0},
            {{"--bogus"}, "", "", "tickdate-lines: unrecognized option '--bogus'\n" + try_help, 2},
            {{"-x"}, "", "", "tickdate-lines: invalid option -- 'x'\n" + try_help, 2},
            {{"-f"}, "", "", "tickdate-lines: option requires an argument -- 'f'\n" + try_help, 2},
            {{"--field"},
             "",
             "",
             "tickdate-lines: option '--field' requires an argument\n" + try_help,
             2},
            {{"--strict=1"},
             "",
             "",
             "tickdate-lines: option '--strict' doesn't allow an argument\n" + try_help,
             2},
            {{"-f", "0"}, "", "", "tickdate-lines: invalid field number: '0'\n" + try_help, 2},
            // A field that is no number is a name, which only a header holds.
            {{"-f", "x"},
             "",
             "",
             "tickdate-lines: a field name needs a header: give --header, --csv or --tsv\n" +
                 try_help,
             2},
            {{"-f", "4294967296"},
             "",
             "",
             "tickdate-lines: invalid field number: '4294967296'\n" + try_help,
             2},
            {{"-d", "ab"},
             "",
             "",
             "tickdate-lines: the delimiter must be a single byte: 'ab'\n" + try_help,
             2},
            {{"-d", ""},
             "",
             "",
             "tickdate-lines: the delimiter must be a single byte: ''\n" + try_help,
             2},
            {{"--jobs=0"}, "", "", "tickdate-lines: invalid number of jobs: '0'\n" + try_help, 2},
            {{"--jobs", "-1"},
             "",
             "",
             "tickdate-lines: invalid number of jobs: '-1'\n" + try_help,
             2},
            // More jobs than eight are eight; options after files still count.
            {{"--jobs=64", "-", "--strict"},
             "1e9\n",
             "\n",
             bad(1, "1e9", "hexadecimal digits without \"0x\""),
             1},
            // After "--", a name that begins with "-" is a file.
            {{"--", "--help"}, "", "", "tickdate-lines: --help: No such file or directory\n", 2},
            // -j is --jobs, its value in the word or the next one.
            {{"-j", "4"}, "1000000000\n", "9/8/2001 21:46:40\n", "", 0},
            {{"-j2", "--lenient"}, "4e20\n", "1/1/1970 0:33:20\n", "", 0},
            {{"-j0"}, "", "", "tickdate-lines: invalid number of jobs: '0'\n" + try_help, 2},
            {{"-j"}, "", "", "tickdate-lines: option requires an argument -- 'j'\n" + try_help, 2},
            {{"--lenient=1"},
             "",
             "",
             "tickdate-lines: option '--lenient' doesn't allow an argument\n" + try_help,
             2},
            // A delimiter is only ever used with a field, in any order.
            {{"-d", ","},
             "",
             "",
             "tickdate-lines: a delimiter needs a field: give -f N with -d\n" + try_help,
             2},
            {{"--delimiter=;", "-"},
             "",
             "",
             "tickdate-lines: a delimiter needs a field: give -f N with -d\n" + try_help,
             2},
            {{"-d,", "-f1"}, "1000000000,x\n", "9/8/2001 21:46:40,x\n", "", 0},
            // The last field given holds, a number after a name too.
            {{"-f", "x", "-f", "2"}, "x\t1000000000\n", "x\t9/8/2001 21:46:40\n", "", 0},
            {{"--tz"},
             "",
             "",
             "tickdate-lines: option '--tz' requires an argument\n" + try_help,
             2},
        });
}

// --tz gives the rule of one run, in place of the environment's TZ.
TEST(Lines, RuleOfTheRun) {
    const std::string input = "1000000000\n12/25/03 10:30\n";
    const std::string tokyo = "9/9/2001 10:46:40 JST\n1072315800\n";
    expect_cases({"TZ=UTC0"}, {{{"--tz=JST-9", "--name"}, input, tokyo, "", 0},
                               {{"--name", "--tz", "JST-9"}, input, tokyo, "", 0},
                               {{"--name"}, input, "9/9/2001 1:46:40 UTC\n1072348200\n", "", 0}});
    expect_cases({}, {{{"--tz=JST-9", "--name"}, input, tokyo, "", 0},
                      // The last one given counts.
                      {{"--tz=UTC0", "--tz=JST-9", "--name"}, input, tokyo, "", 0}});
}

// A rule written for another program is converted as tickdate reads it, as
// tickdate would, but named first on standard error, with what was probably
// meant; the status is the lines' own. tickdate's own spelling, and no rule
// at all, give no warning.
TEST(Lines, ARuleWrittenForAnotherProgramIsNamed) {
    const std::string warning = "tickdate-lines: warning: ";
    const std::string berlin =
        "\"Europe/Berlin\" looks like a zone name of another program's zone database, which "
        "tickdate never reads: it reads \"Eur\" at UTC with daylight time \"ope\" in the "
        "built-in window; the suggestion gives that zone's local time from 1996 to 2037, and its "
        "history before 1996 cannot be written in tickdate's syntax (probably meant: "
        "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600)\n";
    const std::string input = "1700000000\n";
    expect_cases({"TZ=Europe/Berlin"},
                 {{{}, input, "11/14/2023 22:13:20\n", warning + "TZ: " + berlin, 0},
                  {{},
                   "epoch\n",
                   "\n",
                   warning + "TZ: " + berlin +
                       "tickdate-lines: -:1: cannot convert \"epoch\": not a number\n",
                   1},
                  // --tz's rule is the one named; the environment's is not read.
                  {{"--tz=UTC0"}, input, "11/14/2023 22:13:20\n", "", 0}});
    expect_cases(
        {},
        {{{"--tz=Europe/Berlin"}, input, "11/14/2023 22:13:20\n", warning + "--tz: " + berlin, 0},
         {{"--tz=CET-1CEST,M3.5.0,M10.5.0/3"},
          input,
          "11/14/2023 23:13:20\n",
          warning + "--tz: the daylight name \"CEST\" has more than three letters: "
                    "tickdate takes \"CES\" and reads the rest as the window (probably "
                    "meant: CET-1CES,3,-1,0,7200,10,-1,0,10800,3600); tickdate-rule shows "
                    "1 more\n",
          0},
         {{"--tz=EST4294967296"},
          input,
          "11/14/2023 22:13:20\n",
          warning + "--tz: the offset 4294967296 wraps to 0: read as UTC\n",
          0},
         {{"--tz=UTC-5"},
          input,
          "11/15/2023 3:13:20\n",
          warning + "--tz: \"UTC-5\" counts the offset west of UTC, as every offset in "
                    "tickdate's syntax does: it is 5 hours east of UTC, and 5 hours west "
                    "of UTC is written UTC5\n",
          0},
         {{"--tz=CET-1CES,3,-1,0,7200,10,-1,0,10800,3600"}, input, "11/14/2023 23:13:20\n", "", 0},
         {{}, input, "11/14/2023 17:13:20\n", "", 0}});
}

// Lines of every kind, bad ones among them, as many as `count`.
std::string mixed_lines(std::size_t count) {
    std::mt19937_64 random(20);
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t draw = random();
        switch (draw % 8) {
            case 0:
                text += std::to_string(100000 + draw % 2147000000) + "\n";
                break;
            case 1:
                text += std::to_string(1 + draw % 12) + "/" + std::to_string(1 + (draw >> 8) % 28) +
                        "/" + std::to_string(1970 + (draw >> 16) % 68) + " " +
                        std::to_string((draw >> 24) % 24) + ":" +
                        std::to_string((draw >> 32) % 60) + ":30\r\n";
                break;
            case 2:
                text += (draw >> 8) % 16 == 0 ? "0\n" : "a\t" + std::to_string(draw % 1000) + "\n";
                break;
            case 3:
                text += "\n";
                break;
            default:
                text += std::to_string(draw % 4294967296u) + "\n";
                break;
        }
    }
    return text;
}

TEST(Lines, JobsGiveTheSameBytes) {
    const std::string path = write_file("mixed", mixed_lines(600000));
    const command::Result one = run_lines({"--jobs=1", path}, "");
    EXPECT_EQ(one.status, 1);
    EXPECT_GT(one.err.size(), 1000u);
    for (int jobs = 2; jobs <= 8; ++jobs) {
        const command::Result many = run_lines({"--jobs", std::to_string(jobs), path}, "");
        EXPECT_TRUE(many.out == one.out) << jobs << " jobs";
        EXPECT_TRUE(many.err == one.err) << jobs << " jobs";
        EXPECT_EQ(many.status, one.status) << jobs << " jobs";
    }
    // The same from a pipe, which hands the lines over in smaller reads.
    const command::Result piped = run_lines({"--jobs=8"}, mixed_lines(600000));
    EXPECT_TRUE(piped.out == one.out);
    std::string named;
    for (std::size_t at = 0; at < piped.err.size();) {
        const std::size_t name = piped.err.find(": -:", at);
        if (name == std::string::npos) {
            named.append(piped.err, at);
            break;
        }
        named.append(piped.err, at, name + 2 - at).append(path);
        at = name + 3;
    }
    EXPECT_TRUE(named == one.err);
    std::remove(path.c_str());
}

// Results many times as long as their lines outgrow the blocks meant for
// them, and messages many to a block: the threads write them in their turn,
// numbered as one thread numbers them.
TEST(Lines, ResultsLongerThanTheirBlocksGiveTheSameBytes) {
    std::string input;
    for (int i = 0; i < 400000; ++i) {
        input += i % 7 == 3 ? "x\n" : "20000\n";
    }
    const std::string path = write_file("short", input);
    const command::Result one = run_lines({"--jobs=1", "--name", path}, "");
    EXPECT_EQ(one.status, 1);
    const std::string good = "1/1/1970 0:33:20 EST\n";
    EXPECT_EQ(one.out.substr(0, 64), good + good + good + "\n");
    EXPECT_EQ(one.err.substr(0, one.err.find('\n') + 1),
              "tickdate-lines: " + path + ":4: cannot convert \"x\": not a number\n");
    for (const char* jobs : {"--jobs=2", "--jobs=8"}) {
        const command::Result many = run_lines({jobs, "--name", path}, "");
        EXPECT_TRUE(many.out == one.out) << jobs;
        EXPECT_TRUE(many.err == one.err) << jobs;
        EXPECT_EQ(many.status, one.status) << jobs;
    }
    std::remove(path.c_str());
}

// Lines of every length around a block's tail, among short ones: the
// threads read the blocks of a file whose last line end is near their end
// themselves, and this thread those it cannot cut so; the results are the
// same bytes either way, and the same as one thread's.
TEST(Lines, LongLinesAmongShortOnesGiveTheSameBytes) {
    std::mt19937_64 random(22);
    std::string input;
    for (int i = 0; i < 150; ++i) {
        const std::uint64_t draw = random();
        const std::size_t lengths[] = {8191, 8192, 8193, 20000, 262144, 262145, 600000};
        const std::size_t padding = draw % 4 == 0 ? lengths[(draw >> 8) % 7] : 0;
        for (std::uint64_t k = (draw >> 16) % 3000; k > 0; --k) {
            input += std::to_string(100000 + (draw >> 24) % 2147000000 + k) + "\n";
        }
        input += "1000000000" + std::string(padding > 10 ? padding - 10 : 0, ' ') + "\n";
    }
    input += "2000000000";
    const std::string path = write_file("long-among-short", input);
    const command::Result one = run_lines({"--jobs=1", path}, "");
    EXPECT_EQ(one.status, 1);
    EXPECT_EQ(std::count(one.out.begin(), one.out.end(), '\n'),
              std::count(input.begin(), input.end(), '\n') + 1);
    for (const char* jobs : {"--jobs=2", "--jobs=8"}) {
        const command::Result many = run_lines({jobs, path}, "");
        EXPECT_TRUE(many.out == one.out) << jobs;
        EXPECT_TRUE(many.err == one.err) << jobs;
        EXPECT_EQ(many.status, one.status) << jobs;
    }
    std::remove(path.c_str());
}

std::string file_bytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// tickdate-lines with `jobs`, its standard input and output the given
// descriptors (which close in the child once they are its own), standard
// error nowhere, and the stop signals at their defaults but `ignored` (0:
// none): a suite started in the background or under nohup has some of them
// ignored, which the run would keep, and the signals sent below would then
// never end it.
pid_t start_lines(int in, int out, const char* jobs, int ignored = 0) {
    const pid_t child = fork();
    if (child == 0) {
        for (const int stop : {SIGINT, SIGTERM, SIGHUP}) {
            std::signal(stop, stop == ignored ? SIG_IGN : SIG_DFL);
        }
        const int quiet = open("/dev/null", O_WRONLY);
        if (quiet < 0 || dup2(in, STDIN_FILENO) < 0 || dup2(out, STDOUT_FILENO) < 0 ||
            dup2(quiet, STDERR_FILENO) < 0) {
            _exit(127);
        }
        char* const argv[] = {const_cast<char*>(lines_command.c_str()), const_cast<char*>(jobs),
                              nullptr};
        char* const envp[] = {nullptr};
        execve(argv[0], argv, envp);
        _exit(127);
    }
    return child;
}

// The child's status once it has ended, within a minute; -1 after that, the
// child killed.
int wait_status(pid_t child) {
    for (int waited = 0; waited < 60000; ++waited) {
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            return status;
        }
        usleep(1000);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return -1;
}

// The command with `jobs` and standard input the file at `path`, its reads
// already at `offset`, as another program may leave them; its standard
// output, which goes to a file.
std::string output_of_file_as_input(const std::string& path, off_t offset, const char* jobs) {
    const std::string out_path = temporary_path("input-at-out");
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    EXPECT_TRUE(in >= 0 && out >= 0 && lseek(in, offset, SEEK_SET) == offset);
    const pid_t child = start_lines(in, out, jobs);
    close(in);
    close(out);
    const int status = wait_status(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    std::string out_bytes = file_bytes(out_path);
    std::remove(out_path.c_str());
    return out_bytes;
}

// A standard input that is a file is read from where its reads stand, by
// the threads too.
TEST(Lines, AFileAsStandardInputIsReadFromItsPosition) {
    std::string input;
    for (std::int64_t value = 1000000000; input.size() < (std::size_t{3} << 20); value += 991) {
        input += std::to_string(value) + "\n";
    }
    const std::string path = write_file("input-at", input);
    const std::size_t offset = input.find('\n', 1 << 20) + 1;
    const std::string rest = write_file("input-rest", input.substr(offset));
    const std::string expected = run_lines({"--jobs=1", rest}, "").out;
    EXPECT_GT(expected.size(), std::size_t{1} << 20);
    for (const char* jobs : {"--jobs=1", "--jobs=8"}) {
        EXPECT_TRUE(output_of_file_as_input(path, static_cast<off_t>(offset), jobs) == expected)
            << jobs;
    }
    std::remove(path.c_str());
    std::remove(rest.c_str());
}

// A file that cannot be read past a point, as a bad sector leaves it: the
// lines before the failed read are converted, the failure is reported and
// ends the file, and the next file is read. The threads read their blocks
// themselves, and fail the same way.
TEST(Lines, AFailedReadEndsItsFile) {
#ifndef TICKDATE_FAILING_READS
    GTEST_SKIP() << "reads cannot be made to fail on this host";
#else
    std::string input;
    std::vector<std::size_t> line_ends;  // the offset after each line
    for (std::int64_t value = 1000000000; input.size() < (std::size_t{6} << 20); value += 997) {
        input += std::to_string(value) + "\n";
        line_ends.push_back(input.size());
    }
    const std::string path = write_file("failing", input);
    const std::string next = write_file("after-failing", "0x4650\n");
    const std::string full = run_lines({"--jobs=1", path}, "").out;
    const auto lines_before = [&](std::size_t offset) {
        return static_cast<std::size_t>(
            std::upper_bound(line_ends.begin(), line_ends.end(), offset) - line_ends.begin());
    };
    for (const std::size_t failing : {std::size_t{100}, std::size_t{3} << 20, input.size() - 5}) {
        for (const char* jobs : {"--jobs=1", "--jobs=8"}) {
            const command::Result result =
                run_lines({jobs, path, next}, "",
                          {"LD_PRELOAD=" TICKDATE_FAILING_READS,
                           "TICKDATE_FAILING_OFFSET=" + std::to_string(failing),
                           "ASAN_OPTIONS=verify_asan_link_order=0"});
            const std::string call = std::string(jobs) + " " + std::to_string(failing);
            EXPECT_EQ(result.err, "tickdate-lines: " + path + ": Input/output error\n") << call;
            EXPECT_EQ(result.status, 2) << call;
            const std::string tail = "1/1/1970 0:00:00\n";
            ASSERT_GE(result.out.size(), tail.size()) << call;
            EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail) << call;
            // Whole lines of the file's results, from the first on, none of
            // them after the failed byte, and all of them before the block
            // that holds it.
            const std::string converted = result.out.substr(0, result.out.size() - tail.size());
            const auto count =
                static_cast<std::size_t>(std::count(converted.begin(), converted.end(), '\n'));
            EXPECT_TRUE(full.compare(0, converted.size(), converted) == 0) << call;
            EXPECT_LE(count, lines_before(failing)) << call;
            EXPECT_GE(count, lines_before(failing < 262144 ? 0 : failing - 262144)) << call;
        }
    }
    std::remove(path.c_str());
    std::remove(next.c_str());
#endif
}

// A file whose reading cannot seek on after the blocks its threads read
// themselves: those blocks are converted, the failure is reported and ends
// the file, and the next file is read.
TEST(Lines, AFailedSeekEndsItsFile) {
#ifndef TICKDATE_FAILING_READS
    GTEST_SKIP() << "seeks cannot be made to fail on this host";
#else
    std::string input;
    for (std::int64_t value = 1000000000; input.size() < (std::size_t{3} << 20); value += 997) {
        input += std::to_string(value) + "\n";
    }
    const std::string path = write_file("unseekable", input);
    const std::string next = write_file("after-unseekable", "0x4650\n");
    const std::string full = run_lines({"--jobs=1", path}, "").out;
    const command::Result result =
        run_lines({"--jobs=4", path, next}, "",
                  {"LD_PRELOAD=" TICKDATE_FAILING_READS, "TICKDATE_FAILING_SEEK=1",
                   "ASAN_OPTIONS=verify_asan_link_order=0"});
    EXPECT_EQ(result.err, "tickdate-lines: " + path + ": Input/output error\n");
    EXPECT_EQ(result.status, 2);
    const std::string tail = "1/1/1970 0:00:00\n";
    ASSERT_GE(result.out.size(), tail.size());
    EXPECT_EQ(result.out.substr(result.out.size() - tail.size()), tail);
    // Whole lines of the file's results, from the first on, short of its last.
    const std::string converted = result.out.substr(0, result.out.size() - tail.size());
    EXPECT_GT(converted.size(), 0u);
    EXPECT_LT(converted.size(), full.size());
    EXPECT_TRUE(full.compare(0, converted.size(), converted) == 0);
    EXPECT_EQ(converted.back(), '\n');
    std::remove(path.c_str());
    std::remove(next.c_str());
#endif
}

// Reads of a file that return fewer bytes than they ask for, as a read may:
// the threads read their ranges in several reads, each going on where the
// one before stopped, and the results are the bytes that whole reads give.
TEST(Lines, ShortReadsGiveTheSameBytes) {
#ifndef TICKDATE_FAILING_READS
    GTEST_SKIP() << "reads cannot be made short on this host";
#else
    const std::string path = write_file("short-reads", mixed_lines(300000));
    const command::Result whole = run_lines({"--jobs=1", path}, "");
    EXPECT_EQ(whole.status, 1);
    // A limit above the 8 KiB of a block's tail, which one read must give
    // for the block to be handed out as a range.
    for (const char* jobs : {"--jobs=1", "--jobs=8"}) {
        const command::Result pieces =
            run_lines({jobs, path}, "",
                      {"LD_PRELOAD=" TICKDATE_FAILING_READS, "TICKDATE_READ_LIMIT=10007",
                       "ASAN_OPTIONS=verify_asan_link_order=0"});
        EXPECT_TRUE(pieces.out == whole.out) << jobs;
        EXPECT_TRUE(pieces.err == whole.err) << jobs;
        EXPECT_EQ(pieces.status, whole.status) << jobs;
    }
    std::remove(path.c_str());
#endif
}

// The blocks converted after a thread's failed read are dropped whole: the
// next file, converted by the threads that held them, gives its own lines
// and messages alone.
TEST(Lines, AFailedReadLeavesNothingToTheNextFile) {
#ifndef TICKDATE_FAILING_READS
    GTEST_SKIP() << "reads cannot be made to fail on this host";
#else
    std::string input;
    std::size_t lines_before_failing = 0;
    const std::size_t failing = 300000;
    while (input.size() < (std::size_t{2} << 20)) {
        input += input.size() % 997 < 11 ? "x\n" : "1000000000\n";
        lines_before_failing += input.size() <= failing ? std::size_t{1} : std::size_t{0};
    }
    std::string next;
    std::string next_out;
    while (next.size() < 200000) {
        next += "1000000000\n";
        next_out += "9/8/2001 21:46:40\n";
    }
    const std::string path = write_file("failing-before-next", input);
    const std::string next_path = write_file("next-after-failing", next);
    const std::string full = run_lines({"--jobs=1", path}, "").out;
    const std::string failure = "tickdate-lines: " + path + ": Input/output error\n";
    // Which threads hold the dropped blocks depends on their timing: three
    // runs give each a chance.
    for (int run = 0; run < 3; ++run) {
        const command::Result result =
            run_lines({"--jobs=4", path, next_path}, "",
                      {"LD_PRELOAD=" TICKDATE_FAILING_READS,
                       "TICKDATE_FAILING_OFFSET=" + std::to_string(failing),
                       "ASAN_OPTIONS=verify_asan_link_order=0"});
        EXPECT_EQ(result.status, 2);
        // The failure comes last: no message of a line dropped with it.
        ASSERT_GE(result.err.size(), failure.size());
        EXPECT_EQ(result.err.substr(result.err.size() - failure.size()), failure);
        ASSERT_GE(result.out.size(), next_out.size());
        const std::string before = result.out.substr(0, result.out.size() - next_out.size());
        EXPECT_TRUE(result.out.substr(before.size()) == next_out);
        // Whole lines of the failing file's results, from its first on, none
        // of them after the failed byte.
        EXPECT_TRUE(before.empty() || before.back() == '\n');
        EXPECT_TRUE(full.compare(0, before.size(), before) == 0);
        EXPECT_LE(static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n')),
                  lines_before_failing);
    }
    std::remove(path.c_str());
    std::remove(next_path.c_str());
#endif
}

// A failed read that this thread makes, of a file whose reads are too short
// for its blocks to be handed out as ranges, is reported after the messages
// of the blocks before it, which the threads may still hold.
TEST(Lines, AFailedReadComesAfterTheMessagesBeforeIt) {
#ifndef TICKDATE_FAILING_READS
    GTEST_SKIP() << "reads cannot be made to fail on this host";
#else
    std::string input;
    while (input.size() < (std::size_t{4} << 20)) {
        input += input.size() % 997 < 11 ? "x\n" : "1000000000\n";
    }
    const std::string path = write_file("failing-after-bad-lines", input);
    const std::string all_messages = run_lines({"--jobs=1", path}, "").err;
    const std::size_t failing = std::size_t{3} << 20;
    const command::Result result =
        run_lines({"--jobs=8", path}, "",
                  {"LD_PRELOAD=" TICKDATE_FAILING_READS, "TICKDATE_READ_LIMIT=4096",
                   "TICKDATE_FAILING_OFFSET=" + std::to_string(failing),
                   "ASAN_OPTIONS=verify_asan_link_order=0"});
    EXPECT_EQ(result.status, 2);
    const std::string failure = "tickdate-lines: " + path + ": Input/output error\n";
    ASSERT_GT(result.err.size(), failure.size());
    const std::string messages = result.err.substr(0, result.err.size() - failure.size());
    EXPECT_EQ(result.err.substr(messages.size()), failure);
    // The messages of the lines before the failed read, in their order.
    EXPECT_GT(messages.size(), all_messages.size() / 2);
    EXPECT_TRUE(all_messages.compare(0, messages.size(), messages) == 0);
    std::remove(path.c_str());
#endif
}

// Lines that all convert, over several reads and blocks, with one thread
// and with eight: the status stays 0. Short values from a file, whose
// reads fill whole blocks of lines, give results more than twice as long that
// fill the blocks of results from groups of values, and then line by line;
// the CR of an empty line now and then belongs to it, not to the value
// before it.
TEST(Lines, ManyBlocksOfGoodLinesEndWithStatusZero) {
    std::string input;
    std::string expected;
    std::string short_input;
    std::string short_expected;
    for (int i = 0; i < 500000; ++i) {
        input += "1000000000\n";
        expected += "9/8/2001 21:46:40\n";
        short_input += i % 97 == 96 ? "\r\n" : "200000\n";
        short_expected += i % 97 == 96 ? "\n" : "1/3/1970 2:33:20\n";
    }
    const std::string path = write_file("good-short", short_input);
    for (const char* jobs : {"--jobs=1", "--jobs=8"}) {
        const command::Result result = run_lines({jobs}, input);
        EXPECT_TRUE(result.out == expected) << jobs;
        EXPECT_EQ(result.err, "") << jobs;
        EXPECT_EQ(result.status, 0) << jobs;
        const command::Result short_result = run_lines({jobs, path}, "");
        EXPECT_TRUE(short_result.out == short_expected) << jobs;
        EXPECT_EQ(short_result.err, "") << jobs;
        EXPECT_EQ(short_result.status, 0) << jobs;
    }
    std::remove(path.c_str());
}

// Lines that are nearly the plain values and dates read without splitting
// them into words: well-formed ones, and ones with a byte put in, taken out
// or changed, a field too long or a word too many.
std::vector<std::string> near_plain_lines(std::size_t count) {
    std::mt19937_64 random(21);
    const std::string inserted = " \t/:-+x0\r\v";
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t draw = random();
        std::string line;
        if (draw % 3 == 0) {
            // Now and then a value before the zone's first local time.
            line = std::to_string((draw >> 50) % 4 == 0 ? draw % 20000 : draw % 4294967296u);
        } else {
            line = std::to_string((draw >> 8) % 13) + "/" + std::to_string((draw >> 12) % 32) +
                   "/" + std::to_string((draw >> 17) % 2100);
            if (draw % 3 == 1) {
                line += " " + std::to_string((draw >> 28) % 25) + ":" +
                        std::to_string((draw >> 33) % 61);
                line += (draw >> 39) % 2 == 0 ? ":" + std::to_string((draw >> 40) % 61) : "";
            }
        }
        for (std::uint64_t edits = (draw >> 47) % 3, e = 0; e < edits; ++e) {
            const std::uint64_t edit = random();
            const std::size_t at = edit % (line.size() + 1);
            switch ((edit >> 32) % 4) {
                case 0:
                    line.insert(at, 1, inserted[(edit >> 40) % inserted.size()]);
                    break;
                case 1:
                    line.erase(std::min(at, line.size() - 1), 1);
                    break;
                case 2:
                    line.insert(at, "0000000000");
                    break;
                default:
                    line += " 1:2";
                    break;
            }
        }
        lines.push_back(line);
    }
    // A long run of values that all fail, enough to fill the messages'
    // blocks many times over.
    lines.insert(lines.end(), count / 4, "1");
    return lines;
}

// A line whose first byte is white space is read the general way; each
// line gives the same results without it as with it, and a message for the
// same lines with the same reasons.
TEST(Lines, PlainLinesGiveWhatTheirWordsGive) {
    const std::vector<std::string> lines = near_plain_lines(200000);
    std::string plain;
    std::string spaced;
    for (const std::string& line : lines) {
        plain += line + "\n";
        spaced += " " + line + "\n";
    }
    for (const char* option : {"--jobs=1", "--name", "--lenient"}) {
        const command::Result fast = run_lines({option}, plain);
        const command::Result general = run_lines({option}, spaced);
        EXPECT_TRUE(fast.out == general.out) << option;
        std::string unspaced;
        for (std::size_t at = 0; at < general.err.size();) {
            const std::size_t quote = general.err.find("convert \" ", at);
            if (quote == std::string::npos) {
                unspaced.append(general.err, at);
                break;
            }
            unspaced.append(general.err, at, quote + 9 - at);
            at = quote + 10;
        }
        EXPECT_TRUE(fast.err == unspaced) << option;
        EXPECT_EQ(fast.status, general.status) << option;
        EXPECT_GT(fast.err.size(), 1000u) << option;
    }
}

// Reads from `fd` until a line end has come, or fails after a minute.
std::string read_line(int fd) {
    std::string text;
    while (text.empty() || text.back() != '\n') {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, 60000) <= 0) {
            ADD_FAILURE() << "no line within a minute; so far " << testing::PrintToString(text);
            return text;
        }
        char byte = 0;
        if (read(fd, &byte, 1) != 1) {
            ADD_FAILURE() << "end of output; so far " << testing::PrintToString(text);
            return text;
        }
        text += byte;
    }
    return text;
}

TEST(Lines, ResultsStreamOutAsInputArrives) {
    int to_child[2];
    int from_child[2];
    ASSERT_EQ(pipe(to_child), 0);
    ASSERT_EQ(pipe(from_child), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        dup2(to_child[0], STDIN_FILENO);
        dup2(from_child[1], STDOUT_FILENO);
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, STDERR_FILENO);
        close(to_child[1]);
        close(from_child[0]);
        char* const argv[] = {const_cast<char*>("tickdate-lines"), nullptr};
        char* const envp[] = {nullptr};
        execve(lines_command.c_str(), argv, envp);
        _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    // Each result comes while the pipe stays open, a line cut in two by
    // the writes included.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"1000000000\n", "9/8/2001 21:46:40\n"},
        {"12/25/03 10:30:15\r\n", "1072366215\n"},
        {"0x46", ""},
        {"50\n", "1/1/1970 0:00:00\n"},
        {"0\n1000000000\n", "\n9/8/2001 21:46:40\n"},
    };
    for (const auto& step : steps) {
        ASSERT_EQ(write(to_child[1], step.first.data(), step.first.size()),
                  static_cast<ssize_t>(step.first.size()));
        std::string got;
        while (got.size() < step.second.size()) {
            got += read_line(from_child[0]);
            if (HasFailure()) {
                break;
            }
        }
        EXPECT_EQ(got, step.second);
    }
    close(to_child[1]);
    char rest = 0;
    EXPECT_EQ(read(from_child[0], &rest, 1), 0);
    close(from_child[0]);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
}

// Output that a run ended by a signal leaves: the first lines of the whole
// run's output, each of them whole.
testing::AssertionResult whole_lines(const std::string& out, const std::string& full) {
    if (!out.empty() && out.back() != '\n') {
        return testing::AssertionFailure()
               << "a cut last line after " << out.size()
               << " bytes: " << testing::PrintToString(out.substr(out.rfind('\n') + 1));
    }
    if (full.compare(0, out.size(), out) != 0) {
        return testing::AssertionFailure() << out.size() << " bytes unlike the whole run's";
    }
    return testing::AssertionSuccess();
}

// SIGINT, SIGTERM and SIGHUP end a run after the write in progress, by the
// same signal: into a pipe the writes of whole blocks are cut into pieces,
// and a signal comes while one waits for the reader; into a file, while the
// run converts, writes or waits for more input.
TEST(Lines, StopSignalsLeaveWholeLines) {
    std::string input;
    for (std::int64_t value = 1000000000; input.size() < (std::size_t{4} << 20); value += 997) {
        input += std::to_string(value) + "\n";
    }
    const std::string path = write_file("stopped", input);
    const std::string full = run_lines({"--jobs=1", path}, "").out;
    const std::string out_path = temporary_path("stopped-out");
    std::mt19937_64 random(23);
    constexpr int runs = 20;
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        for (int run = 0; run < runs; ++run) {
            const std::string call = std::to_string(signal_number) + " " + std::to_string(run);
            // Standard output a pipe, read a little before the signal and
            // all of it after.
            int from_child[2];
            ASSERT_EQ(pipe2(from_child, O_CLOEXEC), 0);
            const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            const pid_t piped =
                start_lines(in, from_child[1], run % 2 == 0 ? "--jobs=8" : "--jobs=1");
            close(in);
            close(from_child[1]);
            std::string out;
            const std::size_t before = 1 + random() % (std::size_t{1} << 20);
            char buffer[65536];
            bool signalled = false;
            while (true) {
                if (!signalled && out.size() >= before) {
                    kill(piped, signal_number);
                    signalled = true;
                }
                const ssize_t got = read(from_child[0], buffer, sizeof buffer);
                if (got <= 0) {
                    break;
                }
                out.append(buffer, static_cast<std::size_t>(got));
            }
            close(from_child[0]);
            int status = wait_status(piped);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
                << call << " status " << status;
            EXPECT_TRUE(whole_lines(out, full)) << call;
            // The signal came with at most a megabyte read of seven: the
            // run ended after the write in progress, not at its input's end.
            EXPECT_LT(out.size(), full.size()) << call;

            // Standard output a file and standard input a pipe that holds
            // a first part of the lines and stays open.
            int to_child[2];
            ASSERT_EQ(pipe2(to_child, O_CLOEXEC), 0);
            const int file = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            const pid_t filed =
                start_lines(to_child[0], file, run % 2 == 0 ? "--jobs=1" : "--jobs=8");
            close(to_child[0]);
            close(file);
            const std::size_t part =
                input.rfind('\n', 4096 + random() % (std::size_t{2} << 20)) + 1;
            for (std::size_t written = 0; written < part;) {
                const ssize_t put = write(to_child[1], input.data() + written, part - written);
                ASSERT_GT(put, 0) << call;
                written += static_cast<std::size_t>(put);
            }
            struct stat written {};
            for (int waited = 0; waited < 60000 && written.st_size == 0; ++waited) {
                usleep(100);
                stat(out_path.c_str(), &written);
            }
            kill(filed, signal_number);
            status = wait_status(filed);
            close(to_child[1]);
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
                << call << " status " << status;
            EXPECT_TRUE(whole_lines(file_bytes(out_path), full)) << call;
        }
    }
    std::remove(path.c_str());
    std::remove(out_path.c_str());
}

// A run that has waited for input longer than one slice of its wait ends on
// a stop signal at once, not when more input comes.
TEST(Lines, AStopSignalEndsALongWaitForInput) {
    int to_child[2];
    int from_child[2];
    ASSERT_EQ(pipe2(to_child, O_CLOEXEC), 0);
    ASSERT_EQ(pipe2(from_child, O_CLOEXEC), 0);
    const pid_t child = start_lines(to_child[0], from_child[1], "--jobs=1");
    close(to_child[0]);
    close(from_child[1]);
    ASSERT_EQ(write(to_child[1], "1000000000\n", 11), 11);
    char line[64];
    ASSERT_GT(read(from_child[0], line, sizeof line), 0);
    usleep(200000);  // two slices of the wait
    kill(child, SIGTERM);
    int status = -1;
    bool ended = false;
    for (int waited = 0; waited < 2000 && !ended; ++waited) {
        ended = waitpid(child, &status, WNOHANG) == child;
        usleep(ended ? 0 : 1000);
    }
    close(to_child[1]);
    close(from_child[0]);
    if (!ended) {
        status = wait_status(child);
    }
    EXPECT_TRUE(ended) << "still running 2 s after the signal";
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
}

// A stop signal that cuts short a write still waiting for the reader lets
// that write go on: the line converted before the signal is written.
TEST(Lines, AStopSignalLetsAWaitingWriteFinish) {
    const std::string path = write_file("one-value", "1000000000\n");
    int from_child[2];
    ASSERT_EQ(pipe2(from_child, O_CLOEXEC), 0);
    // The pipe is full before the run starts, so that its write waits with
    // nothing written.
    ASSERT_EQ(fcntl(from_child[1], F_SETFL, O_NONBLOCK), 0);
    const std::string filler(4096, 'x');
    std::size_t filled = 0;
    for (ssize_t put = 0; (put = write(from_child[1], filler.data(), filler.size())) > 0;) {
        filled += static_cast<std::size_t>(put);
    }
    ASSERT_EQ(fcntl(from_child[1], F_SETFL, 0), 0);
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const pid_t child = start_lines(in, from_child[1], "--jobs=1");
    close(in);
    close(from_child[1]);
    usleep(100000);
    kill(child, SIGTERM);
    usleep(20000);
    std::string out;
    char buffer[65536];
    for (ssize_t got = 0; (got = read(from_child[0], buffer, sizeof buffer)) > 0;) {
        out.append(buffer, static_cast<std::size_t>(got));
    }
    close(from_child[0]);
    const int status = wait_status(child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
    ASSERT_GE(out.size(), filled);
    const std::string written = out.substr(filled);
    EXPECT_TRUE(!written.empty() && written.back() == '\n') << written;
    std::remove(path.c_str());
}

// A run whose reader has stopped reading waits in its write; the first stop
// signal lets that write finish, a second one ends the run at once.
TEST(Lines, ASecondStopSignalEndsARunWhoseReaderStopped) {
    std::string input;
    for (std::int64_t value = 1000000000; input.size() < (std::size_t{1} << 20); value += 997) {
        input += std::to_string(value) + "\n";
    }
    const std::string path = write_file("unread", input);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        int from_child[2];
        ASSERT_EQ(pipe2(from_child, O_CLOEXEC), 0);
        const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        const pid_t child = start_lines(in, from_child[1], "--jobs=2");
        close(in);
        close(from_child[1]);
        // Output has come, so the signals are caught; the pipe then fills.
        pollfd output{from_child[0], POLLIN, 0};
        ASSERT_EQ(poll(&output, 1, 60000), 1);
        usleep(100000);
        kill(child, signal_number);
        usleep(100000);
        int status = 0;
        EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << signal_number;
        kill(child, signal_number);
        status = wait_status(child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
            << signal_number << " status " << status;
        close(from_child[0]);
    }
    std::remove(path.c_str());
}

// A stop signal that the run was started with ignored stays ignored, as
// nohup and shells' background jobs rely on: the run goes on to its end.
TEST(Lines, AStopSignalIgnoredAtStartStaysIgnored) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        int to_child[2];
        int from_child[2];
        ASSERT_EQ(pipe2(to_child, O_CLOEXEC), 0);
        ASSERT_EQ(pipe2(from_child, O_CLOEXEC), 0);
        const pid_t child = start_lines(to_child[0], from_child[1], "--jobs=2", signal_number);
        close(to_child[0]);
        close(from_child[1]);
        const std::string line = "1000000000\n";
        ASSERT_EQ(write(to_child[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        // Output has come, so the signals are set up by now.
        EXPECT_EQ(read_line(from_child[0]), "9/8/2001 21:46:40\n") << signal_number;
        kill(child, signal_number);
        usleep(100000);
        ASSERT_EQ(write(to_child[1], line.data(), line.size()), static_cast<ssize_t>(line.size()));
        EXPECT_EQ(read_line(from_child[0]), "9/8/2001 21:46:40\n") << signal_number;
        close(to_child[1]);
        const int status = wait_status(child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << signal_number << " status " << status;
        close(from_child[0]);
    }
}

// --- Agreement with tickdate -------------------------------------------------

// Zones of every kind: the built-in rule, southern daylight saving, east of
// UTC, none, malformed values, half-hour offsets, odd windows.
const std::vector<std::string> agreement_zones = {
    "",
    "TZ=AES-10ADT,10,-1,0,7200,3,-1,0,10800,3600",
    "TZ=CET-1CES,3,-1,0,7200,10,-1,0,10800,3600",
    "TZ=JST-9",
    "TZ=UTC",
    "TZ=CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600",
    "TZ=EST5.5EDT",
    "TZ=IST-5:30",
    "TZ=NST3:30NDT,4,1,0,60,10,-1,0,60,3600",
    "TZ=ABC25DEF,4,0,31,0,9,4,6,-7200,-3600",
    "TZ=X",
};

// One item: its tickdate arguments (one, or a date and its time).
struct Item {
    std::vector<std::string> arguments;
};

std::vector<Item> generate_items(std::size_t count, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::vector<Item> items;
    items.reserve(count);
    const char* const hex = "0123456789abcdef";
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint64_t draw = random();
        const std::uint64_t value = 90000 + (draw >> 12) % 2147300000;
        const std::string month = std::to_string((draw >> 8) % 14);
        const std::string day = std::to_string((draw >> 12) % 33);
        const std::uint64_t year_draw = (draw >> 20) % 80;
        const std::string year = (draw >> 27) % 2 == 0 ? std::to_string(year_draw + 1965)
                                                       : std::to_string((year_draw + 65) % 100);
        std::string date = month;
        date.append("/").append(day).append("/").append(year);
        const std::string clock =
            std::to_string((draw >> 34) % 26) + ":" + std::to_string((draw >> 40) % 62);
        switch (draw % 10) {
            case 0:
            case 1:
                items.push_back({{std::to_string(value)}});
                break;
            case 2: {
                std::string text;
                for (std::uint64_t v = value; v != 0; v /= 16) {
                    text.insert(text.begin(), hex[v % 16]);
                }
                items.push_back({{(draw >> 50) % 2 == 0 ? "0x" + text : text}});
                break;
            }
            case 3: {
                char octal[16];
                std::snprintf(octal, sizeof octal, "0%llo", static_cast<unsigned long long>(value));
                items.push_back({{octal}});
                break;
            }
            case 4:
                items.push_back({{date}});
                break;
            case 5:
                items.push_back({{date, clock}});
                break;
            case 6:
            case 7:
                items.push_back({{date, clock + ":" + std::to_string((draw >> 46) % 61)}});
                break;
            case 8: {
                // Values near the zone's edges and the range's end; below
                // and above the edges only now and then, where tickdate
                // stops.
                const std::uint64_t side = (draw >> 10) % 256;
                const std::uint64_t near = (draw >> 20) % 40000;
                const std::uint64_t edge = side == 0   ? near
                                           : side == 1 ? 2147483648u + near
                                           : side == 2 ? 2147483647u - near
                                                       : 2147483647u - 90000 - near;
                items.push_back({{std::to_string(edge)}});
                break;
            }
            default:
                // Rare malformed items; tickdate stops at each.
                if ((draw >> 8) % 256 == 0) {
                    const char* const malformed[] = {"99999999999", "-x", "ffffffff", "0"};
                    items.push_back({{malformed[(draw >> 16) % 4]}});
                } else {
                    items.push_back({{std::to_string(value) + "junk"}});
                }
                break;
        }
    }
    return items;
}

// The output lines of `text`.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

class Agreement : public testing::TestWithParam<std::size_t> {};

TEST_P(Agreement, ResultsEqualTickdatesOnTheSameItems) {
    const std::string& zone = agreement_zones[GetParam()];
    const std::vector<std::string> environment =
        zone.empty() ? std::vector<std::string>{} : std::vector<std::string>{zone};
    const std::vector<Item> items = generate_items(100000, 1000 + GetParam());

    // What tickdate gives, run on as many items as one argument list holds,
    // and again after each item it stops at.
    std::vector<std::string> expected(items.size());
    std::vector<bool> failing(items.size(), false);
    std::size_t next = 0;
    while (next < items.size()) {
        std::vector<std::string> arguments;
        std::size_t end = next;
        while (end < items.size() && arguments.size() + 2 <= 30000) {
            arguments.insert(arguments.end(), items[end].arguments.begin(),
                             items[end].arguments.end());
            ++end;
        }
        const command::Result result =
            command::run_program(TICKDATE_COMMAND, arguments, environment, Output::separate, "");
        const std::vector<std::string> lines = split_lines(result.out);
        ASSERT_LE(lines.size(), end - next);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            expected[next + i] = lines[i];
        }
        if (result.status == 0) {
            ASSERT_EQ(lines.size(), end - next);
            next = end;
        } else {
            ASSERT_EQ(result.status, 255);
            ASSERT_LT(lines.size(), end - next);
            failing[next + lines.size()] = true;
            next += lines.size() + 1;
        }
    }

    std::string input;
    for (const Item& item : items) {
        input += item.arguments[0];
        if (item.arguments.size() == 2) {
            input += " " + item.arguments[1];
        }
        input += "\n";
    }
    // The numbers of the lines that `err` reports, after the one warning
    // that a rule written for another program gives first.
    const auto reported_lines = [](const std::string& err) {
        std::set<std::size_t> reported;
        std::vector<std::string> messages = split_lines(err);
        if (!messages.empty() && messages.front().starts_with("tickdate-lines: warning: ")) {
            messages.erase(messages.begin());
        }
        for (const std::string& message : messages) {
            const std::size_t number_start = message.find(": -:");
            EXPECT_NE(number_start, std::string::npos) << message;
            if (number_start != std::string::npos) {
                reported.insert(std::stoul(message.substr(number_start + 4)) - 1);
            }
        }
        return reported;
    };
    std::set<std::size_t> failed;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (failing[i]) {
            failed.insert(i);
        }
    }
    EXPECT_GT(failed.size(), 0u);

    // --lenient: tickdate's result on every line, and a message for exactly
    // the items tickdate stops at.
    const command::Result lenient = run_lines({"--lenient"}, input, environment);
    const std::vector<std::string> lines = split_lines(lenient.out);
    ASSERT_EQ(lines.size(), items.size());
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < items.size() && mismatches < 10; ++i) {
        if (lines[i] != expected[i]) {
            ++mismatches;
            ADD_FAILURE() << "line " << i + 1 << " " << testing::PrintToString(items[i].arguments)
                          << ": " << lines[i] << " where tickdate gives " << expected[i];
        }
    }
    const std::set<std::size_t> reported = reported_lines(lenient.err);
    EXPECT_TRUE(reported == failed)
        << reported.size() << " reported, " << failed.size() << " stopped at";
    EXPECT_EQ(lenient.status, 1);

    // By default: tickdate's result on every line that converts, a message
    // for every other, and among them every item tickdate stops at.
    const command::Result strict = run_lines({}, input, environment);
    const std::vector<std::string> strict_lines = split_lines(strict.out);
    ASSERT_EQ(strict_lines.size(), items.size());
    const std::set<std::size_t> rejected = reported_lines(strict.err);
    mismatches = 0;
    std::size_t converted = 0;
    for (std::size_t i = 0; i < items.size() && mismatches < 10; ++i) {
        const bool good = !rejected.contains(i);
        converted += good ? 1 : 0;
        if ((good && strict_lines[i] != expected[i]) || (!good && !strict_lines[i].empty()) ||
            (failing[i] && good)) {
            ++mismatches;
            ADD_FAILURE() << "line " << i + 1 << " " << testing::PrintToString(items[i].arguments)
                          << ": " << strict_lines[i] << (good ? "" : " and reported")
                          << " where tickdate gives " << expected[i];
        }
    }
    // Most generated items read in full.
    EXPECT_GT(converted, items.size() / 2);
    EXPECT_EQ(strict.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Zones, Agreement, testing::Range<std::size_t>(0, 11));

}  // namespace
