// tickdate_value(): a local date and time to its time value, through the
// C interface's lookup, which tells a reading that the clock shows once
// from one it skips or shows twice.
#include <bit>
#include <cstring>

#include "iso.h"
#include "item.h"
#include "module.h"
#include "scan.h"
#include "tickdate/character_class.h"

namespace tickdate::sqlite {

namespace {

// Both functions below, and the helpers they share, put this name before their errors, since SQL
// callers know them all as one function.
constexpr char value_function[] = "tickdate_value";

// What to give for a reading that the clock skips or shows twice.
enum class Policy { AsTickdate, Earliest, Latest, Null, Error, Ended };

// Ended means that the result, NULL or an error, is already set and the caller must return without
// setting another. A missing argument gives AsTickdate, which has no name that a statement could
// write.
Policy policy_argument(sqlite3_context* context, int argc, sqlite3_value** argv, int index) {
    if (index >= argc) {
        return Policy::AsTickdate;
    }
    static constexpr const char* names[] = {"earliest", "latest", "null", "error"};
    const auto* name = reinterpret_cast<const char*>(sqlite3_value_text(argv[index]));
    if (name == nullptr) {
        sqlite3_result_null(context);
        return Policy::Ended;
    }
    // The position in the list plus one is the enumerator, so the names must keep the order of
    // Policy: "latest" is at 1 and becomes 2, Policy::Latest. The comparison is exact, so "Latest"
    // is refused.
    for (int policy = 0; policy < 4; ++policy) {
        if (std::strcmp(name, names[policy]) == 0) {
            return static_cast<Policy>(policy + 1);
        }
    }
    fail(context, value_function,
         "the policy " + quoted_text(name) + " is none of earliest, latest, null, error");
    return Policy::Ended;
}

// The value of a reading that the clock skips or shows twice, or the
// call's end.
void give_ambiguous(sqlite3_context* context, const tickdate_local_lookup& lookup, Policy policy,
                    const std::string& reading) {
    // A skipped reading has no pass of its own, so earliest and latest both give the transition.
    // They differ only for a reading shown twice, where they choose between its two passes.
    const bool skipped = lookup.kind == TICKDATE_LOCAL_SKIPPED;
    switch (policy) {
        case Policy::Earliest:
            sqlite3_result_int(context, skipped ? lookup.transition : lookup.first_pass);
            return;
        case Policy::Latest:
            sqlite3_result_int(context, skipped ? lookup.transition : lookup.second_pass);
            return;
        case Policy::Null:
            sqlite3_result_null(context);
            return;
        // Only Error arrives here, because give_value() deals with AsTickdate and Ended before it
        // calls this function.
        default:
            fail(context, value_function,
                 reading + (skipped ? " is skipped when the clock jumps forward"
                                    : " is shown twice when the clock falls back"));
            return;
    }
}

// The value at which the offset written with `reading` is in force.
void give_pass_with_offset(sqlite3_context* context, const tickdate_local_lookup& lookup,
                           const IsoTime& written, const std::string& words) {
    // The offset decides between the passes: for a reading shown twice, it picks the one during
    // which that offset is in force. An offset that the rule does not use at that reading is an
    // error, not a correction of the value.
    const OffsetPass pass = pass_with_offset(std::bit_cast<LocalLookup>(lookup), written.reading,
                                             written.offset_seconds);
    if (pass.match == OffsetMatch::InForce) {
        sqlite3_result_int(context, pass.value);
    } else if (pass.match == OffsetMatch::NotInForce) {
        char message[offset_message_size];
        const std::size_t length = format_offset_not_in_force(message, written.offset_seconds);
        fail(context, value_function, words + ": " + std::string(message, length));
    } else {
        fail(context, value_function, words + " has no time value under the rule");
    }
}

// The time value of `reading` (year from 1900, month from 0) under the
// rule at `rule_index`: the one its written offset names, when `written`
// has one, else as the policy at `rule_index + 1` asks.
void give_value(sqlite3_context* context, int argc, sqlite3_value** argv, int rule_index,
                const tickdate_broken_down_time& reading, const IsoTime* written,
                const std::string& words) {
    // The rule is read before the policy, so a NULL rule gives NULL even when the policy's name is
    // wrong. On a null zone the result is already set.
    const tickdate_zone* zone = rule_argument(context, argc, argv, rule_index, value_function);
    if (zone == nullptr) {
        return;
    }
    // The policy is checked even where it will not be used, so a misspelt one fails for a reading
    // that the clock shows once, and for one with a written offset.
    const Policy policy = policy_argument(context, argc, argv, rule_index + 1);
    if (policy == Policy::Ended) {
        return;
    }
    const tickdate_local_lookup lookup = tickdate_look_up_local(zone, &reading);
    // A written offset comes before every other case and overrides the policy, because it already
    // says which pass is meant.
    if (written != nullptr && written->has_offset) {
        give_pass_with_offset(context, lookup, *written, words);
    } else if (lookup.kind == TICKDATE_LOCAL_NONE) {
        fail(context, value_function, words + " has no time value under the rule");
    } else if (lookup.kind == TICKDATE_LOCAL_UNIQUE) {
        sqlite3_result_int(context, lookup.first_pass);
    } else if (policy == Policy::AsTickdate) {
        sqlite3_result_int(context, lookup.value);
    } else {
        give_ambiguous(context, lookup, policy, words);
    }
}

const char* after_blanks(const char* text) {
    while (is_space(*text)) {
        ++text;
    }
    return text;
}

// A date, month/day/year, or a date and its time, hours:minutes:seconds,
// separated by blanks, read as tickdate reads its arguments; the whole text,
// or false.
bool read_tickdate_date(const char* text, BrokenDownTime& reading) {
    const Scanned<int> date = scan_date(text, reading);
    // All three parts of the date are required, so "3/10" is refused.
    if (date.value != 3 || date.error != 0) {
        return false;
    }
    const char* rest = after_blanks(date.end);
    if (*rest != '\0') {
        // What follows the date must be set off by at least one blank and hold a colon somewhere,
        // so "3/10/2024 5" is refused instead of being taken for an hour.
        if (rest == date.end || std::strchr(rest, ':') == nullptr) {
            return false;
        }
        const Scanned<int> time = scan_time(rest, reading);
        // At least one part of the time must have been read, and only blanks may come after it;
        // otherwise trailing text would be silently dropped.
        if (time.value <= 0 || time.error != 0 || *after_blanks(time.end) != '\0') {
            return false;
        }
    }
    window_date(reading);
    return true;
}

// An ISO 8601 date and time, or a date alone, which is its midnight.
IsoRead read_iso_date(const char* text, std::size_t length) {
    static constexpr char midnight[] = "T00:00:00";
    constexpr std::size_t date_length = 10;
    // The length alone selects the date form. Other text of ten characters also gets the midnight
    // suffix, and its error then comes from read_iso_time() as usual.
    if (length != date_length) {
        return read_iso_time(text, length);
    }
    // The array holds 20 bytes, since sizeof midnight counts the closing zero: "2024-03-10"
    // becomes "2024-03-10T00:00:00", of which the 19 characters before the zero are read.
    char date_time[date_length + sizeof midnight];
    std::memcpy(date_time, text, date_length);
    std::memcpy(date_time + date_length, midnight, sizeof midnight);
    IsoRead read = read_iso_time(date_time, sizeof date_time - 1);
    // The reader's end points into the local array, which is gone after the return, so it is moved
    // to the end of the caller's text.
    read.end = text + length;
    return read;
}

const char* iso_error_words(IsoError error) {
    switch (error) {
        case IsoError::MissingPart:
            return "it ends, or holds something else, before the seconds";
        case IsoError::TextAfter:
            return "text follows the time";
        case IsoError::MonthOutOfRange:
            return "the month is not 01 to 12";
        case IsoError::DayOutOfRange:
            return "the day is not one of its month";
        case IsoError::HourOutOfRange:
            return "the hour is not 00 to 23";
        case IsoError::MinuteOutOfRange:
            return "the minute is not 00 to 59";
        case IsoError::SecondOutOfRange:
            return "the second is not 00 to 59";
        case IsoError::OffsetOutOfRange:
            return "the offset's hours are not 00 to 23 or its minutes or seconds not 00 to 59";
        // Callers ask only after ruling out IsoError::None, so this is the remaining error. An
        // enumerator added to IsoError without a case here would get these words too.
        default:
            return "a digit other than 0 follows the nanoseconds";
    }
}

}  // namespace

// A slash selects the parser, and both paths meet in give_value() with the rule at argument 1 and
// the policy at 2. Only the ISO path hands over a written offset.
void tickdate_value_of_text(sqlite3_context* context, int argc, sqlite3_value** argv) {
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (type != SQLITE_TEXT || text == nullptr) {
        fail(context, value_function, "the date is not text");
        return;
    }
    const auto length = static_cast<std::size_t>(sqlite3_value_bytes(argv[0]));
    // The parsers and strchr() below stop at the first zero byte, so anything after it would
    // otherwise be ignored without an error.
    if (std::strlen(text) != length) {
        fail(context, value_function, "the date holds a zero byte");
        return;
    }
    const std::string words = quoted_text(text);
    // tickdate's dates hold a "/", ISO 8601's never.
    if (std::strchr(text, '/') == nullptr) {
        const IsoRead read = read_iso_date(text, length);
        if (read.error != IsoError::None) {
            fail(context, value_function,
                 words + " is not an ISO 8601 date and time: " + iso_error_words(read.error));
            return;
        }
        give_value(context, argc, argv, 1,
                   std::bit_cast<tickdate_broken_down_time>(read.time.reading), &read.time, words);
        return;
    }
    BrokenDownTime reading;
    if (!read_tickdate_date(text, reading)) {
        fail(context, value_function,
             words + " is not a date: month/day/year, with hours:minutes:seconds or without");
        return;
    }
    give_value(context, argc, argv, 1, std::bit_cast<tickdate_broken_down_time>(reading), nullptr,
               words);
}

// The arguments are read from left to right and the first that is NULL or unfit ends the call, so
// a NULL day gives NULL only if the year and month were acceptable.
void tickdate_value_of_fields(sqlite3_context* context, int argc, sqlite3_value** argv) {
    static constexpr const char* names[] = {"year", "month", "day", "hour", "minute", "second"};
    std::int32_t fields[6];
    for (int i = 0; i < 6; ++i) {
        if (!integer_argument(context, argv[i], value_function, names[i], fields[i])) {
            return;
        }
    }
    // The words are built before the shift to the C fields, so an error shows the numbers as the
    // statement gave them: 2024-3-10, not 124-2-10.
    const std::string words = "the reading " + std::to_string(fields[0]) + "-" +
                              std::to_string(fields[1]) + "-" + std::to_string(fields[2]) + " " +
                              std::to_string(fields[3]) + ":" + std::to_string(fields[4]) + ":" +
                              std::to_string(fields[5]);
    // Subtracted without wrapping: a year or month at the edge of 32 bits
    // has no time value.
    const std::int64_t year = std::int64_t{fields[0]} - 1900;
    const std::int64_t month = std::int64_t{fields[1]} - 1;
    // Subtracting can only go below the range, so the lower bound is the one to test: a month of
    // -2147483648 becomes -2147483649, which would not fit the field.
    if (year < INT32_MIN || month < INT32_MIN) {
        fail(context, value_function, words + " has no time value under the rule");
        return;
    }
    // The braces set the members not assigned below to zero, so the lookup reads no indeterminate
    // values.
    tickdate_broken_down_time reading{};
    reading.tm_year = static_cast<std::int32_t>(year);
    reading.tm_mon = static_cast<std::int32_t>(month);
    reading.tm_mday = fields[2];
    reading.tm_hour = fields[3];
    reading.tm_min = fields[4];
    reading.tm_sec = fields[5];
    // Six fields come first, so the rule is argument 6 and the policy 7, matching the registered
    // forms with six, seven and eight arguments.
    give_value(context, argc, argv, 6, reading, nullptr, words);
}

}  // namespace tickdate::sqlite
