// tickdate_local(), tickdate_iso() and tickdate_fields(): the local reading
// of a time value under a rule, through the C interface, written by the
// text layer.
#include <bit>
#include <cstddef>
#include <cstring>

#include "format.h"
#include "iso.h"
#include "module.h"

namespace tickdate::sqlite {

namespace {

// The time value argv[0] and its reading under the rule argv[rule_index].
bool local_reading(sqlite3_context* context, int argc, sqlite3_value** argv, int rule_index,
                   const char* function, std::int32_t& value, tickdate_broken_down_time& local) {
    if (!time_value_argument(context, argv[0], function, value)) {
        return false;
    }
    const tickdate_zone* zone = rule_argument(context, argc, argv, rule_index, function);
    if (zone == nullptr) {
        return false;
    }
    if (tickdate_local_time_of(zone, value, &local) == 0) {
        fail(context, function, std::to_string(value) + " has no local time under the rule");
        return false;
    }
    return true;
}

constexpr const char* field_names[] = {"year",   "month",   "day",     "hour",  "minute",
                                       "second", "weekday", "yearday", "is_dst"};
constexpr std::size_t field_count = sizeof field_names / sizeof field_names[0];

// Calendar fields as SQL's own date functions count them: months and days
// from 1, weekdays from 0 for Sunday, days of the year from 1; is_dst 1 on
// the daylight side of the clock, else 0.
std::int32_t field_value(const tickdate_broken_down_time& local, std::size_t field) {
    switch (field) {
        case 0:
            return local.tm_year + 1900;
        case 1:
            return local.tm_mon + 1;
        case 2:
            return local.tm_mday;
        case 3:
            return local.tm_hour;
        case 4:
            return local.tm_min;
        case 5:
            return local.tm_sec;
        case 6:
            return local.tm_wday;
        case 7:
            return local.tm_yday + 1;
        default:
            return local.tm_isdst > 0 ? 1 : 0;
    }
}

// The index of the field named by `argument`, or field_count when the
// call ends (NULL, or a name that is none of them).
std::size_t field_argument(sqlite3_context* context, sqlite3_value* argument) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_value_text(argument));
    if (name == nullptr) {
        sqlite3_result_null(context);
        return field_count;
    }
    for (std::size_t field = 0; field < field_count; ++field) {
        if (std::strcmp(name, field_names[field]) == 0 &&
            sqlite3_value_type(argument) == SQLITE_TEXT) {
            return field;
        }
    }
    fail(context, "tickdate_fields",
         "the field " + quoted_text(name) +
             " is none of year, month, day, hour, minute, second, weekday, yearday, is_dst");
    return field_count;
}

}  // namespace

void tickdate_local(sqlite3_context* context, int argc, sqlite3_value** argv) {
    std::int32_t value = 0;
    tickdate_broken_down_time local;
    if (!local_reading(context, argc, argv, 1, "tickdate_local", value, local)) {
        return;
    }
    char line[result_line_size];
    const std::size_t length = format_local_time(line, std::bit_cast<BrokenDownTime>(local));
    // The line without its newline.
    sqlite3_result_text(context, line, static_cast<int>(length - 1), SQLITE_TRANSIENT);
}

void tickdate_iso(sqlite3_context* context, int argc, sqlite3_value** argv) {
    std::int32_t value = 0;
    tickdate_broken_down_time local;
    if (!local_reading(context, argc, argv, 1, "tickdate_iso", value, local)) {
        return;
    }
    const auto reading = std::bit_cast<BrokenDownTime>(local);
    char text[iso_time_size];
    const std::size_t length = format_iso_time(text, reading, 0, 0, utc_offset_of(reading, value));
    sqlite3_result_text(context, text, static_cast<int>(length), SQLITE_TRANSIENT);
}

void tickdate_fields(sqlite3_context* context, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const std::size_t field = field_argument(context, argv[1]);
    std::int32_t value = 0;
    tickdate_broken_down_time local;
    if (field == field_count ||
        !local_reading(context, argc, argv, 2, "tickdate_fields", value, local)) {
        return;
    }
    sqlite3_result_int(context, field_value(local, field));
}

}  // namespace tickdate::sqlite
