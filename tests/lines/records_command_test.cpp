// tickdate-lines over records as a real process: CSV and TSV with their
// header, a field by name, the added field and NUL-terminated records, each
// bad record with its message and status, byte for byte.
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "run_command.h"

namespace {

const std::string lines_command = TICKDATE_EXECUTABLE;
const std::string try_help = "Try 'tickdate-lines --help' for more information.\n";

struct RecordCase {
    std::vector<std::string> arguments;
    std::string input;
    std::string out;
    std::string err;
    int status;
};

void expect_cases(const std::vector<RecordCase>& cases) {
    for (const RecordCase& c : cases) {
        const command::Result result = command::run_program(lines_command, c.arguments, {},
                                                            command::Output::separate, c.input);
        const std::string call =
            testing::PrintToString(c.arguments) + " " + testing::PrintToString(c.input);
        EXPECT_EQ(result.out, c.out) << call;
        EXPECT_EQ(result.err, c.err) << call;
        EXPECT_EQ(result.status, c.status) << call;
    }
}

std::string usage(const std::string& message) {
    return "tickdate-lines: " + message + "\n" + try_help;
}

std::string message(int number, const std::string& text) {
    return "tickdate-lines: -:" + std::to_string(number) + ": " + text + "\n";
}

TEST(Lines, RecordOptionsThatDoNotGoTogether) {
    expect_cases({
        {{"--csv", "--tsv", "-f", "1"},
         "",
         "",
         usage("--csv and --tsv cannot be given together"),
         2},
        {{"--csv", "-d", ";", "-f", "1"},
         "",
         "",
         usage("--csv and -d cannot be given together"),
         2},
        {{"--tsv", "-d", ";", "-f", "1"},
         "",
         "",
         usage("--tsv and -d cannot be given together"),
         2},
        {{"--csv"}, "", "", usage("--csv needs a field: give -f N or -f NAME"), 2},
        {{"--tsv", "--add"}, "", "", usage("--tsv needs a field: give -f N or -f NAME"), 2},
        {{"--add"}, "", "", usage("--add needs a field: give -f N or -f NAME"), 2},
        {{"-f", "stamp"},
         "",
         "",
         usage("a field name needs a header: give --header, --csv or --tsv"),
         2},
        {{"--csv", "--no-header", "-f", "stamp"},
         "",
         "",
         usage("a field name needs a header: give --header, --csv or --tsv"),
         2},
        {{"--add", "x", "-f", "1"}, "", "", "tickdate-lines: x: No such file or directory\n", 2},
        {{"-z", "-d", ","}, "", "", usage("a delimiter needs a field: give -f N with -d"), 2},
    });
}

// Fields pass through byte for byte, quotes and all; the converted one is
// read unquoted, and a record's messages name its first line.
TEST(Lines, CsvRecordsConvertTheirField) {
    const std::string header = "id,stamp,note\n";
    expect_cases({
        {{"--csv", "-f", "2", "--tz=UTC0"},
         header + "1,1000000000,\"a, \"\"b\"\"\"\r\n\"2\",\"1700000000\",\"x\ny\"\n3,,\n",
         header + "1,9/9/2001 1:46:40,\"a, \"\"b\"\"\"\n\"2\",11/14/2023 22:13:20,\"x\ny\"\n3,,\n",
         "",
         0},
        {{"--csv", "-f", "stamp"},
         header + "\"x\ny\",bad,1\n2\n3,\"1000000000\"x,q\n4,7/4/2003 12:00:00,\n",
         header + "\"x\ny\",,1\n2\n3,,q\n4,1057334400,\n",
         message(2, "cannot convert \"bad\": not a number") +
             message(4, "cannot convert \"2\": no field 2") +
             message(5, "bad record: text after the closing quote of field 2"),
         1},
        // Line ends inside quotes count among the lines, on every way of
        // reading a record.
        {{"--csv", "-f", "1", "--no-header", "--tz=UTC0"},
         "1000000000,\"a\nb\"\n\"1000000000\",\"c\r\nd\"\nx,1\n",
         "9/9/2001 1:46:40,\"a\nb\"\n9/9/2001 1:46:40,\"c\r\nd\"\n,1\n",
         message(5, "cannot convert \"x\": not a number"),
         1},
        // A quote still open at the end of the input: the field that holds
        // it, or the record after the field.
        {{"--csv", "--no-header", "-f", "1"},
         "1000000000,\"a\nb\n",
         "9/8/2001 21:46:40,\"a\nb\n\n",
         message(1, "bad record: a quoted field is still open at the end of the input"),
         1},
        {{"--csv", "--no-header", "-f", "2"},
         "x,\"1000000000\n",
         "x,\n",
         message(1, "bad record: a quoted field is still open at the end of the input"),
         1},
        // A header whose quote is still open holds all the rest: it passes
        // through as it is, and the run ends with status 1.
        {{"--csv", "-f", "1"},
         "when,\"open\n1000000000\n",
         "when,\"open\n1000000000\n\n",
         message(1, "bad record: a quoted field is still open at the end of the input"),
         1},
        // The header names the field, its first match, byte for byte.
        {{"--csv", "-f", "b c", "-j", "4"},
         "a,\"b c\",b c\n1,1000000000,2\n",
         "a,\"b c\",b c\n1,9/8/2001 21:46:40,2\n",
         "",
         0},
        {{"--csv", "-f", "B"},
         "a,b\n1,2\n",
         "",
         "tickdate-lines: -:1: the header has no field \"B\"\n" + try_help,
         2},
        // The usage error ends the run: the files after it are not opened.
        {{"--csv", "-f", "B", "-", testing::TempDir() + "tickdate_lines_no_such_file"},
         "a,b\n1,2\n",
         "",
         "tickdate-lines: -:1: the header has no field \"B\"\n" + try_help,
         2},
        {{"--csv", "-f", "1"}, "", "", "", 0},
        // A header that is the whole input, without a line end: one record
        // in, one out.
        {{"--header"}, "epoch", "epoch\n", "", 0},
        {{"--csv", "-f", "1"}, "a,b", "a,b\n", "", 0},
    });
}

// A header's bad record counts among the run's bad lines after those of
// the inputs before it.
TEST(Lines, ABadHeaderCountsAfterTheInputsBeforeIt) {
    const std::string path = testing::TempDir() + "open-header.csv";
    std::ofstream(path, std::ios::binary) << "when,\"open\n";
    expect_cases({{{"--csv", "-f", "1", "-", path},
                   "when\nbad\n",
                   "when\n\nwhen,\"open\n\n",
                   message(2, "cannot convert \"bad\": not a number") + "tickdate-lines: " + path +
                       ":1: bad record: a quoted field is still open at the end of the input\n",
                   1}});
    std::remove(path.c_str());
}

TEST(Lines, AddedFieldsAndTheirNames) {
    expect_cases({
        {{"--csv", "-f", "stamp", "--add"},
         "stamp,x\n1000000000,1\n",
         "stamp,stamp_local,x\n1000000000,9/8/2001 21:46:40,1\n",
         "",
         0},
        {{"--csv", "-f", "when", "--add"},
         "x,when\n1,7/4/2003 12:00:00\n2,x\n3\n",
         "x,when,when_value\n1,7/4/2003 12:00:00,1057334400\n2,x,\n3\n",
         message(3, "cannot convert \"x\": not a number") +
             message(4, "cannot convert \"3\": no field 2"),
         1},
        {{"--csv", "-f", "1", "--add=local, \"EST\"", "--name"},
         "t\n1000000000\n",
         "t,\"local, \"\"EST\"\"\"\n1000000000,9/8/2001 21:46:40 EDT\n",
         "",
         0},
        {{"--tsv", "-f", "2", "--add=local"},
         "a\tb\n\"1\t1000000000\t\"x\n",
         "a\tb\tlocal\n\"1\t1000000000\t9/8/2001 21:46:40\t\"x\n",
         "",
         0},
        // Lines with a header, and fields that --add keeps.
        {{"--header"}, "epoch\n1000000000\n", "epoch\n9/8/2001 21:46:40\n", "", 0},
        {{"--header", "-d", " ", "-f", "t", "--add=u"},
         "n t\n1 1000000000 x\n",
         "n t u\n1 1000000000 9/8/2001 21:46:40 x\n",
         "",
         0},
    });
}

// NUL ends records in and out; line ends are bytes of a record then.
TEST(Lines, ZeroTerminatedRecords) {
    using namespace std::string_literals;
    expect_cases({
        {{"-z"},
         "1000000000\0x\0\0007/4/2003\n12:00:00"s,
         "9/8/2001 21:46:40\0\0\0001057334400\0"s,
         "tickdate-lines: -:2: cannot convert \"x\": not a number\n",
         1},
        {{"-z", "--csv", "-f", "2"},
         "a,b\0\"x\0y\",1000000000\0"s,
         "a,b\0\"x\0y\",9/8/2001 21:46:40\0"s,
         "",
         0},
        {{"-z", "--header", "-f", "2", "-d", ","},
         "a,b\n\0001,1000000000\0"s,
         "a,b\n\0001,9/8/2001 21:46:40\0"s,
         "",
         0},
    });
}

// Values in a unit or with a fraction, local times in each format, and
// ISO 8601 times read as dates, an offset choosing the repeated hour's pass.
TEST(Lines, UnitsFormatsAndIsoTimes) {
    const std::string repeated = "2003-10-26T01:30:00";
    expect_cases({
        {{"--unit=ms", "--format=iso"},
         "1000000000123\n1067149800000\n1700000000000.5\n99999999999999\n1.5e3\n",
         "2001-09-08T21:46:40.123-04:00\n2003-10-26T01:30:00.000-05:00\n"
         "2023-11-14T17:13:20.0005-05:00\n\n\n",
         message(4, "cannot convert \"99999999999999\": more than 32 bits") +
             message(5, "cannot convert \"1.5e3\": text after the value"),
         1},
        // A stamp without a local time among stamps that have one, CR LF after one.
        {{"--unit=ms", "--format=iso"},
         "1000000000123\n1000\n1000000000124\r\n1000000000125\n",
         "2001-09-08T21:46:40.123-04:00\n\n2001-09-08T21:46:40.124-04:00\n"
         "2001-09-08T21:46:40.125-04:00\n",
         message(2, "cannot convert \"1000\": no local time"),
         1},
        {{"--format=iso-local", "--name"},
         "1000000000\n1700000000.25\n1.0000000001\n",
         "2001-09-08T21:46:40 EDT\n2023-11-14T17:13:20.25 EST\n\n",
         message(3, "cannot convert \"1.0000000001\": a fraction finer than a nanosecond"),
         1},
        {{"--unit=us"},
         "1000000000000001\n7/4/2003 12:00:00\n" + repeated + "-05:00\n",
         "9/8/2001 21:46:40.000001\n1057334400000000\n1067149800000000\n",
         "",
         0},
        {{},
         repeated + "\n" + repeated + "-04:00\n" + repeated + ".5-05:00\n2003-10-26 01:30:00Z\n" +
             repeated + "-06:00\n2003-02-29T00:00:00\n2003-10-26T01:30\n" + repeated + " x\n",
         "1067146200\n1067146200\n1067149800.5\n\n\n\n\n\n",
         message(4,
                 "cannot convert \"2003-10-26 01:30:00Z\": offset +00:00 is not in force at that "
                 "reading") +
             message(5, "cannot convert \"" + repeated +
                            "-06:00\": offset -06:00 is not in force at that reading") +
             message(6, "cannot convert \"2003-02-29T00:00:00\": day out of range") +
             message(7,
                     "cannot convert \"2003-10-26T01:30\": a part of the date or time is "
                     "missing") +
             message(8, "cannot convert \"" + repeated + " x\": text after the value"),
         1},
        // In a field of CSV, and as tickdate reads it with --lenient.
        {{"--csv", "-f", "t", "--add", "--format=iso"},
         "t\n1000000000\n",
         "t,t_local\n1000000000,2001-09-08T21:46:40-04:00\n",
         "",
         0},
        {{"--csv", "-f", "t", "--add"},
         "t\n2001-09-08T21:46:40-04:00\n",
         "t,t_value\n2001-09-08T21:46:40-04:00,1000000000\n",
         "",
         0},
        {{"--lenient"}, "1000000000.5\n", "9/8/2001 21:46:40\n", "", 0},
        {{"--format=x"}, "", "", usage("invalid format: 'x' (give tickdate, iso or iso-local)"), 2},
        {{"--unit", "m"}, "", "", usage("invalid unit: 'm' (give s, ms, us or ns)"), 2},
    });
}

// Whether `actual` is `expected`, printed only when it is short.
void expect_bytes(const std::string& actual, const std::string& expected, const std::string& call) {
    if (expected.size() < 1000 && actual.size() < 1000) {
        EXPECT_EQ(actual, expected) << call;
    } else {
        EXPECT_TRUE(actual == expected)
            << call << " begins " << testing::PrintToString(actual.substr(0, 100));
    }
}

// A file of this process's own, so that runs side by side never share one.
std::string temporary_path(const std::string& name) {
    return testing::TempDir() + "tickdate_records_" + std::to_string(getpid()) + "_" + name;
}

// `cases` with each input written to the file `path`, which follows the
// arguments: a file's reads fill whole buffers of 256 KiB, so where its
// records end in them does not hang on how a pipe hands them over.
void expect_file_cases(const std::string& path, const std::vector<RecordCase>& cases) {
    for (const RecordCase& c : cases) {
        std::ofstream(path, std::ios::binary) << c.input;
        std::vector<std::string> arguments = c.arguments;
        arguments.push_back(path);
        const command::Result result =
            command::run_program(lines_command, arguments, {}, command::Output::separate, "");
        const std::string call = testing::PrintToString(c.arguments);
        expect_bytes(result.out, c.out, call);
        expect_bytes(result.err, c.err, call);
        EXPECT_EQ(result.status, c.status) << call;
    }
    std::remove(path.c_str());
}

// The added field's default name comes from the whole record after the
// header: none after it, an empty name, and a first record that ends only
// past the first read of a file still see whether it holds a date.
TEST(Lines, TheAddedNameSeesTheWholeFirstRecord) {
    expect_cases({
        {{"--csv", "-f", "t", "--add"}, "t\n", "t,t_local\n", "", 0},
        {{"--csv", "-f", "2", "--add"}, "a,\n", "a,,_local\n", "", 0},
        {{"--csv", "-f", "2", "--add"},
         "a,\n\n",
         "a,,_local\n\n",
         message(2, "cannot convert \"\": no field 2"),
         1},
    });
    // The record after the header ends 3 bytes past the first read.
    const std::string rest(262124, 'y');
    expect_file_cases(temporary_path("long-first-record.csv"),
                      {{{"--csv", "-f", "t", "--add"},
                        "t,x\n7/4/2003 12:00:00," + rest + "\n",
                        "t,t_value,x\n7/4/2003 12:00:00,1057334400," + rest + "\n",
                        "",
                        0}});
}

// The default name says whether the first record's field reads as a date
// by its shape, digits then "/", or four digits then "-", after blanks,
// whether or not it then converts.
TEST(Lines, TheAddedNameTellsADateByItsShape) {
    const auto named = [](const std::string& field, const std::string& name,
                          const std::string& result, const std::string& reason) {
        return RecordCase{
            {"--csv", "-f", "t", "--add"},
            "t\n" + field + "\n",
            "t," + name + "\n" + field + "," + result + "\n",
            reason.empty() ? "" : message(2, "cannot convert \"" + field + "\": " + reason),
            reason.empty() ? 0 : 1};
    };
    expect_cases({
        named(" 7/4/2003", "t_value", "1057291200", ""),
        named("07/", "t_value", "", "text after the value"),
        named("/4/2003", "t_local", "", R"(a word begins with "-" or "/")"),
        named("12-25-2003", "t_local", "", "text after the value"),
        named("20031-07-04", "t_local", "", "text after the value"),
        named("  2003-07-04", "t_value", "", "a part of the date or time is missing"),
    });
    // A delimiter after the digits is no part of the value.
    expect_cases({{{"--header", "-d", "/", "-f", "1", "--add"},
                   "t\n86400/x\n",
                   "t/t_local\n86400/1/1/1970 19:00:00/x\n",
                   "",
                   0}});
}

// Each field by its number, in records of every width, read in groups:
// every field holds another value, so a field read for another shows. With
// quotes, every other field is quoted, and a first record of two lines
// moves the numbers of the messages after it.
TEST(Lines, EachFieldOfRecordsOfEveryWidth) {
    const std::vector<std::vector<std::string>> records = {
        {"86400", "172800", "259200", "345600"},
        {"86400", "172800"},
        {"86400", "", "259200"},
        {"", "172800", "259200", "345600", "432000"},
        {"1000000000", "345600", "172800", "86400"},
    };
    const auto date = [](const std::string& value) {
        return value.empty() ? std::string()
               : value == "1000000000"
                   ? std::string("9/8/2001 21:46:40")
                   : "1/" + std::to_string(std::stoi(value) / 86400) + "/1970 19:00:00";
    };
    for (const bool quotes : {false, true}) {
        std::vector<std::vector<std::string>> rows = records;
        if (quotes) {
            rows.insert(rows.begin(), {"86400", "172800", "259200", "345600", "x\ny"});
        }
        for (const bool add : {false, true}) {
            for (std::size_t field = 1; field <= 4; ++field) {
                std::string input;
                std::string out;
                std::string err;
                int line = 1;
                for (std::size_t r = 0; r < rows.size(); ++r) {
                    std::string record;
                    std::string result;
                    for (std::size_t k = 0; k < rows[r].size(); ++k) {
                        const std::string& value = rows[r][k];
                        const bool quoted =
                            quotes && ((r + k) % 2 == 0 || value.find('\n') != std::string::npos);
                        const std::string text = quoted ? "\"" + value + "\"" : value;
                        const std::string separator = k == 0 ? "" : ",";
                        record += separator + text;
                        result += separator;
                        result += k + 1 != field ? text
                                  : add          ? text + "," + date(value)
                                                 : date(value);
                    }
                    input += record + "\n";
                    out += (rows[r].size() < field ? record : result) + "\n";
                    if (rows[r].size() < field) {
                        std::string shown;
                        for (const char c : record) {
                            shown += c == '"' ? std::string("\\\"") : std::string(1, c);
                        }
                        err += message(line, "cannot convert \"" + shown + "\": no field " +
                                                 std::to_string(field));
                    }
                    line += r == 0 && quotes ? 2 : 1;
                }
                std::vector<std::string> arguments = {"--csv", "--no-header", "-f",
                                                      std::to_string(field)};
                if (add) {
                    arguments.emplace_back("--add=x");
                }
                expect_cases({{arguments, input, out, err, err.empty() ? 0 : 1}});
            }
        }
    }
    // Any byte can be the delimiter, a digit too: the field ends at the first.
    expect_cases({{{"--header", "-d", "0", "-f", "1", "--add=u"},
                   "t\n86400\n",
                   "t0u\n864000\n",
                   message(2, "cannot convert \"864\": no local time"),
                   1}});
}

// A record is read to its own end, never into what a buffer still holds
// after it from the records before, and one without the field is passed
// through whatever the record before left: here the last record, without
// a line end, ends where "1," stood, and the record after "0123" has no
// field 3 where the one before had "0123".
TEST(Lines, ARecordEndsWhereItEnds) {
    const std::string path = temporary_path("record-ends.csv");
    const std::string at = "tickdate-lines: " + path + ":";
    expect_file_cases(path, {
                                {{"--csv", "--no-header", "-f", "2"},
                                 "abcdefg1,x\n1,86400",
                                 "abcdefg1,\n1,1/1/1970 19:00:00\n",
                                 at + "1: cannot convert \"x\": not a number\n",
                                 1},
                                {{"--csv", "--no-header", "-f", "3"},
                                 "x,x,0123\n1,172800\n",
                                 "x,x,\n1,172800\n",
                                 at + "1: cannot convert \"0123\": no local time\n" + at +
                                     "2: cannot convert \"1,172800\": no field 3\n",
                                 1},
                            });
}

// The last record of a file, begun in its first read of 256 KiB and ended
// in its second, without a line end, is read to its end, not into the
// "1234" that the first read left after it.
TEST(Lines, ALastRecordAcrossTwoReads) {
    std::string input = "abcdefg1234\n";
    std::string out = "abcdefg1234\n";
    for (int i = 0; i < 32758; ++i) {
        input += "1,86400\n";
        out += "1,1/1/1970 19:00:00\n";
    }
    for (int i = 0; i < 7; ++i) {
        input += "1,864000\n";
        out += "1,1/10/1970 19:00:00\n";
    }
    input += "1,86400";
    out += "1,1/1/1970 19:00:00\n";
    ASSERT_EQ(input.size(), (std::size_t{1} << 18) + 2);
    const std::string path = temporary_path("two-reads.csv");
    expect_file_cases(
        path, {{{"--jobs=1", "--csv", "--no-header", "-f", "2"},
                input,
                out,
                "tickdate-lines: " + path + ":1: cannot convert \"abcdefg1234\": no field 2\n",
                1}});
}

// A record longer than a line may be that a buffer holds whole: its empty
// result ends with the records' terminator, and a quote that the input
// ends inside is reported too.
TEST(Lines, LongRecordsInABuffer) {
    using namespace std::string_literals;
    const std::string path = temporary_path("long-records.csv");
    const std::string at = "tickdate-lines: " + path + ":1: ";
    const std::string too_long = "\": longer than 262144 bytes\n";
    const std::string record = "1000000000," + std::string(300000 - 11, 'x');
    expect_file_cases(
        path, {
                  {{"-z", "--csv", "--no-header", "-f", "1"},
                   record + "\0001000000000\0"s,
                   "\0009/8/2001 21:46:40\0"s,
                   at + "cannot convert \"" + record.substr(0, 80) + "..." + too_long,
                   1},
                  // 262145 bytes, the last ones of the input.
                  {{"--csv", "--no-header", "-f", "1"},
                   "\"" + std::string(262144, 'x'),
                   "\n",
                   at + R"(cannot convert "\")" + std::string(79, 'x') + "..." + too_long + at +
                       "bad record: a quoted field is still open at the end of the input\n",
                   1},
              });
}

// Records whose results are three and four times as long as they are
// outgrow the blocks meant for them, read in groups (the default format) or
// one at a time (ISO 8601), among bad records and a quoted field, on one
// thread or more.
TEST(Lines, RecordResultsLongerThanTheirBlocks) {
    const std::string path = temporary_path("short-records.csv");
    for (const bool iso : {false, true}) {
        std::string input = "t\n";
        std::string out = "t,t_local\n";
        std::string err;
        const std::string result = iso ? "1970-01-01T19:00:00-05:00" : "1/1/1970 19:00:00";
        for (int i = 0; i < 120000; ++i) {
            const std::string field = i == 60000 ? "\"86400\"" : "86400";
            const bool bad = i % 1000 == 999;
            input += (bad ? "x" : field) + "\n";
            out += bad ? "x," : field + ",";
            out += bad ? "" : result;
            out += "\n";
            if (bad) {
                err += "tickdate-lines: " + path + ":" + std::to_string(i + 2) +
                       ": cannot convert \"x\": not a number\n";
            }
        }
        for (const char* jobs : {"--jobs=1", "--jobs=4"}) {
            expect_file_cases(
                path,
                {{{jobs, "--csv", "-f", "t", "--add", iso ? "--format=iso" : "--format=tickdate"},
                  input,
                  out,
                  err,
                  1}});
        }
    }
}

// A field's value converts alone, as a line of its own: a tab in it, the
// delimiter of lines, splits nothing. A zone name that holds what CSV
// must quote comes quoted.
TEST(Lines, AFieldsValueConvertsAlone) {
    using namespace std::string_literals;
    const std::string words = R"(cannot convert "86400\tx": more words than one item)";
    expect_cases({
        {{"-z"}, "86400\tx\0"s, "\0"s, message(1, words), 1},
        {{"--csv", "-f", "1"}, "t\n\"86400\tx\"\n", "t\n\n", message(2, words), 1},
        // A doubled quote is one quote of the value.
        {{"--csv", "-f", "1"},
         "t\n\"10\"\"00\",x\n",
         "t\n,x\n",
         message(2, R"(cannot convert "10\"00": text after the value)"),
         1},
        // The CR that ends the input is no part of its last record, on
        // every route, quoted or not.
        {{"--csv", "-f", "1"}, "t\n86400,x\r", "t\n1/1/1970 19:00:00,x\n", "", 0},
        {{"--csv", "-f", "1", "--format=iso"},
         "t\n86400,x\r",
         "t\n1970-01-01T19:00:00-05:00,x\n",
         "",
         0},
        {{"--csv", "-f", "1", "--name"}, "t\n86400,x\r", "t\n1/1/1970 19:00:00 EST,x\n", "", 0},
        {{"--csv", "-f", "2"}, "t\n86400,\"86400\"\r", "t\n86400,1/1/1970 19:00:00\n", "", 0},
        {{"--csv", "-f", "1", "--name", "--tz=A,B5"},
         "t,n\n1000000000,1\n",
         "t,n\n\"9/8/2001 20:46:40 A,B\",1\n",
         "",
         0},
        {{"--csv", "-f", "1", "--add", "--name", "--tz=A\"B5"},
         "t\n1000000000\n",
         "t,t_local\n1000000000,\"9/8/2001 20:46:40 A\"\"B\"\n",
         "",
         0},
    });
}

// A name is looked for in a header of any shape: an empty first line
// has no field of that name.
TEST(Lines, ANameInAnEmptyHeader) {
    expect_cases({{{"--csv", "-f", "B"},
                   "\n1\n",
                   "",
                   "tickdate-lines: -:1: the header has no field \"B\"\n" + try_help,
                   2}});
}

// A group of records that each give a message, after enough messages to
// all but fill their block.
TEST(Lines, ManyRecordsWithMessages) {
    std::string input;
    std::string out;
    std::string err;
    for (int i = 1; i <= 3000; ++i) {
        input += "1\n";
        out += "\n";
        err += message(i, "cannot convert \"1\": no local time");
    }
    expect_cases({{{"--csv", "--no-header", "-f", "1"}, input, out, err, 1}});
}

// A field that is no plain stamp takes the full reading, under a rule
// where a value of 0 has a local time: words, an empty field, a leading 0
// in seconds (octal), a fraction that --lenient passes over.
TEST(Lines, AFieldThatIsNoPlainStampIsReadInFull) {
    expect_cases({
        {{"--csv", "-f", "1", "--unit=ms", "--tz=UTC0"},
         "t\nx\n\n",
         "t\n\n\n",
         message(2, R"(cannot convert "x": not a number)"),
         1},
        {{"--csv", "-f", "1", "--unit=ms", "--tz=UTC0"},
         "t\n17000000001234567\n1.0000001\n",
         "t\n\n\n",
         message(2, R"(cannot convert "17000000001234567": more than 32 bits)") +
             message(3, R"(cannot convert "1.0000001": a fraction finer than a nanosecond)"),
         1},
        {{"--csv", "-f", "1", "--format=iso", "--tz=UTC0"},
         "t\n0777\n",
         "t\n1970-01-01T00:08:31+00:00\n",
         "",
         0},
        {{"--csv", "-f", "1", "--format=iso", "--lenient", "--tz=UTC0"},
         "t\n1000000000.5\n",
         "t\n2001-09-09T01:46:40+00:00\n",
         "",
         0},
    });
}

// Each record of a group is read from its own field's start, whatever the
// records of the group before it held there: wide first fields, then
// narrow ones whose field 2 starts earlier.
TEST(Lines, EachRecordOfAGroupFromItsOwnFieldsStart) {
    std::string input = "a,t\n";
    std::string out = input;
    for (const char* first : {"xxx", "x"}) {
        for (int i = 0; i < 64; ++i) {
            input += std::string(first) + ",1999999999\n";
            out += std::string(first) + ",5/17/2033 23:33:19\n";
        }
    }
    expect_cases({{{"--csv", "-f", "t"}, input, out, "", 0}});
}

// A quoted field still open at the input's end, too long to keep, is
// reported at the line its record starts on, whatever it holds after.
TEST(Lines, AnOpenRecordTooLongToKeepIsReportedAtItsFirstLine) {
    std::string input = "t\n1\n\"";
    for (int i = 0; i < 30000; ++i) {
        input += "abcdefghij\n";
    }
    const command::Result result = command::run_program(
        lines_command, {"--csv", "-f", "1", "--tz=UTC0"}, {}, command::Output::separate, input);
    EXPECT_EQ(result.out, "t\n1/1/1970 0:00:01\n\n");
    const std::string last =
        message(3, "bad record: a quoted field is still open at the end of the input");
    ASSERT_GE(result.err.size(), last.size());
    EXPECT_EQ(result.err.substr(result.err.size() - last.size()), last);
    EXPECT_EQ(result.status, 1);
    // Without a quote, such a last record is only too long.
    const std::string unquoted = "t\n1\n" + std::string(300000, 'a');
    const command::Result plain = command::run_program(
        lines_command, {"--csv", "-f", "1", "--tz=UTC0"}, {}, command::Output::separate, unquoted);
    EXPECT_EQ(plain.out, "t\n1/1/1970 0:00:01\n\n");
    EXPECT_EQ(std::count(plain.err.begin(), plain.err.end(), '\n'), 1);
    EXPECT_NE(plain.err.find("-:3: cannot convert \""), std::string::npos);
    EXPECT_EQ(plain.status, 1);
}

// A record of a group whose value has no local time is reported and makes
// the status 1, as one converted alone does.
TEST(Lines, AGroupedRecordWithoutLocalTimeFailsTheRun) {
    expect_cases({{{"--csv", "-f", "1", "--tz=EST5EDT"},
                   "t\n1\n1000000000\n",
                   "t\n\n9/8/2001 21:46:40\n",
                   message(2, R"(cannot convert "1": no local time)"),
                   1},
                  {{"--csv", "-f", "1", "--tz=EST5EDT"},
                   "t\n1\nx\n",
                   "t\n\n\n",
                   message(2, R"(cannot convert "1": no local time)") +
                       message(3, R"(cannot convert "x": not a number)"),
                   1}});
}

}  // namespace
