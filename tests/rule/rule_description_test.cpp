#include <gtest/gtest.h>

#include <cstdint>

#include "description.h"
#include "json_writer.h"
#include "text_writer.h"

namespace {

// The year tickdate-rule lists when none is asked for: the host clock's
// local year, kept within the years that convert.
TEST(ListedYearOfClock, KeepsTheClockWithinTheListedYears) {
    const tickdate::Zone built_in;
    const tickdate::Zone east = tickdate::zone_from_tz("CET-1");
    struct Case {
        const tickdate::Zone& zone;
        std::int64_t now;
        std::int32_t year;
    };
    const Case cases[] = {
        {built_in, -1, 1970},          // before 1970
        {built_in, 17999, 1970},       // 1970 with no local reading yet
        {built_in, 86399, 1970},       // the first day's last second
        {built_in, 1000000000, 2001},  // a reading of its own
        {east, 1072911599, 2003},      // 23:59:59 local on 31 December 2003
        {east, 1072911600, 2004},      // the first second of 2004 local
        {built_in, 2147483647, 2037},  // a reading in 2038
        {built_in, 2147483648, 2037},  // past the 32-bit values
        {built_in, std::int64_t{1} << 40, 2037},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tickdate::listed_year_of_clock(c.zone, c.now), c.year) << c.now;
    }
}

}  // namespace
