#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_command.h"

namespace {

using command::diagnostic;
using command::run;

// The largest single argument or environment string that execve takes:
// 32 pages of 4 KiB, including the terminating NUL.
constexpr std::size_t max_string = 32 * 4096 - 1;

// What one argument of a single byte does: "-" and "/" are switches, digits
// and the letters a-f and A-F are (hexadecimal) numbers too small to have a
// local date, and any other byte reads as the number 0.
std::string expected_error(unsigned char byte) {
    const std::string text(1, static_cast<char>(byte));
    if (byte == '-' || byte == '/') {
        return diagnostic("Switch " + text + " unknown");
    }
    int value = 0;
    if (byte >= '0' && byte <= '9') {
        value = byte - '0';
    } else if (byte >= 'a' && byte <= 'f') {
        value = byte - 'a' + 10;
    } else if (byte >= 'A' && byte <= 'F') {
        value = byte - 'A' + 10;
    }
    return diagnostic("Can not convert " + text + " (" + std::to_string(value) + ")");
}

TEST(HostileInput, EverySingleByteArgument) {
    for (int byte = 1; byte <= 255; ++byte) {
        const auto b = static_cast<unsigned char>(byte);
        const command::Result result = run({std::string(1, static_cast<char>(b))});
        EXPECT_EQ(result.out, "") << "byte " << byte;
        EXPECT_EQ(result.err, expected_error(b)) << "byte " << byte;
        EXPECT_EQ(result.status, 255) << "byte " << byte;
    }
}

TEST(HostileInput, EveryByteValueInArguments) {
    std::string all_bytes;
    for (int byte = 1; byte <= 255; ++byte) {
        all_bytes += static_cast<char>(byte);
    }
    // The text is written back unchanged, bytes 128-255 and "%" included.
    const command::Result result = run({"1000000000", all_bytes});
    EXPECT_EQ(result.out, "9/8/2001 21:46:40\n");
    EXPECT_EQ(result.err, diagnostic("Can not convert " + all_bytes + " (0)"));
    EXPECT_EQ(result.status, 255);
    // High bytes are neither white space nor digits nor letters.
    const command::Result high =
        run({"\xA0"
             "1/1/1970",
             "1/1/1970\xA0",
             "\xB9"
             "1e"});
    EXPECT_EQ(high.out, "");
    EXPECT_EQ(high.err, diagnostic("Can not convert \xA0"
                                   "1/1/1970 (0)"));
    const command::Result after = run({"1/1/1970\xA0",
                                       "\xB9"
                                       "1e"});
    EXPECT_EQ(after.out, "18000\n");
    EXPECT_EQ(after.err, diagnostic("Can not convert \xB9"
                                    "1e (0)"));
}

TEST(HostileInput, LargestArguments) {
    const std::string padded_number = std::string(max_string - 10, ' ') + "1000000000";
    const std::string padded_date = std::string(max_string - 8, '0') + "1/1/1970";
    const std::string letters(max_string, 'x');
    const command::Result result =
        run({padded_number, padded_date, "12/25/03", padded_date, letters});
    EXPECT_EQ(result.out, "9/8/2001 21:46:40\n18000\n1072328400\n18000\n");
    EXPECT_EQ(result.err, diagnostic("Can not convert " + letters + " (0)"));
    EXPECT_EQ(result.status, 255);
    // A time argument of the same size: minutes beyond 32 bits read as -1.
    const command::Result time = run({"12/25/03", "10:" + std::string(max_string - 3, '9')});
    EXPECT_EQ(time.out, "1072364340\n");
    EXPECT_EQ(time.status, 0);
}

TEST(HostileInput, LargestAndHighByteZoneRules) {
    struct Case {
        std::string tz;
        std::string out;
    };
    // The longest value an entry "TZ=..." can carry, made of a head, a run
    // of one byte and a tail.
    const auto longest = [](const std::string& head, char fill, const std::string& tail) {
        return head + std::string(max_string - 3 - head.size() - tail.size(), fill) + tail;
    };
    const std::vector<Case> cases = {
        // An offset of 131 thousand digits: zeros, then one hour west.
        {longest("ABC", '0', "1"), "9/9/2001 0:46:40\n"},
        // A rule whose shift has that many leading zeros is still read.
        {longest("ABC5DEF,4,1,0,3600,10,-1,0,7200,", '0', "1800"), "9/8/2001 21:16:40\n"},
        // Digits past 32 bits wrap: 4294967297 hours are one hour.
        {longest("ABC", '0', "4294967297"), "9/9/2001 0:46:40\n"},
        {"\x80\x81\x82"
         "5\xE9\xEA\xEB",
         "9/8/2001 21:46:40\n"},
        {"\xFF\xFE\xFD", "9/9/2001 1:46:40\n"},
        {"EST5EDT,4,1,0,3600,10,-1,0,7200,\xB3", "9/8/2001 21:46:40\n"},
        {longest("ABC5DEF,", '\xC0', ""), "9/8/2001 21:46:40\n"},
    };
    for (const Case& c : cases) {
        ASSERT_LE(c.tz.size() + 3, max_string);
        const command::Result result = run({"1000000000"}, {"TZ=" + c.tz});
        EXPECT_EQ(result.out, c.out) << c.tz.substr(0, 40);
        EXPECT_EQ(result.err, "") << c.tz.substr(0, 40);
        EXPECT_EQ(result.status, 0) << c.tz.substr(0, 40);
    }
}

}  // namespace
