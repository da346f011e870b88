#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "run_command.h"

namespace {

using command::diagnostic;
using command::Output;
using command::run;
using command::usage_line;
using command::write_failure;

const std::string full_usage = command::golden_text("tickdate-usage");
struct RunCase {
    std::vector<std::string> arguments;
    std::string out;
    std::string err;
    int status;
};

void expect_runs(const std::vector<std::string>& environment, const std::vector<RunCase>& cases) {
    for (const RunCase& c : cases) {
        const command::Result result = run(c.arguments, environment);
        const std::string call = testing::PrintToString(c.arguments);
        EXPECT_EQ(result.out, c.out) << call;
        EXPECT_EQ(result.err, c.err) << call;
        EXPECT_EQ(result.status, c.status) << call;
    }
}

TEST(Command, BuiltInRule) {
    expect_runs(
        {"HOME=/", "LANG=de_DE.UTF-8"},
        {
            {{}, "", full_usage, 255},
            {{"-H"}, "", full_usage, 255},
            {{"-help"}, "", full_usage, 255},
            {{"/?"}, "", full_usage, 255},
            {{"/x"}, "", diagnostic("Switch /x unknown"), 255},
            {{"-"}, "", diagnostic("Switch - unknown"), 255},
            {{"-5"}, "", diagnostic("Switch -5 unknown"), 255},
            {{"12/25/03"}, "1072328400\n", "", 0},
            {{"12/25/03", "10:30:15"}, "1072366215\n", "", 0},
            {{"12/25/03", "10:30"}, "1072366200\n", "", 0},
            {{"9/8/2001", "21:46:40"}, "1000000000\n", "", 0},
            {{"12/25/03", "1000000000"}, "1072328400\n9/8/2001 21:46:40\n", "", 0},
            {{"10/26/03", "1:30:00"}, "1067146200\n", "", 0},
            {{"12/25/03", "-1:30"}, "1072326600\n", "", 0},
            {{"0/1/03", "1/1/03"}, "1041397200\n1041397200\n", "", 0},
            {{"1/1/70"}, "-1\n", "", 0},
            {{"1/1/1970"}, "18000\n", "", 0},
            {{"1/1/80"}, "315550800\n", "", 0},
            {{"1/1/100"}, "946702800\n", "", 0},
            {{"1000000000"}, "9/8/2001 21:46:40\n", "", 0},
            {{"3B9ACA00"}, "9/8/2001 21:46:40\n", "", 0},
            {{"abcd", "ABCD", "0xabcd"},
             "1/1/1970 7:13:01\n1/1/1970 7:13:01\n1/1/1970 7:13:01\n",
             "",
             0},
            {{"0x4650"}, "1/1/1970 0:00:00\n", "", 0},
            {{"4650"}, "", diagnostic("Can not convert 4650 (4650)"), 255},
            {{"20000/6"}, "1/1/1970 0:33:20\n", "", 0},
            {{"1/2/"}, "", diagnostic("Can not convert 1/2/ (1)"), 255},
            {{"1e9"}, "", diagnostic("Can not convert 1e9 (489)"), 255},
            {{"99999999999"}, "", diagnostic("Can not convert 99999999999 (errno=2)"), 255},
            {{"ffffffff"}, "", diagnostic("Can not convert ffffffff (-1)"), 255},
            {{"0"}, "", diagnostic("Can not convert 0 (0)"), 255},
            {{""}, "", diagnostic("Can not convert  (0)"), 255},
            {{"1/1/99999999999", "1000000000"}, "915166800\n9/8/2001 21:46:40\n", "", 0},
            {{"1000000000", "-x", "12/25/03"},
             "9/8/2001 21:46:40\n",
             diagnostic("Switch -x unknown"),
             255},
            {{"1000000000", "-h"}, "9/8/2001 21:46:40\n", full_usage, 255},
            // The value range ends in 2038; the top of it reads as negative.
            {{"2147501647"}, "1/19/2038 3:14:07\n", "", 0},
            {{"2147501648"}, "", diagnostic("Can not convert 2147501648 (-2147465648)"), 255},
            // A time argument is recognised by its ":" alone.
            {{"12/25/03", "/1:00"}, "1072328400\n", "", 0},
            // A four-digit year from 1900 on counts from 1900.
            {{"1000/1/1900"}, "418021200\n", "", 0},
            // A result of 0 has no sign.
            {{"1/1/1970", "-5:00"}, "0\n", "", 0},
            // A text with a letter a-f is hexadecimal even after a leading "0".
            {{"0abcdef"}, "5/11/1970 3:36:15\n", "", 0},
            // A result line is written even when the text has a "%".
            {{"%s%n"}, "", diagnostic("Can not convert %s%n (0)"), 255},
        });
}

TEST(Command, ZoneRulesFromTheEnvironment) {
    expect_runs(
        {"TZ=EST5"},
        {{{"1057338000", "7/4/2003", "12:00:00"}, "7/4/2003 12:00:00\n1057338000\n", "", 0}});
    // Found in any letter case; with the flag 0 the repeated hour is standard time.
    expect_runs(
        {"tz=CET-1"},
        {{{"4294963696", "12/31/2037", "23:59:59"}, "1/1/1970 0:00:00\n2145913199\n", "", 0}});
    expect_runs({"TZ=AES-10ADT,10,-1,0,7200,3,-1,0,10800,3600"},
                {{{"1072877400", "3/28/2004", "2:30:00", "3/28/2004", "3:00:00"},
                  "1/1/2004 0:30:00\n1080401400\n1080406800\n",
                  "",
                  0}});
    // Malformed values: too short keeps the built-in rule, three bytes mean UTC.
    expect_runs(
        {"TZ=X"},
        {{{"1000000000", "10/26/03", "1:30:00"}, "9/8/2001 21:46:40\n1067146200\n", "", 0}});
    expect_runs({"TZ=UTC"}, {{{"1000000000"}, "9/9/2001 1:46:40\n", "", 0}});
    // An offset of more than a day west converts as the built-in five hours.
    expect_runs({"TZ=ABC25"}, {{{"1000000000", "1/1/1970"}, "9/8/2001 20:46:40\n18000\n", "", 0}});
    expect_runs({"TZ=", "TZ=UTC"}, {{{"1000000000"}, "9/8/2001 21:46:40\n", "", 0}});
    expect_runs({"TZ=EST5EDT,4,1,0,3600,10,-1,0,7200,90000"},
                {{{"1000000000"}, "9/8/2001 21:46:40\n", "", 0}});
}

TEST(Command, ClockFieldsATimeLeavesOutAreZero) {
    expect_runs(
        {}, {{{"1/1/2003", "5:6:7", "12/25/03", "10:", "1/1/2003", "5:6:7", "12/25/03", "ab:cd"},
              "1041415567\n1072364400\n1041415567\n1072328400\n",
              "",
              0}});
}

TEST(Command, DiagnosticComesBeforeBufferedResultsInOnePipe) {
    // Results wait in a buffer of 4096 bytes: a diagnostic comes before the
    // results that have not filled it, and after every whole 4096 bytes
    // that have, the second and later blocks included.
    for (const std::size_t count : {std::size_t{2}, std::size_t{300}, std::size_t{700}}) {
        std::vector<std::string> arguments(count, "1000000000");
        std::string results;
        for (std::size_t i = 0; i < count; ++i) {
            results += "9/8/2001 21:46:40\n";
        }
        arguments.emplace_back("-x");
        const std::size_t written = results.size() / 4096 * 4096;
        const command::Result result = run(arguments, {}, Output::merged);
        EXPECT_TRUE(result.out == results.substr(0, written) + diagnostic("Switch -x unknown") +
                                      results.substr(written))
            << count << " results";
        EXPECT_EQ(result.status, 255);
    }
}

TEST(Command, TerminalGetsEachResultLineAtOnce) {
    // The terminal turns each line end into CR LF.
    const command::Result result = run({"1000000000", "-x"}, {}, Output::terminal);
    if (IsSkipped()) {
        return;
    }
    EXPECT_EQ(
        result.out,
        "9/8/2001 21:46:40\r\n\r\nSwitch -x unknown\r\n\r\nUsage: tickdate [-h] [DateTime...]\r\n");
    EXPECT_EQ(result.status, 255);
}

TEST(Command, ConvertsEveryOneOfManyArguments) {
    const std::vector<std::string> cycle = {"1000000000", "12/25/03", "10:30:15", "0x4650",
                                            "1/1/1970"};
    const std::string cycle_out = "9/8/2001 21:46:40\n1072366215\n1/1/1970 0:00:00\n18000\n";
    std::vector<std::string> arguments;
    std::string expected;
    while (arguments.size() < 200000) {
        arguments.insert(arguments.end(), cycle.begin(), cycle.end());
        expected += cycle_out;
    }
    arguments.emplace_back("2147483647");
    expected += "1/18/2038 22:14:07\n";
    const command::Result result = run(arguments);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(result.out == expected)
        << "output of " << result.out.size() << " bytes, expected " << expected.size();
}

// A run of many arguments converts through the zone's tables, a run of few
// without them: the same arguments give the same bytes either way, under
// zones of every kind, around their clock changes too.
TEST(Command, ManyArgumentsConvertAsFewDo) {
    std::mt19937_64 random(30);
    std::vector<std::string> arguments;
    std::vector<std::size_t> item_starts;  // a date and its time are one item
    while (arguments.size() < 12000) {
        const std::uint64_t draw = random();
        const std::uint64_t value = 90000 + (draw >> 8) % 2147300000;
        item_starts.push_back(arguments.size());
        switch (draw % 4) {
            case 0:
                arguments.push_back(std::to_string(value));
                break;
            case 1:
                // The hours around the changes of most windows.
                arguments.push_back(std::to_string(value - value % 3600 + (draw >> 40) % 7200));
                break;
            default:
                arguments.push_back(std::to_string(1 + (draw >> 8) % 12) + "/" +
                                    std::to_string(1 + (draw >> 12) % 31) + "/" +
                                    std::to_string(1970 + (draw >> 20) % 68));
                arguments.push_back(std::to_string((draw >> 28) % 24) + ":" +
                                    std::to_string((draw >> 34) % 60) + ":" +
                                    std::to_string((draw >> 40) % 60));
                break;
        }
    }
    item_starts.push_back(arguments.size());
    for (const char* zone :
         {"", "TZ=AES-10ADT,10,-1,0,7200,3,-1,0,10800,3600", "TZ=JST-9",
          "TZ=NST3:30NDT,4,1,0,60,10,-1,0,60,3600", "TZ=ABC25DEF,4,0,31,0,9,4,6,-7200,-3600"}) {
        const std::vector<std::string> environment =
            *zone == '\0' ? std::vector<std::string>{} : std::vector<std::string>{zone};
        const command::Result many = run(arguments, environment);
        EXPECT_EQ(many.status, 0) << zone;
        std::string few;
        for (std::size_t item = 0; item + 1 < item_starts.size(); item += 500) {
            const std::size_t last = std::min(item + 500, item_starts.size() - 1);
            const auto first_argument = static_cast<std::ptrdiff_t>(item_starts[item]);
            const auto end_argument = static_cast<std::ptrdiff_t>(item_starts[last]);
            few += run({arguments.begin() + first_argument, arguments.begin() + end_argument},
                       environment)
                       .out;
        }
        EXPECT_TRUE(many.out == few) << zone;
    }
}

TEST(Command, OutputThatCannotBeWrittenFailsTheRun) {
    for (const Output output : {Output::dev_full, Output::closed}) {
        const command::Result converted = run({"1000000000"}, {}, output);
        EXPECT_EQ(converted.err, write_failure);
        EXPECT_EQ(converted.status, 255);
        const command::Result diagnosed = run({"1000000000", "-x"}, {}, output);
        EXPECT_EQ(diagnosed.err, diagnostic("Switch -x unknown") + write_failure);
        EXPECT_EQ(diagnosed.status, 255);
        // With nothing to write there is nothing to fail.
        const command::Result usage = run({"-h"}, {}, output);
        EXPECT_EQ(usage.err, full_usage);
        EXPECT_EQ(usage.status, 255);
    }
    // A full non-blocking terminal refuses lines with EAGAIN; the stream
    // drops them, so only its error indicator tells, not the final flush.
    const std::vector<std::string> arguments(20000, "1000000000");
    const command::Result refused = run(arguments, {}, Output::full_terminal);
    if (IsSkipped()) {
        return;
    }
    EXPECT_EQ(refused.err, write_failure);
    EXPECT_EQ(refused.status, 255);
}

TEST(Command, BrokenPipeEndsTheRunByItsSignal) {
    const command::Result result = run({"1000000000"}, {}, Output::broken);
    EXPECT_EQ(result.status, 128 + 13);  // SIGPIPE
    EXPECT_EQ(result.err, "");
}

#ifdef TICKDATE_ALLOCATION_COUNTER
TEST(Command, RunsWithoutHeapAllocation) {
    // Every kind of argument, a diagnostic and the usage text.
    const std::vector<std::string> arguments = {"1000000000", "3B9ACA00", "12/25/03", "10:30:15",
                                                "10/26/03",   "1:30:00",  "1/1/70",   "0x4650"};
    const command::Result result = run(arguments, {"LD_PRELOAD=" TICKDATE_ALLOCATION_COUNTER,
                                                   "TZ=EST5EDT,4,1,0,3600,10,-1,0,7200,3600"});
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 0);
    const command::Result failed =
        run({"1000000000", "99999999999"}, {"LD_PRELOAD=" TICKDATE_ALLOCATION_COUNTER});
    EXPECT_EQ(failed.err, diagnostic("Can not convert 99999999999 (errno=2)"));
    EXPECT_EQ(failed.status, 255);
}
#endif

}  // namespace
