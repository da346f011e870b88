/*
 * Explains how a TZ value is read, for people and for programs. describe_rule() reads the value,
 * builds the zone from the rule found and gathers the ignored parts, the warnings and one year's
 * clock changes into a RuleDescription, which the write functions turn into text, JSON or warning
 * lines without reading the value again. Beside tickdate's own reading, read_foreign() parses the
 * same bytes by the syntax of other programs, and foreign_warnings() sets the two readings side by
 * side to say where they part and to suggest a spelling. The small helpers that quote bytes and
 * word offsets are shared by the writers and the messages, so a change to one shows in several
 * outputs.
 */
#include "rule_description.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common_rules.h"
#include "format.h"

namespace tickdate {

namespace {

constexpr std::int64_t seconds_per_day = 86400;
// The bound is inclusive: exactly 24 hours either way still counts as a usable offset, and 1441
// does not.
constexpr std::int32_t max_minutes_west_magnitude = 1440;
// One second less than a day, in either direction.
constexpr std::int32_t max_shift_magnitude = 86399;
// The letters of a name without its terminating null. The messages that speak of three letters and
// the comparison in is_utc_name() hold only while this is 3.
constexpr std::size_t name_length = zone_name_size - 1;

// Compares the ASCII ranges directly, so the answer does not change with the locale as that of
// isalpha() may, and a byte above 0x7f is simply no letter.
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Two values of tm_isdst mean daylight time; side_words() calls every other value standard time.
bool is_daylight(const BrokenDownTime& local) { return local.tm_isdst == 1 || local.tm_isdst == 2; }

std::string decimal(std::int64_t value) { return std::to_string(value); }

}  // namespace

// Maps a clock value to a year that can be listed, even when the value has no local date. A clock
// before 1970 gives the first listed year, and one past 32 bits, such as 3000000000, gives the
// last.
std::int32_t listed_year_of_clock(const Zone& zone, std::int64_t now) {
    if (now < 0) {
        return first_listed_year;
    }
    BrokenDownTime local;
    // The range test has to come before the cast, which would otherwise cut a large value down to
    // some unrelated 32-bit one.
    if (now > INT32_MAX || !local_time_of(zone, static_cast<TimeValue>(now), local)) {
        // A value without a local time lies at one end of the range. Within the first day after
        // the epoch that is the lower end, since an offset west can put the local date before it;
        // anything later is taken as the upper end.
        return now < 86400 ? first_listed_year : last_listed_year;
    }
    const std::int32_t year = local.tm_year + 1900;
    return year > last_listed_year ? last_listed_year : year;
}

namespace {

// --- Other programs' spelling ----------------------------------------------
//
// Other programs write "std offset [dst [offset] [,start[/time],end[/time]]]"
// where a name is three or more letters or <quoted>, the sign of an offset
// counts for all of its parts, and the window ends are Mm.w.d (day d of week
// w of month m, week 5 the last) or Jn (day n of a year without 29 February).
// Reading a value that way tells what was probably meant.

// An offset [+-]hours[:minutes[:seconds]], each part as written.
struct OffsetText {
    bool present = false;
    // Views into the text that was parsed, each with its sign if it has one, so they are valid
    // only as long as that text. Entries from `count` on stay empty.
    std::string_view parts[3];
    int count = 0;
    std::int64_t seconds = 0;      // unsigned later parts take the hours' sign
    // For "-4:30", `seconds` is -14400 - 1800 = -16200, while `own_seconds` is -14400 + 1800 =
    // -12600. The two agree when the hours have no minus or the later parts carry their own signs.
    std::int64_t own_seconds = 0;  // each part by its own sign, as this system reads it
};

// Looks at the first byte without a check, so `part` must not be empty. Parts that
// read_offset_part() has accepted hold at least one digit.
bool has_sign(std::string_view part) { return part[0] == '+' || part[0] == '-'; }

// Reads one signed number. On success `at` stands behind it; on failure `at` is back where it
// began and `part` is unchanged, but `value` may have been overwritten.
bool read_offset_part(std::string_view text, std::size_t& at, std::string_view& part,
                      std::int64_t& value) {
    const std::size_t begin = at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        ++at;
    }
    const std::size_t digits = at;
    value = 0;
    // Nine digits keep every sum below within 64 bits.
    while (at < text.size() && is_digit(text[at]) && at - digits < 9) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    // Fails when no digit follows the sign, and also when a tenth digit does: the number is
    // refused whole rather than cut after nine digits.
    if (at == digits || (at < text.size() && is_digit(text[at]))) {
        // Gives back a sign already stepped over, so that the caller sees the text as if nothing
        // had been tried.
        at = begin;
        return false;
    }
    part = text.substr(begin, at - begin);
    if (text[begin] == '-') {
        value = -value;
    }
    return true;
}

// Reads up to three parts. Without a first number it leaves both `offset` and `at` as they were,
// so callers learn from `present` whether there was an offset at all.
void read_offset_text(std::string_view text, std::size_t& at, OffsetText& offset) {
    static constexpr std::int64_t unit[] = {3600, 60, 1};
    std::int64_t value = 0;
    if (!read_offset_part(text, at, offset.parts[0], value)) {
        return;
    }
    offset.present = true;
    offset.count = 1;
    offset.seconds = value * unit[0];
    offset.own_seconds = offset.seconds;
    // Taken from the text and not from the value, because "-0" has the value 0 and would lose its
    // sign. In "-0:30" the minutes still count as negative, giving `seconds` = -1800.
    const bool hours_negative = offset.parts[0][0] == '-';
    while (offset.count < 3 && at < text.size() && text[at] == ':') {
        // Tries the part behind the colon on a copy of the position. In "5:x" the colon then stays
        // unread, and the caller finds it as text left over after the offset.
        std::size_t next = at + 1;
        std::string_view part;
        if (!read_offset_part(text, next, part, value)) {
            break;
        }
        at = next;
        // Has to be added before the sign is turned below, since this sum takes each part by its
        // own sign alone.
        offset.own_seconds += value * unit[offset.count];
        if (hours_negative && !has_sign(part)) {
            value = -value;
        }
        offset.seconds += value * unit[offset.count];
        offset.parts[offset.count++] = part;
    }
}

// True when the hours count east and a later part, written without a sign
// and not zero, counts west.
bool has_mixed_signs(const OffsetText& offset) {
    // "-4:30" is mixed; "-4:-30" has its own sign and "-4:00" adds nothing, so neither is. For an
    // absent offset `count` is 0 and the loop never looks at the empty first part.
    bool mixed = false;
    for (int i = 1; i < offset.count; ++i) {
        mixed = mixed || (offset.parts[0][0] == '-' && !has_sign(offset.parts[i]) &&
                          offset.parts[i].find_first_not_of('0') != std::string_view::npos);
    }
    return mixed;
}

// The offset in this system's spelling: each part carries its own sign.
std::string own_offset_spelling(const OffsetText& offset) {
    // Needs an offset that is present, because the first part is indexed below. "-4:30" becomes
    // "-4:-30", and parts that already carry a sign are copied as they stand.
    std::string text(offset.parts[0]);
    const bool hours_negative = offset.parts[0][0] == '-';
    for (int i = 1; i < offset.count; ++i) {
        text += ':';
        if (hours_negative && !has_sign(offset.parts[i])) {
            text += '-';
        }
        text += offset.parts[i];
    }
    return text;
}

// Returns an empty view and leaves `at` alone when no letter stands there; callers test for that
// with empty().
std::string_view read_letters(std::string_view text, std::size_t& at) {
    const std::size_t begin = at;
    while (at < text.size() && is_letter(text[at])) {
        ++at;
    }
    return text.substr(begin, at - begin);
}

// One end of a window in the M or J form, with its optional "/time", as
// this system's month, week form, day and time.
struct ForeignWindowEnd {
    std::int64_t month = 0;
    // 0 makes `day` a day of the month. 1 to 4 count Sundays from the start of the month, and -1
    // is the last Sunday; `day` then counts from that Sunday.
    std::int64_t week = 0;
    std::int64_t day = 0;
    std::int64_t time = 7200;  // 02:00, those programs' default
    bool expressible = false;  // this system has the same day
};

// Reads one to four digits without a sign and fails on a fifth. Unlike read_offset_part() it does
// not put `at` back on failure, so a caller has to give up the whole reading then.
bool read_small_number(std::string_view text, std::size_t& at, std::int64_t& value) {
    const std::size_t begin = at;
    value = 0;
    while (at < text.size() && is_digit(text[at]) && at - begin < 4) {
        value = value * 10 + (text[at] - '0');
        ++at;
    }
    return at > begin && (at == text.size() || !is_digit(text[at]));
}

// Reads one window end and leaves `at` behind it, so that the caller can look for the comma or the
// end of the text. On failure `at` and `end` may be half changed and are of no further use. A form
// that is well written but has no equivalent here still succeeds, with `expressible` false.
bool read_foreign_window_end(std::string_view text, std::size_t& at, ForeignWindowEnd& end) {
    if (at >= text.size()) {
        return false;
    }
    const char form = text[at++];
    if (form == 'M') {
        std::int64_t month = 0;
        std::int64_t week = 0;
        std::int64_t weekday = 0;
        // The order of the tests matters: each length check stands before the byte it protects,
        // and the ranges are tested only after all three numbers have been read.
        if (!read_small_number(text, at, month) || at >= text.size() || text[at++] != '.' ||
            !read_small_number(text, at, week) || at >= text.size() || text[at++] != '.' ||
            !read_small_number(text, at, weekday) || month < 1 || month > 12 || week < 1 ||
            week > 5 || weekday > 6) {
            return false;
        }
        // Only the n-th and the last Sunday have a week form here: other
        // weekdays count from a Sunday, not from the month's first of them.
        end = {month, week == 5 ? -1 : week, 0, end.time, weekday == 0};
    } else if (form == 'J') {
        std::int64_t julian = 0;
        if (!read_small_number(text, at, julian) || julian < 1 || julian > 365) {
            return false;
        }
        // Finds the month whose days include day n. For J100 the month moves on while 100 exceeds
        // 31, 59 and 90, and stops at April, whose last day is 120; the day is 100 - 90 = 10, so
        // April 10. The comparison is strict so that J31 stays January 31.
        std::int64_t month = 1;
        while (month < 12 && julian > days_before_month[month]) {
            ++month;
        }
        // Day n never counts 29 February, and neither does a day of a month.
        end = {month, 0, julian - days_before_month[month - 1], end.time, true};
    } else {
        return false;
    }
    if (at < text.size() && text[at] == '/') {
        ++at;
        // The time has the form of an offset, so a sign and up to three parts are accepted, and
        // the leading sign covers them all: "/-1:30" is -5400 seconds. A slash with no number
        // behind it fails the whole window end.
        OffsetText time;
        read_offset_text(text, at, time);
        if (!time.present) {
            return false;
        }
        end.time = time.seconds;
    }
    return true;
}

// The value as the other programs read it, as far as it follows their
// syntax.
struct ForeignReading {
    // The views point into the text given to read_foreign(). These fields are filled as far as the
    // reading gets, so they can be used for warnings even when `spelling` stays empty.
    std::string_view std_name;
    OffsetText std_offset;
    std::string_view dst_name;
    OffsetText dst_offset;
    std::string_view dst_offset_text;
    // The value in this system's spelling; empty when it does not follow
    // that syntax to its end or has no equivalent here.
    std::string spelling;
};

// Parses from left to right and returns early, with an empty spelling, at the first point where no
// equivalent can be written. Whatever was read up to then stays in the result, because
// foreign_warnings() needs the names and offsets by themselves.
ForeignReading read_foreign(std::string_view text) {
    ForeignReading foreign;
    std::size_t at = 0;
    foreign.std_name = read_letters(text, at);
    read_offset_text(text, at, foreign.std_offset);
    if (foreign.std_name.empty() || !foreign.std_offset.present) {
        return foreign;
    }
    foreign.dst_name = read_letters(text, at);
    // Remembered so that the daylight offset can be quoted exactly as it was written; the text is
    // empty when no offset follows the name.
    const std::size_t dst_offset_at = at;
    if (!foreign.dst_name.empty()) {
        read_offset_text(text, at, foreign.dst_offset);
        foreign.dst_offset_text = text.substr(dst_offset_at, at - dst_offset_at);
    }
    // A standard name shorter than three letters cannot be spelled here, and neither can text
    // behind the offset that does not begin with a daylight name, such as a window directly after
    // "EST5".
    if (foreign.std_name.size() < name_length || (at < text.size() && foreign.dst_name.empty())) {
        return foreign;
    }

    // Longer names are cut to the length that fits, so "CEST" becomes "CES"; the offset then
    // stands where tickdate looks for it.
    std::string spelling(foreign.std_name.substr(0, name_length));
    spelling += own_offset_spelling(foreign.std_offset);
    spelling += foreign.dst_name.substr(0, name_length);
    // Both offsets count west, so the daylight shift is standard minus daylight: "EST5EDT4" gives
    // 18000 - 14400 = 3600. Daylight time without an offset is one hour ahead. "IST-1GMT0" gives
    // -3600, daylight time behind standard time.
    const std::int64_t shift =
        foreign.dst_offset.present ? foreign.std_offset.seconds - foreign.dst_offset.seconds : 3600;
    if (shift < -max_shift_magnitude || shift > max_shift_magnitude) {
        return foreign;
    }
    if (at == text.size()) {
        // The shift is the last of nine numbers, so one other than an hour can be given only with
        // the whole window before it. "XST-10:30XDT-11" has the shift -37800 + 39600 = 1800 and
        // gets these eight numbers followed by 1800. Without a daylight name the shift is 3600 and
        // nothing is added.
        if (shift != 3600) {
            spelling += ",4,1,0,3600,10,-1,0,7200," + decimal(shift);
        }
        foreign.spelling = spelling;
        return foreign;
    }
    if (text[at] != ',') {
        return foreign;
    }
    if (at + 1 < text.size() && text[at + 1] != 'M' && text[at + 1] != 'J') {
        // A window of nine numbers already, unless a daylight offset
        // stands before it.
        if (!foreign.dst_offset.present) {
            // The numbers are copied unread: only the names and the offset before them needed a
            // new spelling. With a daylight offset there would be two statements of the shift, so
            // no spelling is offered.
            foreign.spelling = spelling + std::string(text.substr(at));
        }
        return foreign;
    }
    ++at;
    ForeignWindowEnd start;
    ForeignWindowEnd end;
    // Both ends must parse, with a comma between them and nothing behind. The times are checked
    // against 32 bits because up to nine digits of hours are accepted and multiply into far larger
    // numbers.
    if (!read_foreign_window_end(text, at, start) || at >= text.size() || text[at++] != ',' ||
        !read_foreign_window_end(text, at, end) || at != text.size() || !start.expressible ||
        !end.expressible || start.time < INT32_MIN || start.time > INT32_MAX ||
        end.time < INT32_MIN || end.time > INT32_MAX) {
        return foreign;
    }
    // The order is the one in which the value lists its numbers, the same as in field_names.
    // "EST5EDT,M3.2.0,M11.1.0" becomes "EST5EDT,3,2,0,7200,11,1,0,7200,3600".
    for (const std::int64_t number : {start.month, start.week, start.day, start.time, end.month,
                                      end.week, end.day, end.time, shift}) {
        spelling += ',';
        spelling += decimal(number);
    }
    foreign.spelling = spelling;
    return foreign;
}

// Zone names of other programs' zone databases that name UTC.
constexpr std::string_view utc_names[] = {
    "UTC", "UCT", "GMT", "GMT0", "GMT+0", "GMT-0", "Greenwich", "Universal", "Zulu",
};

// The spelling for a zone name of another program's zone database, where
// one follows from the name alone: the UTC names, and Etc/GMT+h, which
// counts hours west as this system does.
std::string spelling_of_zone_name(std::string_view name) {
    // Only the part after the last slash counts, so "Etc/UTC" and "UTC" are treated alike.
    const std::size_t slash = name.rfind('/');
    const std::string_view last = slash == std::string_view::npos ? name : name.substr(slash + 1);
    for (const std::string_view utc : utc_names) {
        if (last == utc) {
            return "UTC0";
        }
    }
    // The length test makes sure that something follows the sign. "GMT+0" and "GMT-0" never get
    // here, since the list above has them.
    if (last.size() > 4 && last.substr(0, 3) == "GMT" && (last[3] == '+' || last[3] == '-')) {
        std::size_t at = 4;
        std::int64_t hours = 0;
        if (read_small_number(last, at, hours) && at == last.size() && hours <= 14) {
            // A plus is dropped and a minus kept: "Etc/GMT+5" becomes "GMT5" and "Etc/GMT-3"
            // becomes "GMT-3". The direction stays as it was because both count west.
            return std::string(last[3] == '-' ? "GMT-" : "GMT") + decimal(hours);
        }
    }
    return {};
}

// "America/New_York", "Etc/GMT+5", "/etc/localtime": a path before any
// comma.
bool is_zone_name(std::string_view text) {
    // The comma ends the search because a window may hold slashes of its own: in
    // "EST5EDT,M3.2.0/2,M11.1.0/2" only "EST5EDT" is examined, and it is no path.
    const std::string_view head = text.substr(0, text.find(','));
    if (head.find('/') == std::string_view::npos) {
        return false;
    }
    return std::all_of(head.begin(), head.end(), [](char c) {
        return is_letter(c) || is_digit(c) || c == '/' || c == '_' || c == '-' || c == '+' ||
               c == '.';
    });
}

// `bytes` between quotation marks: printable ASCII as it is, except that "
// and \ take a backslash, and any other byte as `prefix` and two hexadecimal
// digits.
std::string escaped(std::string_view bytes, const char* prefix) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string text = "\"";
    for (const char c : bytes) {
        // Where char is signed, a byte above 0x7f is negative, and shifting it would give no valid
        // index into `hex`. As unsigned char the two halves are 0 to 15.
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

// For a message or a line of text: other bytes as \xHH.
std::string quoted(std::string_view bytes) { return escaped(bytes, "\\x"); }

std::string plural(std::int64_t count, const char* unit) {
    return decimal(count) + " " + unit + (count == 1 ? "" : "s");
}

// "4 hours 30 minutes", "1 hour", "45 seconds"; "0 seconds" for none.
std::string duration_words(std::int64_t seconds) {
    std::string text;
    // Leaves out units that are zero and puts a space only between units that are written, so 3601
    // gives "1 hour 1 second".
    const auto add = [&text](std::int64_t count, const char* unit) {
        if (count != 0) {
            text += text.empty() ? "" : " ";
            text += plural(count, unit);
        }
    };
    // Expects a count that is not negative; callers pass the magnitude and word the direction
    // themselves. Hours are not gathered into days, so 90000 reads "25 hours".
    add(seconds / 3600, "hour");
    add(seconds / 60 % 60, "minute");
    add(seconds % 60, "second");
    return text.empty() ? "0 seconds" : text;
}

// Positive counts are west, as in the rule: -19800 reads "5 hours 30 minutes east of UTC".
std::string offset_words(std::int64_t seconds_west) {
    if (seconds_west == 0) {
        return "at UTC";
    }
    return duration_words(seconds_west < 0 ? -seconds_west : seconds_west) +
           (seconds_west < 0 ? " east of UTC" : " west of UTC");
}

bool offset_beyond_day(const ZoneRule& rule) {
    return rule.minutes_west < -max_minutes_west_magnitude ||
           rule.minutes_west > max_minutes_west_magnitude;
}

// The words come from zone.offset_seconds(), which the conversions use, and the number in brackets
// from the rule as it was read. For an offset beyond a day the two differ, and the added clause
// says why.
std::string standard_time_line(const Zone& zone) {
    const ZoneRule& rule = zone.rule();
    std::string line = quoted(rule.std_name) + ", " + offset_words(zone.offset_seconds()) +
                       " (minutes_west " + decimal(rule.minutes_west);
    if (offset_beyond_day(rule)) {
        line += ", beyond -1440..1440, so the conversions use 18000 seconds west";
    }
    return line + ")";
}

// An empty daylight name is the mark of a rule without daylight saving; the shift and the window
// mean nothing then.
std::string daylight_time_line(const ZoneRule& rule) {
    if (rule.dst_name[0] == '\0') {
        return "none: no daylight saving";
    }
    std::string shift;
    if (rule.shift == 0) {
        shift = "0 seconds ahead of standard time: the same clock";
    } else {
        // Widened to 64 bits before the sign is turned, because the lowest 32-bit number has no
        // positive counterpart in 32 bits.
        shift = duration_words(rule.shift < 0 ? -std::int64_t{rule.shift} : rule.shift) +
                (rule.shift < 0 ? " behind" : " ahead of") + " standard time";
    }
    return quoted(rule.dst_name) + ", " + shift + " (shift " + decimal(rule.shift) + ")";
}

constexpr const char* month_names[] = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December",
};
constexpr const char* weekday_names[] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
};
// Serves weeks counted from either end of the month, by magnitude: 2 and -2 both use "second".
constexpr const char* week_ordinals[] = {"first", "second", "third", "fourth"};
constexpr const char* field_ordinals[] = {
    "first", "second", "third", "fourth", "fifth", "sixth", "seventh", "eighth", "ninth",
};
// In the order of the numbers in the value, and indexed by the rejected field less one. The names
// also appear in the JSON output, so rewording one changes that as well.
constexpr const char* field_names[] = {
    "start month", "start week", "start day", "start time", "end month",
    "end week",    "end day",    "end time",  "shift",
};

// "the first Sunday of April", "the Wednesday after the last Sunday of
// October", "April 10".
std::string window_day_words(std::int32_t month, std::int32_t week, std::int32_t day) {
    // Expects a month in 1..12, a week in -4..4 and, unless the week is 0, a day in 0..6, since
    // each of them indexes a table without a check.
    const std::string month_name = month_names[month - 1];
    if (week == 0) {
        std::string text = month_name + " " + decimal(day);
        const std::int32_t length = days_before_month[month] - days_before_month[month - 1];
        // days_before_month gives February 28 days, so its 29th is handled apart: it exists in
        // leap years only. April 31 takes the next branch and is worded as past the end of April.
        if (month == 2 && day == 29) {
            text += " (March 1 in common years)";
        } else if (day > length + (month == 2 ? 1 : 0)) {
            text += " (past the end of " + month_name + ")";
        }
        return text;
    }
    // -1 is plainly "last", and lower weeks count back from there: -2 takes week_ordinals[1] and
    // reads "second last".
    std::string sunday = week == -1 ? std::string("last")
                         : week > 0 ? std::string(week_ordinals[week - 1])
                                    : std::string(week_ordinals[-week - 1]) + " last";
    sunday += " Sunday of " + month_name;
    if (day == 0) {
        return "the " + sunday;
    }
    // The day counts on from the Sunday and not from the start of the month, so week 1 with day 3
    // is the Wednesday after the first Sunday, which may come after the month's second Wednesday.
    return "the " + std::string(weekday_names[day]) + " after the " + sunday;
}

// "01:00", "01:00:30"; a second outside the day as its number.
std::string second_of_day_words(std::int64_t second) {
    if (second < 0 || second >= seconds_per_day) {
        return "second " + decimal(second) +
               (second < 0 ? " (before the day starts)" : " (after the day ends)");
    }
    // Fits because the test above leaves at most 23:59:59, eight characters and the terminator.
    char text[16];
    const auto hours = static_cast<int>(second / 3600);
    const auto minutes = static_cast<int>(second / 60 % 60);
    const auto seconds = static_cast<int>(second % 60);
    if (seconds == 0) {
        std::snprintf(text, sizeof text, "%02d:%02d", hours, minutes);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    }
    return text;
}

// These words are values in the JSON output, so changing one changes what its readers receive. The
// switch has no default, which lets a compiler warn when an enumerator is added without a name;
// the same holds for failure_name() and form_name().
const char* reading_name(ReadingStop stop) {
    switch (stop) {
        case ReadingStop::Absent:
            return "absent";
        case ReadingStop::TooShort:
            return "too_short";
        case ReadingStop::NameOnly:
            return "name_only";
        case ReadingStop::NameAndOffset:
            return "name_and_offset";
        case ReadingStop::DaylightName:
            return "daylight_name";
        case ReadingStop::RuleStored:
            return "rule_stored";
        case ReadingStop::RuleRejected:
            return "rule_rejected";
    }
    return "";
}

const char* failure_name(RuleFailure failure) {
    switch (failure) {
        case RuleFailure::None:
            return "none";
        case RuleFailure::MissingComma:
            return "missing_comma";
        case RuleFailure::OutOfRange:
            return "out_of_range";
        case RuleFailure::ShiftOutOfRange:
            return "shift_out_of_range";
        case RuleFailure::TextAfterShift:
            return "text_after_shift";
    }
    return "";
}

const char* form_name(ForeignForm form) {
    switch (form) {
        case ForeignForm::AreaLocation:
            return "area_location";
        case ForeignForm::WindowForm:
            return "window_form";
        case ForeignForm::QuotedName:
            return "quoted_name";
        case ForeignForm::LongName:
            return "long_name";
        case ForeignForm::OffsetBeyondDay:
            return "offset_beyond_day";
        case ForeignForm::MixedSignOffset:
            return "mixed_sign_offset";
        case ForeignForm::DaylightOffset:
            return "daylight_offset";
        case ForeignForm::UtcOffsetSign:
            return "utc_offset_sign";
    }
    return "";
}

// The text from `at` to the next comma or the end.
std::string_view up_to_comma(std::string_view text, std::size_t at) {
    // The search starts one byte later, so a comma at `at` itself becomes part of the result and
    // does not leave it empty. `at` may equal the length of the text but not exceed it, or
    // substr() throws.
    const std::size_t end = text.find(',', at + 1);
    return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

// Fields are numbered from 1. 1 and 5 are the months and 2 and 6 the weeks; the default words
// describe the days, fields 3 and 7, whose range depends on the week before them.
const char* range_of_field(std::int32_t field) {
    switch (field) {
        case 1:
        case 5:
            return "1..12";
        case 2:
        case 6:
            return "-4..4";
        default:
            return "1..31 after week 0 and 0..6 after any other week";
    }
}

// Only for a reading that stopped at RuleRejected: the field number has to be 1 to 9 to index the
// two tables of names.
std::string rejection_sentence(std::string_view text, const ZoneReading& reading) {
    const std::int32_t field = reading.rejected_field;
    const std::string ordinal = field_ordinals[field - 1];
    const std::string name = field_names[field - 1];
    std::string sentence = "the rule after " + quoted(reading.rule.dst_name) + " fails at byte " +
                           decimal(static_cast<std::int64_t>(reading.rejected_at)) + ": ";
    switch (reading.failure) {
        case RuleFailure::MissingComma:
            sentence += "the " + ordinal + " number (" + name + ") has no comma before it";
            break;
        case RuleFailure::OutOfRange:
            sentence += "the " + ordinal + " number, the " + name + " " +
                        quoted(up_to_comma(text, reading.rejected_at)) + ", lies outside " +
                        range_of_field(field);
            break;
        case RuleFailure::ShiftOutOfRange:
            sentence += "the ninth number, the shift " +
                        quoted(up_to_comma(text, reading.rejected_at)) +
                        ", lies outside -86399..86399";
            break;
        case RuleFailure::TextAfterShift:
            sentence += "text follows the ninth number (the shift): " +
                        quoted(text.substr(reading.rejected_at));
            break;
        case RuleFailure::None:
            break;
    }
    return sentence + "; the built-in window stays";
}

// Covers what tickdate itself passed over, while foreign_warnings() covers what another program
// would have understood differently. `tz_value` is looked at only for a rejected rule, so it may
// be null when there was no value.
std::vector<std::string> ignored_parts(const char* tz_value, const ZoneReading& reading) {
    std::vector<std::string> ignored;
    if (reading.stop == ReadingStop::TooShort) {
        ignored.emplace_back("the value is shorter than three bytes, so the built-in rule stays");
    } else if (reading.stop == ReadingStop::RuleRejected) {
        ignored.push_back(rejection_sentence(tz_value, reading));
    }
    return ignored;
}

// Drops the count that fwrite() returns, so a failed write shows only in the stream's error flag.
void put(std::FILE* out, const std::string& text) { std::fwrite(text.data(), 1, text.size(), out); }

// A JSON string of raw bytes: any byte outside printable ASCII as \u00HH,
// the code point with the byte's value.
std::string json_string(std::string_view bytes) { return escaped(bytes, "\\u00"); }

// "\"Ame\" at UTC with daylight time \"ric\" in the built-in window".
std::string reading_summary(const ZoneReading& reading) {
    // Goes through make_zone() so that the summary states the offset the conversions use, which
    // differs from the rule's own when that lies beyond a day.
    const Zone zone = make_zone(reading.rule);
    std::string text = quoted(reading.rule.std_name) + " " + offset_words(zone.offset_seconds());
    if (reading.rule.dst_name[0] == '\0') {
        return text + " without daylight saving";
    }
    return text + " with daylight time " + quoted(reading.rule.dst_name) +
           (reading.stop == ReadingStop::RuleStored ? " in the window of the text"
                                                    : " in the built-in window");
}

// The reading as tickdate prints it, without the newline.
std::string reading_text(const BrokenDownTime& local) {
    char line[result_line_size];
    const std::size_t length = format_local_time(line, local);
    // Cuts the newline that ends every line of format_local_time(). The length has to be passed
    // because the buffer has no terminating null.
    return {line, length - 1};
}

const char* side_words(const BrokenDownTime& local) {
    return is_daylight(local) ? "daylight" : "standard";
}

}  // namespace

namespace {

// The common rule of a zone name of the tz database; null when the table
// has none.
const CommonRule* common_rule_of(std::string_view zone_name) {
    // Matches the whole name, letter case included. The loop variable is a reference, so the
    // returned pointer leads into the table itself and not to a copy.
    for (const CommonRule& rule : common_rules) {
        if (rule.zone == zone_name) {
            return &rule;
        }
    }
    return nullptr;
}

// What the suggestion for a zone name with a common rule covers.
std::string common_rule_note(const CommonRule& rule) {
    std::string note = "; the suggestion gives that zone's local time from " +
                       decimal(rule.first_year) + " to " + decimal(rule.last_year);
    // Speaks of earlier history only when the rule starts after the first listed year; otherwise
    // the suggestion already covers the listed years from their beginning.
    if (rule.first_year > first_listed_year) {
        note += ", and its history before " + decimal(rule.first_year) +
                " cannot be written in tickdate's syntax";
    }
    return note;
}

// True for "UTC" and "GMT" in any letter case.
bool is_utc_name(std::string_view name) {
    if (name.size() != name_length) {
        return false;
    }
    std::string upper(name);
    for (char& c : upper) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return upper == "UTC" || upper == "GMT";
}

// An offset of `seconds_west` as tickdate reads it: hours, then minutes and
// seconds where they are not zero, each part with the sign.
std::string offset_spelling(std::int64_t seconds_west) {
    const char* sign = seconds_west < 0 ? "-" : "";
    const std::int64_t magnitude = seconds_west < 0 ? -seconds_west : seconds_west;
    std::string text = sign + decimal(magnitude / 3600);
    // Tests the remainder of the hour, not the minutes, so that seconds keep the third place: 3601
    // is written "1:0:1", where "1:1" would mean one minute. East of UTC every part has its minus,
    // so -19800 is written "-5:-30".
    if (magnitude % 3600 != 0) {
        text += ":" + std::string(sign) + decimal(magnitude / 60 % 60);
    }
    if (magnitude % 60 != 0) {
        text += ":" + std::string(sign) + decimal(magnitude % 60);
    }
    return text;
}

// A spelling to copy from a terminal holds printable ASCII only; other bytes
// of the value can travel into it unread, and then there is none to offer.
std::string printable_only(std::string spelling) {
    // The test holds whether char is signed or not, since a byte above 0x7f is either negative or
    // too large. An empty result means that there is no suggestion, as it does in the warnings.
    const bool printable =
        std::all_of(spelling.begin(), spelling.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    return printable ? spelling : std::string();
}

}  // namespace

// Compares tickdate's reading with read_foreign()'s and adds a warning for each way in which they
// part. Several may apply to one value, and they then share one suggestion, which mends the value
// as a whole.
std::vector<ForeignWarning> foreign_warnings(const char* tz_value, const ZoneReading& reading) {
    std::vector<ForeignWarning> warnings;
    // Has to stand before the view is made, because a string_view cannot be built from a null
    // pointer.
    if (tz_value == nullptr || reading.stop == ReadingStop::Absent) {
        return warnings;
    }
    const std::string_view text = tz_value;
    if (text[0] == ':' || is_zone_name(text)) {
        // After a colon comes a zone name, a path, or a rule in the other
        // syntax; the rule itself is what was meant.
        const std::string_view name = text[0] == ':' ? text.substr(1) : text;
        // The table of common rules is asked first because it knows real windows;
        // spelling_of_zone_name() can give only fixed offsets.
        const CommonRule* common = common_rule_of(name);
        std::string spelling =
            common != nullptr ? std::string(common->value) : spelling_of_zone_name(name);
        // Behind a colon there may be a rule, as in ":EST5EDT". It is translated if it can be and
        // otherwise offered as it stands without the colon. A path that no table knows keeps an
        // empty spelling.
        if (spelling.empty() && !is_zone_name(name)) {
            spelling = read_foreign(name).spelling;
            spelling = spelling.empty() ? std::string(name) : spelling;
        }
        warnings.push_back({ForeignForm::AreaLocation,
                            quoted(text) +
                                " looks like a zone name of another program's zone database, "
                                "which tickdate never reads: it reads " +
                                reading_summary(reading) +
                                (common != nullptr ? common_rule_note(*common) : std::string()),
                            printable_only(std::move(spelling))});
        // A zone name gets this one warning only, since the checks below look for names, offsets
        // and windows that a path does not have.
        return warnings;
    }
    const ForeignReading foreign = read_foreign(text);
    std::string spelling = foreign.spelling;
    // Names without a slash arrive here too. "Zulu" has no offset, so read_foreign() gives
    // nothing, and the list of UTC names turns it into "UTC0".
    if (spelling.empty()) {
        spelling = spelling_of_zone_name(text);
    }
    // A suggestion equal to the value would tell the user nothing.
    if (spelling == text) {
        spelling.clear();
    }
    spelling = printable_only(std::move(spelling));
    // Each warning takes its own copy of `spelling`, which must therefore be final before the
    // first call and stay unmoved.
    const auto warn = [&](ForeignForm form, std::string message) {
        warnings.push_back({form, std::move(message), spelling});
    };

    const std::size_t dst_at = reading.offset_end;
    // A quoted name can stand at the start or where tickdate expects the daylight name, just
    // behind the offset. If both are quoted, only the first is reported.
    if (text[0] == '<' || (dst_at < text.size() && text[dst_at] == '<')) {
        const bool first = text[0] == '<';
        const std::size_t begin = first ? 0 : dst_at;
        const std::size_t close = text.find('>', begin);
        // With the closing bracket the name is shown whole, as "<+03>"; without one, three bytes
        // are shown, as many as tickdate takes.
        const std::string_view name =
            text.substr(begin, close == std::string_view::npos ? 3 : close + 1 - begin);
        warn(ForeignForm::QuotedName,
             quoted(name) + " is a quoted name, another program's syntax: tickdate takes " +
                 (first ? "the first three bytes as the name, " + quoted(reading.rule.std_name)
                        : "the three bytes after the offset as the daylight name, " +
                              quoted(reading.rule.dst_name)));
    }

    if (foreign.std_name.size() > name_length) {
        warn(ForeignForm::LongName, "the name " + quoted(foreign.std_name) +
                                        " has more than three letters: tickdate takes " +
                                        quoted(reading.rule.std_name) +
                                        " and reads the rest as the offset");
    }
    if (foreign.dst_name.size() > name_length) {
        // The comparisons of `stop` with >= rely on ReadingStop being declared in the order of how
        // far a reading got. From DaylightName on there is a daylight name to quote.
        warn(ForeignForm::LongName,
             "the daylight name " + quoted(foreign.dst_name) +
                 " has more than three letters: tickdate takes " +
                 (reading.stop >= ReadingStop::DaylightName
                      ? quoted(reading.rule.dst_name) + " and reads the rest as the window"
                      : std::string("no daylight name")));
    }

    // Only a sign that was written out raises the doubt: "UTC+3" is warned about and "UTC3" is
    // not. "UTC+3" is reported as 3 hours west, with "UTC-3" as the way to write 3 hours east.
    // Offsets beyond a day are left to the next check, because the zone then uses a replacement
    // and the message would not fit the text.
    if (reading.stop >= ReadingStop::NameAndOffset && is_utc_name(foreign.std_name) &&
        foreign.std_offset.present && has_sign(foreign.std_offset.parts[0]) &&
        !offset_beyond_day(reading.rule)) {
        const std::int64_t seconds_west = make_zone(reading.rule).offset_seconds();
        if (seconds_west != 0) {
            warn(ForeignForm::UtcOffsetSign,
                 quoted(text.substr(0, reading.offset_end)) +
                     " counts the offset west of UTC, as every offset in tickdate's syntax does: "
                     "it is " +
                     offset_words(seconds_west) + ", and " + offset_words(-seconds_west) +
                     " is written " + std::string(foreign.std_name) +
                     offset_spelling(-seconds_west));
        }
    }

    if (reading.stop >= ReadingStop::NameAndOffset && offset_beyond_day(reading.rule)) {
        warn(ForeignForm::OffsetBeyondDay,
             "the offset, " + decimal(reading.rule.minutes_west) +
                 " minutes west, lies beyond 24 hours either way: the conversions use 5 hours "
                 "west of UTC (18000 seconds) instead");
    }

    for (const OffsetText* offset : {&foreign.std_offset, &foreign.dst_offset}) {
        if (has_mixed_signs(*offset)) {
            // The text is put together again from the parts, since the structure keeps no view of
            // the whole offset. For "-3:30" the message ends in "2 hours 30 minutes east of UTC",
            // from -10800 + 1800 = -9000.
            std::string written(offset->parts[0]);
            for (int i = 1; i < offset->count; ++i) {
                written += ":" + std::string(offset->parts[i]);
            }
            warn(ForeignForm::MixedSignOffset,
                 "in the offset " + quoted(written) +
                     " each part has its own sign, so the hours count east and the rest west: " +
                     "it is " + offset_words(offset->own_seconds));
        }
    }

    if (foreign.dst_offset.present) {
        warn(ForeignForm::DaylightOffset,
             quoted(foreign.dst_offset_text) +
                 " after the daylight name is an offset of daylight time, another program's "
                 "syntax: here daylight time is the window's shift ahead of standard time");
    }

    for (std::size_t comma = text.find(','); comma != std::string_view::npos;
         comma = text.find(',', comma + 1)) {
        // Asks for a digit behind the letter, so that other text beginning with M or J is not
        // taken for a window form. The length test comes first and covers both bytes.
        if (comma + 2 < text.size() && (text[comma + 1] == 'M' || text[comma + 1] == 'J') &&
            is_digit(text[comma + 2])) {
            warn(ForeignForm::WindowForm,
                 quoted(text.substr(comma)) +
                     " gives the window in another program's M/J form, which tickdate does not "
                     "read: here the window is nine numbers");
            // The end of the window usually has the same form as its start; the text quoted from
            // the first comma on already shows both, so one warning is enough.
            break;
        }
    }
    return warnings;
}

// The reading comes first because everything else depends on it: the zone is built from its rule,
// the ignored parts and warnings interpret where it stopped, and the changes are computed from the
// zone.
RuleDescription describe_rule(TzSource source, const char* tz_value, std::int32_t year) {
    RuleDescription description;
    description.source = source;
    description.tz_value = tz_value;
    description.reading = read_tz_value(tz_value);
    description.zone = make_zone(description.reading.rule);
    description.ignored = ignored_parts(tz_value, description.reading);
    description.warnings = foreign_warnings(tz_value, description.reading);
    description.year = year;
    const YearClockChanges changes = clock_changes(description.zone, year);
    // Takes only the first `count` entries, the ones that hold a change.
    description.changes.assign(changes.changes, changes.changes + changes.count);
    return description;
}

// 0 when the whole value was used and nothing in it looks like another syntax, otherwise 1. A
// value that was read in full can still give 1 because of a warning.
int description_status(const RuleDescription& description) {
    return description.ignored.empty() && description.warnings.empty() ? 0 : 1;
}

void write_description_text(const RuleDescription& description, std::FILE* out) {
    const ZoneRule& rule = description.zone.rule();
    std::string text;
    // Any source but Unset needs a `tz_value` that is not null, since it is quoted below.
    // write_description_json() tests the pointer itself instead.
    if (description.source == TzSource::Unset) {
        text = "TZ not set: the built-in rule\n";
    } else {
        text = "TZ " + quoted(description.tz_value);
        if (description.source == TzSource::Environment) {
            text += " (from the environment)";
        }
        if (description.reading.stop == ReadingStop::Absent) {
            text += ": the built-in rule";
        }
        text += '\n';
    }
    text += "  standard time  " + standard_time_line(description.zone) + "\n";
    text += "  daylight time  " + daylight_time_line(rule) + "\n";
    // Without a daylight name there is no window to describe. In the start line a negative shift
    // is added to start_time: 7200 with a shift of -3600 is shown as 01:00 standard time. The sum
    // is made in 64 bits, so it cannot overflow.
    if (rule.dst_name[0] != '\0') {
        text += description.reading.stop == ReadingStop::RuleStored
                    ? "  window         from the value\n"
                    : "  window         built in\n";
        // Daylight time behind standard time starts when its clock reaches
        // start_time, the shift earlier in standard time.
        text += "    starts       " +
                window_day_words(rule.start_month, rule.start_week, rule.start_day) + ", " +
                (rule.shift < 0 ? second_of_day_words(std::int64_t{rule.start_time} + rule.shift) +
                                      " standard time (start_time " + decimal(rule.start_time) +
                                      " plus the shift)\n"
                                : second_of_day_words(rule.start_time) + " standard time\n");
        text += "    ends         " +
                window_day_words(rule.end_month, rule.end_week, rule.end_day) + ", " +
                second_of_day_words(rule.end_time) + " daylight time\n";
    }
    for (const std::string& ignored : description.ignored) {
        text += "  ignored        " + ignored + "\n";
    }
    text += "\nChanges of the clock in " + decimal(description.year) + ":";
    if (description.changes.empty()) {
        text += " none";
    }
    text += '\n';
    for (const ClockChange& change : description.changes) {
        // Shows one instant by two clocks, the reading before the change and the one after it,
        // each with the side it belongs to.
        text += "  " + decimal(change.value) + "  " + reading_text(change.before) + " " +
                side_words(change.before) + " -> " + reading_text(change.after) + " " +
                side_words(change.after) + "\n";
    }
    put(out, text);
}

namespace {

// JSON members appended to an object or array that `text` has opened: the
// comma before every member but the first, then the name.
void json_name(std::string& text, const char* name) {
    // The last byte alone decides about the comma, so `text` must not be empty. A string value
    // ends in a quotation mark, and a bracket inside it is therefore never taken for an opening
    // one. Elements of an array pass a null name.
    if (text.back() != '{' && text.back() != '[') {
        text += ',';
    }
    if (name != nullptr) {
        text += '"';
        text += name;
        text += "\":";
    }
}

void json_number(std::string& text, const char* name, std::int64_t value) {
    json_name(text, name);
    text += decimal(value);
}

void json_bytes(std::string& text, const char* name, std::string_view bytes) {
    json_name(text, name);
    text += json_string(bytes);
}

// null, true, false, or the opening of an object or array.
void json_literal(std::string& text, const char* name, const char* literal) {
    // When `literal` opens an object or array, the caller has to append the closing bracket itself
    // after the last member.
    json_name(text, name);
    text += literal;
}

// The members stand in pairs of start and end, which is not the order of the nine numbers in the
// value.
void json_rule(std::string& text, const ZoneRule& rule) {
    json_literal(text, "rule", "{");
    json_number(text, "minutes_west", rule.minutes_west);
    json_bytes(text, "std_name", rule.std_name);
    json_bytes(text, "dst_name", rule.dst_name);
    json_number(text, "start_month", rule.start_month);
    json_number(text, "end_month", rule.end_month);
    json_number(text, "start_week", rule.start_week);
    json_number(text, "end_week", rule.end_week);
    json_number(text, "start_day", rule.start_day);
    json_number(text, "end_day", rule.end_day);
    json_number(text, "start_time", rule.start_time);
    json_number(text, "end_time", rule.end_time);
    json_number(text, "shift", rule.shift);
    text += '}';
}

}  // namespace

void write_description_json(const RuleDescription& description, std::FILE* out) {
    // Indexed by the numeric value of TzSource, so the names have to follow the order of its
    // enumerators.
    static constexpr const char* source_names[] = {"unset", "environment", "argument"};
    const ZoneReading& reading = description.reading;
    std::string text = "{";
    if (description.tz_value == nullptr) {
        json_literal(text, "tz", "null");
    } else {
        json_bytes(text, "tz", description.tz_value);
    }
    json_bytes(text, "source", source_names[static_cast<int>(description.source)]);
    json_bytes(text, "reading", reading_name(reading.stop));
    json_rule(text, description.zone.rule());
    json_number(text, "daylight_flag", description.zone.daylight_flag());
    json_number(text, "offset_seconds", description.zone.offset_seconds());
    json_literal(text, "window_from_text",
                 reading.stop == ReadingStop::RuleStored ? "true" : "false");
    // The details are written only for a rejected rule, where the field number is at least 1 and
    // can index field_names. Otherwise the member is there with null, so readers find the same
    // members in every output.
    if (reading.stop == ReadingStop::RuleRejected) {
        json_literal(text, "rejected", "{");
        json_number(text, "field", reading.rejected_field);
        json_bytes(text, "name", field_names[reading.rejected_field - 1]);
        json_bytes(text, "failure", failure_name(reading.failure));
        json_number(text, "at", static_cast<std::int64_t>(reading.rejected_at));
        text += '}';
    } else {
        json_literal(text, "rejected", "null");
    }
    json_literal(text, "ignored", "[");
    for (const std::string& ignored : description.ignored) {
        json_bytes(text, nullptr, ignored);
    }
    text += ']';
    json_literal(text, "warnings", "[");
    for (const ForeignWarning& warning : description.warnings) {
        json_literal(text, nullptr, "{");
        json_bytes(text, "form", form_name(warning.form));
        json_bytes(text, "message", warning.message);
        // Keeps "no suggestion" apart from a string: it is written as null.
        if (warning.suggestion.empty()) {
            json_literal(text, "suggestion", "null");
        } else {
            json_bytes(text, "suggestion", warning.suggestion);
        }
        text += '}';
    }
    text += ']';
    json_number(text, "year", description.year);
    json_literal(text, "changes", "[");
    for (const ClockChange& change : description.changes) {
        json_literal(text, nullptr, "{");
        json_number(text, "value", change.value);
        json_bytes(text, "before", reading_text(change.before));
        json_number(text, "before_isdst", change.before.tm_isdst);
        json_bytes(text, "after", reading_text(change.after));
        json_number(text, "after_isdst", change.after.tm_isdst);
        text += '}';
    }
    text += "]}\n";
    put(out, text);
}

// Writes one line for each warning. Bytes of the value get into a message only through quoted() or
// as plain letters, and a suggestion is printable ASCII, so a newline in the value cannot split a
// line.
void write_warnings(const RuleDescription& description, std::FILE* err) {
    for (const ForeignWarning& warning : description.warnings) {
        std::string line = "tickdate-rule: warning: " + warning.message;
        if (!warning.suggestion.empty()) {
            line += " (probably meant: " + warning.suggestion + ")";
        }
        put(err, line + "\n");
    }
}

}  // namespace tickdate
