/*
 * Runs a command that explains a TZ value on tables of cases and compares what comes back with
 * text written out in full. A row gives the arguments and environment, then the expected output,
 * error text and exit status; expect_runs hands the first two to run and checks the result against
 * the rest. Three tests keep loops of their own: two look mainly at warnings and one at standard
 * output that cannot be written. Many expected texts are joined from the string constants defined
 * ahead of the tests, so a change to one of those reaches many rows at once. A row leaves nothing
 * behind that a later row reads, so rows can be added or moved freely.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_command.h"

// tickdate-rule run as a process: standard output, standard error and the
// exit status, byte for byte. Every description names its year, so that
// nothing depends on the host clock.

namespace {

using command::Output;
using command::run;

// One process to start and everything it must give back. The tables fill this aggregate by
// position, so the order of the members is part of every row. Since out and err have the same
// type, swapping those two members, or the two texts in a row, still compiles and shows up only as
// failing comparisons.
struct RunCase {
    // The words after the program's name, each passed as one argument. An empty string is an
    // argument too: the row with "" expects the description to open with TZ "" and not with "TZ
    // not set".
    std::vector<std::string> arguments;
    // Entries of the form NAME=value. An empty list must mean that the process sees no TZ at all:
    // the first row of Readings expects "TZ not set", so a TZ of the host reaching the process
    // would fail it.
    std::vector<std::string> environment;
    // The whole of standard output, final newline included. It stays empty in the rows for usage
    // errors, where a description that is partly printed would therefore fail.
    std::string out;
    // The whole of standard error, one line for each warning in the order they are printed. The
    // text is compared as a single string, so two warnings in the other order fail as well.
    std::string err;
    // In these tables, 0 means that the value was read without a remark, 1 that there is a warning
    // or an "ignored" line, and 2 a usage error. A status of 1 can go with an empty err: the value
    // "X" is described with an "ignored" line on standard output and no warning.
    int status;
};

// Starts one process for each row and compares all three results. The checks are EXPECT and not
// ASSERT, so a row that fails neither hides its other two results nor stops the rows after it.
void expect_runs(const std::vector<RunCase>& cases) {
    for (const RunCase& c : cases) {
        const command::Result result = run(c.arguments, c.environment);
        // A failure is reported at the lines below, not at the row in the test, so this label is
        // what identifies the row. PrintToString quotes strings and escapes control bytes, which
        // keeps a value such as the one starting with \x01 readable in the report.
        const std::string call =
            testing::PrintToString(c.environment) + " " + testing::PrintToString(c.arguments);
        EXPECT_EQ(result.out, c.out) << call;
        EXPECT_EQ(result.err, c.err) << call;
        EXPECT_EQ(result.status, c.status) << call;
    }
}

// The built-in window as the description words it, and its changes in 2026.
const std::string builtin_window =
    "  window         built in\n"
    "    starts       the first Sunday of April, 01:00 standard time\n"
    "    ends         the last Sunday of October, 02:00 daylight time\n";
// The number is the first second with the new reading, and the reading to the left of the arrow
// belongs to the second before it. April 5, 2026 is day 20548 since 1970, or 1775347200 seconds;
// adding 3600 for 01:00 and 18000 for five hours west gives 1775368800. October 25 is day 20751,
// or 1792886400 seconds; 02:00 daylight time is 01:00 standard time, so the same 21600 is added
// and gives 1792908000.
const std::string builtin_changes_2026 =
    "\n"
    "Changes of the clock in 2026:\n"
    "  1775368800  4/5/2026 0:59:59 standard -> 4/5/2026 2:00:00 daylight\n"
    "  1792908000  10/25/2026 1:59:59 daylight -> 10/25/2026 1:00:00 standard\n";

// The names, offset and window of the built-in rule, as the description
// words them.
const std::string builtin_names_and_window =
    "  standard time  \"EST\", 5 hours west of UTC (minutes_west 300)\n"
    "  daylight time  \"EDT\", 1 hour ahead of standard time (shift 3600)\n" +
    builtin_window;

// Strings at namespace scope that are built at run time are initialized in the order of their
// definitions within a source file. This one reads two of the strings above and must stay below
// them; moved up, it would read strings that are not constructed yet.
const std::string built_in_2026 = builtin_names_and_window + builtin_changes_2026;

// Closes the error text of each usage error below. The failure to write standard output also ends
// with status 2 but comes without this hint, because the command line was not at fault.
const std::string try_help = "Try 'tickdate-rule --help' for more information.\n";

// Every kind of reading: no value, too short, a name, an offset, a daylight
// name, a window of the value's own, and the offsets at the edge of a day.
TEST(RuleCommand, Readings) {
    // An offset is a sum of parts that carry their own signs: "-1:30" is -60 + 30, or 30 minutes
    // east. "5:30:30" counts as 331 minutes, 31 more than the built-in 300, so both changes of
    // 2026 come 31 * 60 = 1860 seconds later than the built-in ones, at 1775370660 and 1792909860.
    // Changes are listed by time and not as start and end: the window from October to March shows
    // its end in March first. An offset of 24 hours, 1440 minutes, still counts as written.
    expect_runs({
        {{"--year", "2026"},
         {},
         "TZ not set: the built-in rule\n" + builtin_names_and_window + builtin_changes_2026,
         "",
         0},
        {{"--year", "2026"},
         {"TZ=EST5EDT"},
         "TZ \"EST5EDT\" (from the environment)\n" + builtin_names_and_window +
             builtin_changes_2026,
         "",
         0},
        {{"--year", "2026", ""},
         {},
         "TZ \"\": the built-in rule\n" + builtin_names_and_window + builtin_changes_2026,
         "",
         0},
        {{"--year", "2026", "X"},
         {},
         "TZ \"X\"\n" + builtin_names_and_window +
             "  ignored        the value is shorter than three bytes, so the built-in rule "
             "stays\n" +
             builtin_changes_2026,
         "",
         1},
        {{"--year", "2026", "ABC"},
         {},
         "TZ \"ABC\"\n"
         "  standard time  \"ABC\", at UTC (minutes_west 0)\n"
         "  daylight time  none: no daylight saving\n"
         "\n"
         "Changes of the clock in 2026: none\n",
         "",
         0},
        {{"--year", "2026", "ABC-1:30"},
         {},
         "TZ \"ABC-1:30\"\n"
         "  standard time  \"ABC\", 30 minutes east of UTC (minutes_west -30)\n"
         "  daylight time  none: no daylight saving\n"
         "\n"
         "Changes of the clock in 2026: none\n",
         "tickdate-rule: warning: in the offset \"-1:30\" each part has its own sign, so the hours "
         "count east and the rest west: it is 30 minutes east of UTC (probably meant: ABC-1:-30)\n",
         1},
        {{"--year", "2026", "EST5:30:30X"},
         {},
         "TZ \"EST5:30:30X\"\n"
         "  standard time  \"EST\", 5 hours 31 minutes west of UTC (minutes_west 331)\n"
         "  daylight time  \"X\", 1 hour ahead of standard time (shift 3600)\n" +
             builtin_window +
             "\n"
             "Changes of the clock in 2026:\n"
             "  1775370660  4/5/2026 0:59:59 standard -> 4/5/2026 2:00:00 daylight\n"
             "  1792909860  10/25/2026 1:59:59 daylight -> 10/25/2026 1:00:00 standard\n",
         "",
         0},
        {{"--year", "2003", "EST5EDT,4,1,0,3600,10,-1,0,7200,3600"},
         {},
         "TZ \"EST5EDT,4,1,0,3600,10,-1,0,7200,3600\"\n"
         "  standard time  \"EST\", 5 hours west of UTC (minutes_west 300)\n"
         "  daylight time  \"EDT\", 1 hour ahead of standard time (shift 3600)\n"
         "  window         from the value\n"
         "    starts       the first Sunday of April, 01:00 standard time\n"
         "    ends         the last Sunday of October, 02:00 daylight time\n"
         "\n"
         "Changes of the clock in 2003:\n"
         "  1049608800  4/6/2003 0:59:59 standard -> 4/6/2003 2:00:00 daylight\n"
         "  1067148000  10/26/2003 1:59:59 daylight -> 10/26/2003 1:00:00 standard\n",
         "",
         0},
        {{"--year", "2004", "AES-10ADT,10,-1,0,7200,3,-1,0,10800,3600"},
         {},
         "TZ \"AES-10ADT,10,-1,0,7200,3,-1,0,10800,3600\"\n"
         "  standard time  \"AES\", 10 hours east of UTC (minutes_west -600)\n"
         "  daylight time  \"ADT\", 1 hour ahead of standard time (shift 3600)\n"
         "  window         from the value\n"
         "    starts       the last Sunday of October, 02:00 standard time\n"
         "    ends         the last Sunday of March, 03:00 daylight time\n"
         "\n"
         "Changes of the clock in 2004:\n"
         "  1080403200  3/28/2004 2:59:59 daylight -> 3/28/2004 2:00:00 standard\n"
         "  1099152000  10/31/2004 1:59:59 standard -> 10/31/2004 3:00:00 daylight\n",
         "",
         0},
        {{"--year", "2026", "ABC24"},
         {},
         "TZ \"ABC24\"\n"
         "  standard time  \"ABC\", 24 hours west of UTC (minutes_west 1440)\n"
         "  daylight time  none: no daylight saving\n"
         "\n"
         "Changes of the clock in 2026: none\n",
         "",
         0},
        {{"--year", "2003", "ESTEDT"},
         {},
         "TZ \"ESTEDT\"\n"
         "  standard time  \"EST\", at UTC (minutes_west 0)\n"
         "  daylight time  \"EDT\", 1 hour ahead of standard time (shift 3600)\n" +
             builtin_window +
             "\n"
             "Changes of the clock in 2003:\n"
             "  1049590800  4/6/2003 0:59:59 standard -> 4/6/2003 2:00:00 daylight\n"
             "  1067130000  10/26/2003 1:59:59 daylight -> 10/26/2003 1:00:00 standard\n",
         "tickdate-rule: warning: the name \"ESTEDT\" has more than three letters: tickdate takes "
         "\"EST\" and reads the rest as the offset\n",
         1},

    });
}

// A window that fails, for each reason, and an offset beyond a day: the
// parts the conversions do not apply are named, and the status is 1.
TEST(RuleCommand, IgnoredParts) {
    // The byte in a message counts from 0 at the beginning of the whole value. In
    // "EST5EDT,4,1,7,..." the window's first comma is byte 7, the month byte 8, the week byte 10
    // and the failing day byte 12. One bad number drops the whole window: the row with shift 90000
    // shows shift 3600 and the built-in changes. Without a daylight name, as in "EST5,4,1,...",
    // bytes 4 to 6, ",4,", are taken as that name, and the number at byte 7 then has no comma
    // before it.
    expect_runs({
        {{"--year", "2003", "EST5EDT,4,1,7,3600,10,-1,0,7200,3600"},
         {},
         "TZ \"EST5EDT,4,1,7,3600,10,-1,0,7200,3600\"\n" + builtin_names_and_window +
             "  ignored        the rule after \"EDT\" fails at byte 12: the third number, the "
             "start "
             "day \"7\", lies outside 1..31 after week 0 and 0..6 after any other week; the "
             "built-in "
             "window stays\n"
             "\n"
             "Changes of the clock in 2003:\n"
             "  1049608800  4/6/2003 0:59:59 standard -> 4/6/2003 2:00:00 daylight\n"
             "  1067148000  10/26/2003 1:59:59 daylight -> 10/26/2003 1:00:00 standard\n",
         "",
         1},
        {{"--year", "2003", "EST5EDT,4,5,0,3600,10,-1,0,7200,3600"},
         {},
         "TZ \"EST5EDT,4,5,0,3600,10,-1,0,7200,3600\"\n" + builtin_names_and_window +
             "  ignored        the rule after \"EDT\" fails at byte 10: the second number, the "
             "start "
             "week \"5\", lies outside -4..4; the built-in window stays\n"
             "\n"
             "Changes of the clock in 2003:\n"
             "  1049608800  4/6/2003 0:59:59 standard -> 4/6/2003 2:00:00 daylight\n"
             "  1067148000  10/26/2003 1:59:59 daylight -> 10/26/2003 1:00:00 standard\n",
         "",
         1},
        {{"--year", "2003", "EST5EDT,4,1,0,3600,10,-1,0,7200,90000"},
         {},
         "TZ \"EST5EDT,4,1,0,3600,10,-1,0,7200,90000\"\n" + builtin_names_and_window +
             "  ignored        the rule after \"EDT\" fails at byte 32: the ninth number, the "
             "shift "
             "\"90000\", lies outside -86399..86399; the built-in window stays\n"
             "\n"
             "Changes of the clock in 2003:\n"
             "  1049608800  4/6/2003 0:59:59 standard -> 4/6/2003 2:00:00 daylight\n"
             "  1067148000  10/26/2003 1:59:59 daylight -> 10/26/2003 1:00:00 standard\n",
         "",
         1},
        {{"--year", "2003", "EST5EDT,4,1,0,3600,10,-1,0,7200,3600 "},
         {},
         "TZ \"EST5EDT,4,1,0,3600,10,-1,0,7200,3600 \"\n" + builtin_names_and_window +
             "  ignored        the rule after \"EDT\" fails at byte 36: text follows the ninth "
             "number "
             "(the shift): \" \"; the built-in window stays\n"
             "\n"
             "Changes of the clock in 2003:\n"
             "  1049608800  4/6/2003 0:59:59 standard -> 4/6/2003 2:00:00 daylight\n"
             "  1067148000  10/26/2003 1:59:59 daylight -> 10/26/2003 1:00:00 standard\n",
         "",
         1},
        {{"--year", "2003", "EST5,4,1,0,3600,10,-1,0,7200,3600"},
         {},
         "TZ \"EST5,4,1,0,3600,10,-1,0,7200,3600\"\n"
         "  standard time  \"EST\", 5 hours west of UTC (minutes_west 300)\n"
         "  daylight time  \",4,\", 1 hour ahead of standard time (shift 3600)\n" +
             builtin_window +
             "  ignored        the rule after \",4,\" fails at byte 7: the first number (start "
             "month) "
             "has no comma before it; the built-in window stays\n"
             "\n"
             "Changes of the clock in 2003:\n"
             "  1049608800  4/6/2003 0:59:59 standard -> 4/6/2003 2:00:00 daylight\n"
             "  1067148000  10/26/2003 1:59:59 daylight -> 10/26/2003 1:00:00 standard\n",
         "",
         1},
        {{"--year", "2026", "ABC25"},
         {},
         "TZ \"ABC25\"\n"
         "  standard time  \"ABC\", 5 hours west of UTC (minutes_west 1500, beyond -1440..1440, so "
         "the conversions use 18000 seconds west)\n"
         "  daylight time  none: no daylight saving\n"
         "\n"
         "Changes of the clock in 2026: none\n",
         "tickdate-rule: warning: the offset, 1500 minutes west, lies beyond 24 hours either way: "
         "the conversions use 5 hours west of UTC (18000 seconds) instead\n",
         1},

    });
}

// Windows that need no special case in the changes of the clock: start and
// end on one day, a shift of 0, a negative shift, an end past the year's
// end, a start on 29 February and an end time past the day.
TEST(RuleCommand, UnusualWindows) {
    // The second number of a start or end picks the nth Sunday, and the third adds days to it;
    // with 0 as the second number, the third is the day of the month. With a negative shift the
    // start moves by that shift: 3600 - 3600 gives 00:00, and 02:00 daylight time at the end is
    // 03:00 standard time. When start and end share April 10, the changes lie 1050019200 -
    // 1049932800 = 86400 seconds apart, the whole day. An end on Saturday after December's last
    // Sunday falls in January, so the change comes at the turn of the year.
    expect_runs({
        {{"--year", "2003", "XYZ0ABC,4,0,10,3600,4,0,10,7200,3600"},
         {},
         "TZ \"XYZ0ABC,4,0,10,3600,4,0,10,7200,3600\"\n"
         "  standard time  \"XYZ\", at UTC (minutes_west 0)\n"
         "  daylight time  \"ABC\", 1 hour ahead of standard time (shift 3600)\n"
         "  window         from the value\n"
         "    starts       April 10, 01:00 standard time\n"
         "    ends         April 10, 02:00 daylight time\n"
         "\n"
         "Changes of the clock in 2003:\n"
         "  1049932800  4/9/2003 23:59:59 standard -> 4/10/2003 1:00:00 daylight\n"
         "  1050019200  4/11/2003 0:59:59 daylight -> 4/11/2003 0:00:00 standard\n",
         "",
         0},
        {{"--year", "2003", "XYZ0ABC,4,1,0,3600,10,-1,0,7200,0"},
         {},
         "TZ \"XYZ0ABC,4,1,0,3600,10,-1,0,7200,0\"\n"
         "  standard time  \"XYZ\", at UTC (minutes_west 0)\n"
         "  daylight time  \"ABC\", 0 seconds ahead of standard time: the same clock (shift 0)\n"
         "  window         from the value\n"
         "    starts       the first Sunday of April, 01:00 standard time\n"
         "    ends         the last Sunday of October, 02:00 daylight time\n"
         "\n"
         "Changes of the clock in 2003:\n"
         "  1049590800  4/6/2003 0:59:59 standard -> 4/6/2003 1:00:00 daylight\n"
         "  1067133600  10/26/2003 1:59:59 daylight -> 10/26/2003 2:00:00 standard\n",
         "",
         0},
        {{"--year", "2003", "XYZ0ABC,4,1,0,3600,10,-1,0,7200,-3600"},
         {},
         "TZ \"XYZ0ABC,4,1,0,3600,10,-1,0,7200,-3600\"\n"
         "  standard time  \"XYZ\", at UTC (minutes_west 0)\n"
         "  daylight time  \"ABC\", 1 hour behind standard time (shift -3600)\n"
         "  window         from the value\n"
         "    starts       the first Sunday of April, 00:00 standard time (start_time 3600 plus "
         "the shift)\n"
         "    ends         the last Sunday of October, 02:00 daylight time\n"
         "\n"
         "Changes of the clock in 2003:\n"
         "  1049587200  4/5/2003 23:59:59 standard -> 4/5/2003 23:00:00 daylight\n"
         "  1067137200  10/26/2003 1:59:59 daylight -> 10/26/2003 3:00:00 standard\n",
         "",
         0},
        {{"--year", "2003", "XYZ0ABC,3,1,3,0,12,-1,6,0,3600"},
         {},
         "TZ \"XYZ0ABC,3,1,3,0,12,-1,6,0,3600\"\n"
         "  standard time  \"XYZ\", at UTC (minutes_west 0)\n"
         "  daylight time  \"ABC\", 1 hour ahead of standard time (shift 3600)\n"
         "  window         from the value\n"
         "    starts       the Wednesday after the first Sunday of March, 00:00 standard time\n"
         "    ends         the Saturday after the last Sunday of December, 00:00 daylight time\n"
         "\n"
         "Changes of the clock in 2003:\n"
         "  1041379200  1/1/2003 0:59:59 daylight -> 1/1/2003 0:00:00 standard\n"
         "  1046822400  3/4/2003 23:59:59 standard -> 3/5/2003 1:00:00 daylight\n",
         "",
         0},
        {{"--year", "2004", "XYZ0ABC,2,0,29,82800,10,-2,0,86400,7200"},
         {},
         "TZ \"XYZ0ABC,2,0,29,82800,10,-2,0,86400,7200\"\n"
         "  standard time  \"XYZ\", at UTC (minutes_west 0)\n"
         "  daylight time  \"ABC\", 2 hours ahead of standard time (shift 7200)\n"
         "  window         from the value\n"
         "    starts       February 29 (March 1 in common years), 23:00 standard time\n"
         "    ends         the second last Sunday of October, second 86400 (after the day ends) "
         "daylight time\n"
         "\n"
         "Changes of the clock in 2004:\n"
         "  1078095600  2/29/2004 22:59:59 standard -> 3/1/2004 1:00:00 daylight\n"
         "  1098655200  10/24/2004 23:59:59 daylight -> 10/24/2004 22:00:00 standard\n",
         "",
         0},
        {{"--year", "2003", "XYZ0ABC,4,0,31,3600,9,0,29,7200,3600"},
         {},
         "TZ \"XYZ0ABC,4,0,31,3600,9,0,29,7200,3600\"\n"
         "  standard time  \"XYZ\", at UTC (minutes_west 0)\n"
         "  daylight time  \"ABC\", 1 hour ahead of standard time (shift 3600)\n"
         "  window         from the value\n"
         "    starts       April 31 (past the end of April), 01:00 standard time\n"
         "    ends         September 29, 02:00 daylight time\n"
         "\n"
         "Changes of the clock in 2003:\n"
         "  1051750800  5/1/2003 0:59:59 standard -> 5/1/2003 2:00:00 daylight\n"
         "  1064797200  9/29/2003 1:59:59 daylight -> 9/29/2003 1:00:00 standard\n",
         "",
         0},
        // A change belongs to the year of the reading after it: the one that
        // starts on 31 December 2002 is 2003's, the one on 31 December 2003 is not.
        {{"--year", "2003", "XYZ0ABC,12,0,31,82800,1,0,1,3600,3600"},
         {},
         "TZ \"XYZ0ABC,12,0,31,82800,1,0,1,3600,3600\"\n"
         "  standard time  \"XYZ\", at UTC (minutes_west 0)\n"
         "  daylight time  \"ABC\", 1 hour ahead of standard time (shift 3600)\n"
         "  window         from the value\n"
         "    starts       December 31, 23:00 standard time\n"
         "    ends         January 1, 01:00 daylight time\n"
         "\n"
         "Changes of the clock in 2003:\n"
         "  1041375600  12/31/2002 22:59:59 standard -> 1/1/2003 0:00:00 daylight\n"
         "  1041379200  1/1/2003 0:59:59 daylight -> 1/1/2003 0:00:00 standard\n",
         "",
         0},
        // Daylight time behind standard time starts at the first second of 2025
        // with a reading of 31 December 2024.
        {{"--year", "2024", "XYZ0ABC,1,0,1,3600,1,0,2,7200,-3600"},
         {},
         "TZ \"XYZ0ABC,1,0,1,3600,1,0,2,7200,-3600\"\n"
         "  standard time  \"XYZ\", at UTC (minutes_west 0)\n"
         "  daylight time  \"ABC\", 1 hour behind standard time (shift -3600)\n"
         "  window         from the value\n"
         "    starts       January 1, 00:00 standard time (start_time 3600 plus the shift)\n"
         "    ends         January 2, 02:00 daylight time\n"
         "\n"
         "Changes of the clock in 2024:\n"
         "  1704164400  1/2/2024 1:59:59 daylight -> 1/2/2024 3:00:00 standard\n"
         "  1735689600  12/31/2024 23:59:59 standard -> 12/31/2024 23:00:00 daylight\n",
         "",
         0},

    });
}

// A zone name of the common rules is answered with its value and the years
// it covers, with or without the colon; "UTC" and "GMT" with a signed offset
// warn that the offset counts west (the zone keeps whole minutes, so an
// offset's seconds drop out). Standard output is the reading as
// always, so only the warning and the status are compared here.
TEST(RuleCommand, CommonRulesAndSignedUtcOffsets) {
    // A row leaves out the program's prefix, the final newline and the status, since the loop
    // below derives them from the warning. A value that should give status 1 without any warning
    // therefore does not fit into this table.
    struct WarningCase {
        std::string value;
        std::string warning;  // empty: none, and status 0
    };
    // Each row with this phrase adds the reading that follows from the bytes alone: three bytes of
    // name, no digits and so an offset of 0, then three bytes of daylight name. "Australia/Sydney"
    // gives "Aus" and "tra"; in ":Asia/Kolkata" the colon counts as a byte, which gives ":As" and
    // "ia/".
    const std::string zone_name =
        " looks like a zone name of another program's zone database, which tickdate never "
        "reads: it reads ";
    // The offset written for the opposite direction has to turn the sign of each part. For
    // "utc+5:30", 300 + 30 is 330 minutes west, and the way to write 330 minutes east is
    // "utc-5:-30"; "utc-5:30" would be -300 + 30, only 270 minutes east. The name keeps the case
    // in which it was given.
    const std::string counts_west =
        " counts the offset west of UTC, as every offset in tickdate's syntax does: it is ";
    // A suggestion depends on an exact match: "Europe/Nowhere" and the lower-case
    // "america/new_york" have the form of zone names and are warned about, but get no value to use
    // instead. The empty rows mark the limits of the warning about signs: a zero offset has no
    // direction, "UTC5" has no sign, and "XTC" is neither of the two names. "UTC-25" is 1500
    // minutes, beyond a day, and gets the warning about the range in place of the one about the
    // direction.
    const std::vector<WarningCase> cases = {
        {":Asia/Kolkata",
         "\":Asia/Kolkata\"" + zone_name +
             "\":As\" at UTC with daylight time \"ia/\" in the built-in window; the suggestion "
             "gives that zone's local time from 1970 to 2037 (probably meant: IST-5:-30)"},
        {"Australia/Sydney",
         "\"Australia/Sydney\"" + zone_name +
             "\"Aus\" at UTC with daylight time \"tra\" in the built-in window; the suggestion "
             "gives that zone's local time from 2008 to 2037, and its history before 2008 cannot "
             "be written in tickdate's syntax (probably meant: "
             "AES-10ADT,10,1,0,7200,4,1,0,10800,3600)"},
        {"Etc/UTC",
         "\"Etc/UTC\"" + zone_name +
             "\"Etc\" at UTC with daylight time \"/UT\" in the built-in window; the suggestion "
             "gives that zone's local time from 1970 to 2037 (probably meant: UTC0)"},
        {"Europe/Nowhere", "\"Europe/Nowhere\"" + zone_name +
                               R"("Eur" at UTC with daylight time "ope" in the built-in window)"},
        {"america/new_york", R"("america/new_york")" + zone_name +
                                 "\"ame\" at UTC with daylight time \"ric\" in the built-in "
                                 "window"},
        {"UTC-5", "\"UTC-5\"" + counts_west +
                      "5 hours east of UTC, and 5 hours west of UTC is written UTC5"},
        {"GMT+1",
         "\"GMT+1\"" + counts_west + "1 hour west of UTC, and 1 hour east of UTC is written GMT-1"},
        {"utc+5:30", "\"utc+5:30\"" + counts_west +
                         "5 hours 30 minutes west of UTC, and 5 hours 30 minutes east of UTC is "
                         "written utc-5:-30"},
        {"GMT-1:-30:-15", "\"GMT-1:-30:-15\"" + counts_west +
                              "1 hour 30 minutes east of UTC, and 1 hour 30 minutes west of UTC "
                              "is written GMT1:30"},
        {"UTC-14EDT", "\"UTC-14\"" + counts_west +
                          "14 hours east of UTC, and 14 hours west of UTC is written UTC14"},
        {"UTC+0", ""},
        {"GMT-0:00", ""},
        {"UTC5", ""},
        {"XTC-5", ""},
        {"UTC-25",
         "the offset, -1500 minutes west, lies beyond 24 hours either way: the "
         "conversions use 5 hours west of UTC (18000 seconds) instead"},
    };
    for (const WarningCase& c : cases) {
        // The value goes in as an argument, so the command has to describe that and not a TZ from
        // the environment. The year is fixed to keep the host's clock out of the result.
        const command::Result result = run({"--year", "2026", c.value});
        // The warning with its prefix and newline is all that standard error may hold. A second
        // warning would fail the comparison, which is how the row for "UTC-25" proves that the
        // warning about the direction stays away.
        const std::string expected =
            c.warning.empty() ? "" : "tickdate-rule: warning: " + c.warning + "\n";
        EXPECT_EQ(result.err, expected) << c.value;
        EXPECT_EQ(result.status, c.warning.empty() ? 0 : 1) << c.value;
        // Standard output is checked just far enough to show that a description of the given value
        // was printed beside the warning: without a value it would open with "TZ not". Calling
        // substr from position 0 is valid on an empty string too, so a run that prints nothing
        // fails here and does not throw.
        EXPECT_EQ(result.out.substr(0, 4), "TZ \"") << c.value;
    }
}

// Values written for other programs warn on standard error and show what
// tickdate makes of them; names are shown with their bytes escaped.
TEST(RuleCommand, ForeignValues) {
    // The first three bytes are the name, whatever they are. In "<+0530>-5:30" that is "<+0", and
    // the digits 530 after it are hours: 530 * 60 = 31800 minutes, far beyond 1440. The
    // conversions then use 18000 seconds west, the same as the built-in zone, which is why this
    // row can reuse builtin_changes_2026. ">-5" becomes the daylight name, and ":30" at byte 9
    // fails as a window. In "CET-1CEST,..." the fourth letter T, at byte 8, stands where a comma
    // is needed, so the window is lost with it.
    expect_runs({
        {{"--year", "2026", "America/New_York"},
         {},
         "TZ \"America/New_York\"\n"
         "  standard time  \"Ame\", at UTC (minutes_west 0)\n"
         "  daylight time  \"ric\", 1 hour ahead of standard time (shift 3600)\n" +
             builtin_window +
             "  ignored        the rule after \"ric\" fails at byte 6: the first number (start "
             "month) "
             "has no comma before it; the built-in window stays\n"
             "\n"
             "Changes of the clock in 2026:\n"
             "  1775350800  4/5/2026 0:59:59 standard -> 4/5/2026 2:00:00 daylight\n"
             "  1792890000  10/25/2026 1:59:59 daylight -> 10/25/2026 1:00:00 standard\n",
         "tickdate-rule: warning: \"America/New_York\" looks like a zone name of another program's "
         "zone database, which tickdate never reads: it reads \"Ame\" at UTC with daylight time "
         "\"ric\" in the built-in window; the suggestion gives that zone's local time from 2007 "
         "to 2037, and its history before 2007 cannot be written in tickdate's syntax (probably "
         "meant: EST5EDT,3,2,0,7200,11,1,0,7200,3600)\n",
         1},
        {{"--year", "2026", "EST5EDT,M3.2.0,M11.1.0"},
         {},
         "TZ \"EST5EDT,M3.2.0,M11.1.0\"\n" + builtin_names_and_window +
             "  ignored        the rule after \"EDT\" fails at byte 8: the first number, the start "
             "month \"M3.2.0\", lies outside 1..12; the built-in window stays\n" +
             builtin_changes_2026,
         "tickdate-rule: warning: \",M3.2.0,M11.1.0\" gives the window in another program's M/J "
         "form, which tickdate does not read: here the window is nine numbers (probably meant: "
         "EST5EDT,3,2,0,7200,11,1,0,7200,3600)\n",
         1},
        {{"--year", "2026", "IST-5:30"},
         {},
         "TZ \"IST-5:30\"\n"
         "  standard time  \"IST\", 4 hours 30 minutes east of UTC (minutes_west -270)\n"
         "  daylight time  none: no daylight saving\n"
         "\n"
         "Changes of the clock in 2026: none\n",
         "tickdate-rule: warning: in the offset \"-5:30\" each part has its own sign, so the hours "
         "count east and the rest west: it is 4 hours 30 minutes east of UTC (probably meant: "
         "IST-5:-30)\n",
         1},
        {{"--year", "2026", "<+0530>-5:30"},
         {},
         "TZ \"<+0530>-5:30\"\n"
         "  standard time  \"<+0\", 5 hours west of UTC (minutes_west 31800, beyond -1440..1440, "
         "so the conversions use 18000 seconds west)\n"
         "  daylight time  \">-5\", 1 hour ahead of standard time (shift 3600)\n" +
             builtin_window +
             "  ignored        the rule after \">-5\" fails at byte 9: the first number (start "
             "month) "
             "has no comma before it; the built-in window stays\n" +
             builtin_changes_2026,
         "tickdate-rule: warning: \"<+0530>\" is a quoted name, another program's syntax: tickdate "
         "takes the first three bytes as the name, \"<+0\"\n"
         "tickdate-rule: warning: the offset, 31800 minutes west, lies beyond 24 hours either way: "
         "the conversions use 5 hours west of UTC (18000 seconds) instead\n",
         1},
        {{"--year", "2026", "CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600"},
         {},
         "TZ \"CET-1CEST,3,-1,0,7200,10,-1,0,10800,3600\"\n"
         "  standard time  \"CET\", 1 hour east of UTC (minutes_west -60)\n"
         "  daylight time  \"CES\", 1 hour ahead of standard time (shift 3600)\n" +
             builtin_window +
             "  ignored        the rule after \"CES\" fails at byte 8: the first number (start "
             "month) "
             "has no comma before it; the built-in window stays\n"
             "\n"
             "Changes of the clock in 2026:\n"
             "  1775347200  4/5/2026 0:59:59 standard -> 4/5/2026 2:00:00 daylight\n"
             "  1792886400  10/25/2026 1:59:59 daylight -> 10/25/2026 1:00:00 standard\n",
         "tickdate-rule: warning: the daylight name \"CEST\" has more than three letters: tickdate "
         "takes \"CES\" and reads the rest as the window (probably meant: "
         "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600)\n",
         1},
        {{"--year", "2026",
          "\x01"
          "\"\\5\x7f"
          ""},
         {},
         "TZ \"\\x01\\\"\\\\5\\x7f\"\n"
         "  standard time  \"\\x01\\\"\\\\\", 5 hours west of UTC (minutes_west 300)\n"
         "  daylight time  \"\\x7f\", 1 hour ahead of standard time (shift 3600)\n" +
             builtin_window + builtin_changes_2026,
         "",
         0},

    });
}

// The warnings alone, for the marks of other programs' syntax that decide
// whether a warning comes and what it suggests.
TEST(RuleCommand, WarningsOfForeignForms) {
    // Follows the window as quoted from the value. A value to use instead comes only when both
    // ends can be expressed: M3.2.0 without a time becomes 3,2,0,7200, because that form means
    // 02:00 when no time is given. A time has to fit 32 bits: 596523 hours, 14 minutes and 8
    // seconds are 2147483648 seconds, so the negative time just fits, while one second more leaves
    // the warning without a suggestion.
    const std::string window_form =
        " gives the window in another program's M/J form, which "
        "tickdate does not read: here the window is nine numbers";
    // Unlike the table of the test before, a row states the full error text and the status
    // separately. It needs both, since one value can give several warnings, and "@Europe/Paris"
    // gives status 1 with none.
    struct WarningCase {
        const char* value;
        std::string err;
        int status;
    };
    // Wrapping is worked out on the sum in minutes, not on the number alone: 71582788 * 60 is
    // 4294967280, which is 16 below 2^32 and so reads as -16, or 16 minutes east. 107374182 * 60
    // is 6442450920, less 2^32 is 2147483624; this is still positive but far beyond 1440, so that
    // row expects two warnings, the one about the range first. In a window each number wraps
    // alone, and the row there names three of nine. The two 32-bit limits read as written and give
    // no warning.
    const WarningCase cases[] = {
        // A suggestion holds printable bytes only.
        {"ESTX5EDT,4,1,0,3600,10,-1,0,7200,3600\x01",
         "tickdate-rule: warning: the name \"ESTX\" has more than three letters: tickdate takes "
         "\"EST\" and reads the rest as the offset\n",
         1},
        {"ESTT5EDT,",
         "tickdate-rule: warning: the name \"ESTT\" has more than three letters: tickdate takes "
         "\"EST\" and reads the rest as the offset\n",
         1},
        // An offset part of ten digits is no offset; nine are.
        {"ESTX1234567890EDT",
         "tickdate-rule: warning: the name \"ESTX\" has more than three letters: tickdate takes "
         "\"EST\" and reads the rest as the offset\n",
         1},
        {"ESTX123456789EDT",
         "tickdate-rule: warning: the name \"ESTX\" has more than three letters: tickdate takes "
         "\"EST\" and reads the rest as the offset (probably meant: EST123456789EDT)\n",
         1},
        // Minutes with a sign of their own are not mixed.
        {"ABC-5:+30", "", 0},
        // A path is a zone name only when every byte can be one.
        {"@Europe/Paris", "", 1},
        // Window ends with no equivalent here: a weekday other than Sunday,
        // day 0 of the J form, an M form without its weekday, a time past
        // 32 bits; the last time that fits.
        {"EST5EDT,M3.2.0,M11.1.1",
         "tickdate-rule: warning: \",M3.2.0,M11.1.1\"" + window_form + "\n", 1},
        {"EST5EDT,J0,J300", "tickdate-rule: warning: \",J0,J300\"" + window_form + "\n", 1},
        {"EST5EDT,M3.2,M11.1.0", "tickdate-rule: warning: \",M3.2,M11.1.0\"" + window_form + "\n",
         1},
        {"EST5EDT,M3.2.0,M11.1.0/-596523:14:09",
         "tickdate-rule: warning: \",M3.2.0,M11.1.0/-596523:14:09\"" + window_form + "\n", 1},
        {"EST5EDT,M3.2.0/-596523:14:08,M11.1.0",
         "tickdate-rule: warning: \",M3.2.0/-596523:14:08,M11.1.0\"" + window_form +
             " (probably meant: EST5EDT,3,2,0,-2147483648,11,1,0,7200,3600)\n",
         1},
        {"EST5EDT,M3.2.0,M11.1.0/-596523:14:08",
         "tickdate-rule: warning: \",M3.2.0,M11.1.0/-596523:14:08\"" + window_form +
             " (probably meant: EST5EDT,3,2,0,7200,11,1,0,-2147483648,3600)\n",
         1},
        // The daylight offset is quoted as written.
        {"EST5EDT4",
         "tickdate-rule: warning: \"4\" after the daylight name is an offset of daylight time, "
         "another program's syntax: here daylight time is the window's shift ahead of standard "
         "time (probably meant: EST5EDT)\n",
         1},
        // Numbers are read modulo 2^32: each one that wraps is named, in the
        // offset (hours, minutes or seconds) and in a stored window; the
        // most negative 32-bit number reads as written.
        {"EST4294967296", "tickdate-rule: warning: the offset 4294967296 wraps to 0: read as UTC\n",
         1},
        {"EST71582788",
         "tickdate-rule: warning: the offset 71582788 wraps to -16: read as 16 minutes east of "
         "UTC\n",
         1},
        {"EST0:4294967301",
         "tickdate-rule: warning: the offset 0:4294967301 wraps to 5: read as 5 minutes west of "
         "UTC\n",
         1},
        {"EST5EDT,4294967300,1,0,4294971296,10,-1,0,7200,4294970896",
         "tickdate-rule: warning: the start month 4294967300 wraps to 4\n"
         "tickdate-rule: warning: the start time 4294971296 wraps to 4000\n"
         "tickdate-rule: warning: the shift 4294970896 wraps to 3600\n",
         1},
        {"EST5EDT,4,1,0,-2147483648,10,-1,0,2147483647,3600", "", 0},
        // A wrapped offset beyond a day also falls back.
        {"EST107374182",
         "tickdate-rule: warning: the offset, 2147483624 minutes west, lies beyond 24 hours "
         "either way: the conversions use 5 hours west of UTC (18000 seconds) instead\n"
         "tickdate-rule: warning: the offset 107374182 wraps to 2147483624: read as 5 hours west "
         "of UTC\n",
         1},
    };
    for (const WarningCase& c : cases) {
        // Standard output is not compared here, so a row says nothing about the description. For
        // the rows with an empty err, the status is what tells a value that is read completely,
        // such as "ABC-5:+30", from one with an ignored part, such as "@Europe/Paris".
        const command::Result result = run({"--year", "2003", c.value}, {});
        EXPECT_EQ(result.err, c.err) << c.value;
        EXPECT_EQ(result.status, c.status) << c.value;
    }
}

// Days of the month past its end are named so, and 29 February is said to
// be 1 March in common years.
TEST(RuleCommand, WindowDaysPastTheMonthsEnd) {
    // A day past the month's end runs on into the next month and is not cut back to the last day.
    // In 2003 February has 28 days, so February 30 is March 2, and April 31 is May 1. February 29
    // has wording of its own because it exists in leap years; in 2003 the change falls on March 1.
    // March 31 is a real day and gets no remark.
    expect_runs({
        {{"--year", "2003", "EST5EDT,2,0,30,3600,4,0,31,7200,3600"},
         {},
         "TZ \"EST5EDT,2,0,30,3600,4,0,31,7200,3600\"\n"
         "  standard time  \"EST\", 5 hours west of UTC (minutes_west 300)\n"
         "  daylight time  \"EDT\", 1 hour ahead of standard time (shift 3600)\n"
         "  window         from the value\n"
         "    starts       February 30 (past the end of February), 01:00 standard time\n"
         "    ends         April 31 (past the end of April), 02:00 daylight time\n"
         "\n"
         "Changes of the clock in 2003:\n"
         "  1046584800  3/2/2003 0:59:59 standard -> 3/2/2003 2:00:00 daylight\n"
         "  1051768800  5/1/2003 1:59:59 daylight -> 5/1/2003 1:00:00 standard\n",
         "",
         0},
        {{"--year", "2003", "EST5EDT,2,0,29,3600,3,0,31,7200,3600"},
         {},
         "TZ \"EST5EDT,2,0,29,3600,3,0,31,7200,3600\"\n"
         "  standard time  \"EST\", 5 hours west of UTC (minutes_west 300)\n"
         "  daylight time  \"EDT\", 1 hour ahead of standard time (shift 3600)\n"
         "  window         from the value\n"
         "    starts       February 29 (March 1 in common years), 01:00 standard time\n"
         "    ends         March 31, 02:00 daylight time\n"
         "\n"
         "Changes of the clock in 2003:\n"
         "  1046498400  3/1/2003 0:59:59 standard -> 3/1/2003 2:00:00 daylight\n"
         "  1049090400  3/31/2003 1:59:59 daylight -> 3/31/2003 1:00:00 standard\n",
         "",
         0},
    });
}

// Covers the command line itself: options, their abbreviations, the operand and the year. The rows
// for help and version name no year, since their output holds nothing that depends on one.
TEST(RuleCommand, Usage) {
    // The complete help text is held outside this source and compared whole, so a change to the
    // help needs the stored text changed with it.
    const std::string help = command::golden_text("tickdate-rule-help");
    // TICKDATE_VERSION is put in by the build, so the expected text follows the version this test
    // is compiled with. It must expand to something that can be added to a std::string, such as a
    // string literal.
    const std::string version = std::string("tickdate-rule ") + TICKDATE_VERSION +
                                "\n"
                                "Copyright (c) 2026 the tickdate developers\n"
                                "All rights reserved.\n";
    // Options take effect from left to right: "-h --bogus" prints the help before the bad option
    // matters, while "-x --help" fails at the x. A beginning is enough to name an option, but
    // "--=2026" has no name at all and is unrecognized. After "--" the rest are operands, which
    // lets "-5X" be a value. The year must be four digits from 1970 to 2037: 1969 and 2038 lie
    // just outside, "02026" has the right number but five characters, and "/" in "20/9" is the
    // character directly before "0".
    expect_runs({
        {{"--help"}, {}, help, "", 0},
        {{"-h", "--bogus"}, {}, help, "", 0},
        {{"--he"}, {}, help, "", 0},
        {{"--version"}, {}, version, "", 0},
        {{"--year=2026", "--", "EST5EDT"}, {}, "TZ \"EST5EDT\"\n" + built_in_2026, "", 0},
        {{"EST5EDT", "--ye", "2026"}, {}, "TZ \"EST5EDT\"\n" + built_in_2026, "", 0},
        {{"--year", "2026", "--", "-5X"},
         {},
         "TZ \"-5X\"\n"
         "  standard time  \"-5X\", at UTC (minutes_west 0)\n"
         "  daylight time  none: no daylight saving\n"
         "\n"
         "Changes of the clock in 2026: none\n",
         "",
         0},
        {{"--year", "1969"},
         {},
         "",
         "tickdate-rule: invalid year '1969': give one from 1970 to 2037\n" + try_help,
         2},
        {{"--year=2038"},
         {},
         "",
         "tickdate-rule: invalid year '2038': give one from 1970 to 2037\n" + try_help,
         2},
        {{"--year", "02026"},
         {},
         "",
         "tickdate-rule: invalid year '02026': give one from 1970 to 2037\n" + try_help,
         2},
        {{"--year"}, {}, "", "tickdate-rule: option '--year' requires an argument\n" + try_help, 2},
        {{"EST", "EDT"}, {}, "", "tickdate-rule: extra operand 'EDT'\n" + try_help, 2},
        {{"--bogus"}, {}, "", "tickdate-rule: unrecognized option '--bogus'\n" + try_help, 2},
        {{"--json=yes"},
         {},
         "",
         "tickdate-rule: option '--json' doesn't allow an argument\n" + try_help,
         2},
        // An option named by its beginning is named in full.
        {{"--js=yes"},
         {},
         "",
         "tickdate-rule: option '--json' doesn't allow an argument\n" + try_help,
         2},
        // Short options bundle: -h asks for the help, whatever follows it.
        {{"-hx"}, {}, help, "", 0},
        {{"-x", "--help"}, {}, "", "tickdate-rule: invalid option -- 'x'\n" + try_help, 2},
        {{"-xj"}, {}, "", "tickdate-rule: invalid option -- 'x'\n" + try_help, 2},
        {{"--=2026"}, {}, "", "tickdate-rule: unrecognized option '--=2026'\n" + try_help, 2},
        {{"--year", "20261"},
         {},
         "",
         "tickdate-rule: invalid year '20261': give one from 1970 to 2037\n" + try_help,
         2},
        // A lone dash is a value, not an option.
        {{"--year", "2026", "-"},
         {},
         "TZ \"-\"\n" + builtin_names_and_window +
             "  ignored        the value is shorter than three bytes, so the built-in rule "
             "stays\n" +
             builtin_changes_2026,
         "",
         1},
        {{"--year", "20/9"},
         {},
         "",
         "tickdate-rule: invalid year '20/9': give one from 1970 to 2037\n" + try_help,
         2},
    });
}

// The form for programs puts the same facts on one line: a single object and a newline. The text
// is compared as a string and not parsed, so the order of the keys and the lack of spaces are
// fixed here as well.
TEST(RuleCommand, Json) {
    // The zone lies 60 minutes east, so offset_seconds is -3600, counted west like minutes_west.
    // March 30, 2003 begins at 1048982400; adding 7200 and taking off 3600 for the zone gives the
    // start, 1048986000. The end, 03:00 daylight time on October 26, is 1067126400 + 10800 - 3600
    // for the shift - 3600 for the zone = 1067130000. The last daylight second, 2:59:59, has
    // before_isdst 2 and not 1; its hour comes round again once the clock goes back to 2:00:00.
    expect_runs({
        {{"--json", "--year", "2003", "CET-1CES,3,-1,0,7200,10,-1,0,10800,3600"},
         {},
         "{\"tz\":\"CET-1CES,3,-1,0,7200,10,-1,0,10800,3600\",\"source\":\"argument\","
         "\"reading\":\"rule_stored\",\"rule\":{\"minutes_west\":-60,\"std_name\":\"CET\","
         "\"dst_name\":\"CES\",\"start_month\":3,\"end_month\":10,\"start_week\":-1,"
         "\"end_week\":-1,\"start_day\":0,\"end_day\":0,\"start_time\":7200,"
         "\"end_time\":10800,\"shift\":3600},\"daylight_flag\":1,\"offset_seconds\":-3600,"
         "\"window_from_text\":true,\"rejected\":null,\"ignored\":[],\"warnings\":[],"
         "\"year\":2003,\"changes\":[{\"value\":1048986000,\"before\":\"3/30/2003 1:59:59\","
         "\"before_isdst\":0,\"after\":\"3/30/2003 3:00:00\",\"after_isdst\":1},"
         "{\"value\":1067130000,\"before\":\"10/26/2003 2:59:59\",\"before_isdst\":2,"
         "\"after\":\"10/26/2003 2:00:00\",\"after_isdst\":0}]}\n",
         "",
         0},
    });
}

// The same year and value succeed with status 0 in the Usage test, so the error and the 2 expected
// here can come only from where the output goes. Losing the description must not pass as success,
// or a caller that trusts the status would take missing output for an answer.
TEST(RuleCommand, UnwritableOutput) {
    // Two ways for a write to fail. Output to a full device may be accepted into a buffer and fail
    // only when it is flushed, so a command that looks at no more than its print calls could miss
    // it; a closed output has no open descriptor to write to. Both must end in the same message
    // and status.
    for (const Output output : {Output::dev_full, Output::closed}) {
        // The result's out is left unchecked, as neither kind of output can hand any text back to
        // the test.
        const command::Result result = run({"--year", "2026", "EST5EDT"}, {}, output);
        EXPECT_EQ(result.err, "tickdate-rule: cannot write standard output\n");
        EXPECT_EQ(result.status, 2);
    }
}

}  // namespace
