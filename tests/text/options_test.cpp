// The option reader over a table of its own, with the cases the commands'
// tables cannot show: names that share a beginning, and bundles of flags.
#include "options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using tickdate::text::Argument;
using tickdate::text::Command;
using tickdate::text::Option;

// The ids count up from 0 in this order, and the expected strings below spell them as numbers:
// "3:3" is size_option with the value "3". A name added anywhere but at the end shifts them.
enum { all_option, after_option, quiet_option, size_option, tag_option };

// "all" and "after" both begin with "a", so "--a" fits two names while "--al" and "--af" fit one
// each. '\0' stands where an option has no letter, nullptr where it takes no value, and the last
// member of "tag" makes its value optional.
constexpr Option options[] = {
    {"all", 'a', nullptr, "every one", all_option},
    {"after", '\0', "WHEN", "from WHEN on", after_option},
    {"quiet", 'q', nullptr, "say nothing", quiet_option},
    {"size", 's', "N", "N of them\nat most 9", size_option},
    {"tag", '\0', "NAME", "tag them", tag_option, true},
};

// 18 is the column where descriptions start in the help text. "--after=WHEN" fills the line up to
// it, so two spaces follow and its description starts at 20.
constexpr Command command{"demo", "[OPTION]... [FILE]...", "Show a demo.\n", options,
                          18,     "Exit status is 0.\n"};

// Each argument read as "id:value" or "bad:problem", up to the end.
std::vector<std::string> read_all(const std::vector<const char*>& arguments) {
    // The program's name comes first, as in main(). The reader is given the count, since no null
    // pointer ends this array.
    std::vector<const char*> argv{"demo"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    tickdate::text::OptionReader reader{static_cast<int>(argv.size()), argv.data()};
    std::vector<std::string> read;
    for (Argument argument = next_argument(command, reader);
         argument.id != tickdate::text::arguments_end; argument = next_argument(command, reader)) {
        // No value and an empty one read alike here: "--tag" and "--tag=" both give "4:".
        read.push_back(argument.id == tickdate::text::bad_option
                           ? "bad:" + argument.problem
                           : std::to_string(argument.id) + ":" +
                                 (argument.value != nullptr ? argument.value : ""));
    }
    return read;
}

// In a bundle, "s" takes what is left as its value, so "-aqs7" gives 0, 2, and 3 with "7". Nothing
// is expected for the "q" that follows the unknown letter in "-aXq".
TEST(OptionReader, ReadsTheTableAsCommandsAreRead) {
    const struct {
        std::vector<const char*> arguments;
        std::vector<std::string> read;
    } cases[] = {
        {{"--all", "x", "-", "--size=3"}, {"0:", "-1:x", "-1:-", "3:3"}},
        {{"--si", "4", "-s5", "-s", "6"}, {"3:4", "3:5", "3:6"}},
        {{"-aqs7", "-qa"}, {"0:", "2:", "3:7", "2:", "0:"}},
        {{"--", "--all", "-q"}, {"-1:--all", "-1:-q"}},
        {{"--af=1"}, {"1:1"}},
        {{"--a"}, {"bad:option '--a' is ambiguous"}},
        {{"--al=1"}, {"bad:option '--all' doesn't allow an argument"}},
        {{"--after"}, {"bad:option '--after' requires an argument"}},
        {{"--allx"}, {"bad:unrecognized option '--allx'"}},
        {{"--=1"}, {"bad:unrecognized option '--=1'"}},
        {{"-aXq"}, {"0:", "bad:invalid option -- 'X'"}},
        {{"-qs"}, {"2:", "bad:option requires an argument -- 's'"}},
        {{"-h", "--v"}, {"-3:", "-4:"}},
        // An optional value comes only after "=".
        {{"--tag", "x", "--ta=y", "--tag="}, {"4:", "-1:x", "4:y", "4:"}},
    };
    for (const auto& each : cases) {
        // front() only labels a failure, but it needs each case to have at least one argument.
        EXPECT_EQ(read_all(each.arguments), each.read) << each.arguments.front();
    }
}

TEST(OptionReader, HelpVersionAndUsageTexts) {
    EXPECT_EQ(tickdate::text::help_text(command),
              "Usage: demo [OPTION]... [FILE]...\n"
              "Show a demo.\n"
              "\n"
              "  -a, --all       every one\n"
              "      --after=WHEN  from WHEN on\n"
              "  -q, --quiet     say nothing\n"
              "  -s, --size=N    N of them\n"
              "                    at most 9\n"
              "      --tag[=NAME]  tag them\n"
              "  -h, --help      display this help and exit\n"
              "      --version   output version information and exit\n"
              "\n"
              "Exit status is 0.\n");
    EXPECT_EQ(tickdate::text::usage_error_text("demo", "extra operand 'x'"),
              "demo: extra operand 'x'\nTry 'demo --help' for more information.\n");
    const std::string version = tickdate::text::version_text("demo");
    EXPECT_EQ(version.substr(0, 5), "demo ");
    EXPECT_NE(version.find("\nCopyright (c) 2026 the tickdate developers\nAll rights reserved.\n"),
              std::string::npos);
}

}  // namespace
