/*
 * Supplies the wording shared by the program's outputs: numbers, offsets, days and times as
 * English phrases, byte strings in quotes, and fixed names for enumerators. Most functions build a
 * new string from their arguments and keep no state. Several look their words up in tables indexed
 * by the argument, so values must already be in range, and a table for an enumeration must keep
 * the order of its enumerators.
 */
#include "words.h"

#include <cstdio>
#include <iterator>

#include "format.h"
#include "tickdate/calendar.h"

namespace tickdate {

namespace {

std::string escaped(std::string_view bytes, const char* prefix) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text = "\"";
    for (const char c : bytes) {
        // Unsigned, so that the shift below gives an index from 0 to 15 for high bytes too.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            text += '\\';
            text += c;
        } else if (byte >= 0x20 && byte < 0x7f) {
            text += c;
        } else {
            text += prefix;
            text += hex[byte >> 4];
            text += hex[byte & 0xf];
        }
    }
    text += '"';
    return text;
}

std::string plural(std::int64_t count, const char* unit) {
    return decimal(count) + " " + unit + (count == 1 ? "" : "s");
}

constexpr const char* month_names[] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};
constexpr const char* weekday_names[] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
};
// Four entries, so weeks counted from either end may go up to four.
constexpr const char* week_ordinals[] = {"first", "second", "third", "fourth"};

// "April 10", with a note where the day lies past the month's end.
std::string month_day_words(std::int32_t month, std::int32_t day) {
    const std::string month_name = month_names[month - 1];
    std::string text = month_name + " " + decimal(day);
    // The month's length in a common year, from the starts of two neighbouring months: February is
    // 59 - 31 = 28. For December this asks for the start of a thirteenth month.
    const std::int32_t length = month_start_yday(month, 0) - month_start_yday(month - 1, 0);
    // February 29 exists in some years, so it gets a note of its own, and only from February 30 on
    // is the day called past the end. In April that begins at 31.
    if (month == 2 && day == 29) {
        text += " (March 1 in common years)";
    } else if (day > length + (month == 2 ? 1 : 0)) {
        text += " (past the end of " + month_name + ")";
    }
    return text;
}

}  // namespace

// The names and the ordinals below share one index: entry 3 is the "start time" and the "fourth"
// number.
const char* const field_names[9] = {
    "start month", "start week", "start day", "start time", "end month",
    "end week",    "end day",    "end time",  "shift",
};
const char* const field_ordinals[9] = {
    "first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth",
};

std::string decimal(std::int64_t value) { return std::to_string(value); }

std::string quoted(std::string_view bytes) { return escaped(bytes, "\\x"); }

std::string json_string(std::string_view bytes) { return escaped(bytes, "\\u00"); }

// Expects a length that is not negative; callers strip the sign first. Parts that are zero are
// left out, so 19800 gives "5 hours 30 minutes", and zero itself needs the fallback at the end.
std::string duration_words(std::int64_t seconds) {
    std::string text;
    const auto add = [&text](std::int64_t count, const char* unit) {
        if (count != 0) {
            text += text.empty() ? "" : " ";
            text += plural(count, unit);
        }
    };
    add(seconds / seconds_per_hour, "hour");
    add(seconds / seconds_per_minute % minutes_per_hour, "minute");
    add(seconds % seconds_per_minute, "second");
    return text.empty() ? "0 seconds" : text;
}

std::string offset_words(std::int64_t seconds_west) {
    if (seconds_west == 0) {
        return "at UTC";
    }
    return duration_words(seconds_west < 0 ? -seconds_west : seconds_west) +
           (seconds_west < 0 ? " east of UTC" : " west of UTC");
}

std::string window_day_words(std::int32_t month, std::int32_t week, std::int32_t day) {
    // Week 0 marks a fixed date, where `day` is the day of the month. Otherwise `day` counts from
    // a Sunday.
    if (week == 0) {
        return month_day_words(month, day);
    }
    // Negative weeks count from the month's end: -1 is "last", and -2 takes entry 1, "second
    // last".
    std::string sunday = week == -1 ? std::string("last")
                         : week > 0 ? std::string(week_ordinals[week - 1])
                                    : std::string(week_ordinals[-week - 1]) + " last";
    sunday += " Sunday of " + std::string(month_names[month - 1]);
    if (day == 0) {
        return "the " + sunday;
    }
    // Month 4, week 1, day 3 is "the Wednesday after the first Sunday of April", which need not be
    // April's first Wednesday.
    return "the " + std::string(weekday_names[day]) + " after the " + sunday;
}

std::string second_of_day_words(std::int64_t second) {
    // Starts moved by a negative shift can fall before midnight. Such seconds are given as plain
    // numbers, which also keeps the hours below within 0 to 23 and the text within its buffer.
    if (second < 0 || second >= seconds_per_day) {
        return "second " + decimal(second) +
               (second < 0 ? " (before the day starts)" : " (after the day ends)");
    }
    char text[16];
    const auto hours = static_cast<int>(second / seconds_per_hour);
    const auto minutes = static_cast<int>(second / seconds_per_minute % minutes_per_hour);
    const auto seconds = static_cast<int>(second % seconds_per_minute);
    if (seconds == 0) {
        std::snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    }
    return text;
}

std::string reading_text(const BrokenDownTime& local) {
    char line[result_line_size];
    const std::size_t length = format_local_time(line, local);
    // Leaves off the last character that format_local_time counts, so that more text can follow on
    // the same line; the length must therefore be at least 1.
    return {line, length - 1};
}

const char* side_words(const BrokenDownTime& local) {
    return is_daylight(static_cast<DstClass>(local.tm_isdst)) ? "daylight" : "standard";
}

const char* reading_name(ReadingStop stop) {
    // In the order of ReadingStop.
    static constexpr const char* names[] = {
        "absent",        "too_short",   "name_only",     "name_and_offset",
        "daylight_name", "rule_stored", "rule_rejected",
    };
    // Compares the count only; the order has to be kept by hand, with RuleRejected last.
    static_assert(std::size(names) == static_cast<std::size_t>(ReadingStop::RuleRejected) + 1);
    return names[static_cast<std::size_t>(stop)];
}

const char* failure_name(RuleFailure failure) {
    // In the order of RuleFailure.
    static constexpr const char* names[] = {
        "none", "missing_comma", "out_of_range", "shift_out_of_range", "text_after_shift",
    };
    // The same check for failures, which relies on TextAfterShift staying last.
    static_assert(std::size(names) == static_cast<std::size_t>(RuleFailure::TextAfterShift) + 1);
    return names[static_cast<std::size_t>(failure)];
}

}  // namespace tickdate
