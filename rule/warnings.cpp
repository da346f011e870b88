/*
 * Finds the places where a TZ value looks written for another program and words a warning for
 * each. A zone name, or a value that starts with a colon, gets one warning and no further checks.
 * Other values are read a second time as foreign syntax, and a series of checks compares that
 * reading with tickdate's own, each adding to one shared list. The checks are independent, so one
 * value can bring several warnings; they all carry the same suggested spelling, worked out once
 * before the first check.
 */
#include "warnings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string_view>

#include "common_rules.h"
#include "foreign_syntax.h"
#include "tickdate/calendar.h"
#include "tickdate/character_class.h"
#include "words.h"

namespace tickdate {

namespace {

// zone_name_size has room for the terminator as well, so the letters of a name are one fewer.
constexpr std::size_t name_length = zone_name_size - 1;

// The common rule of a zone name of the tz database; null when the table
// has none.
const CommonRule* common_rule_of(std::string_view zone_name) {
    // The comparison is exact, including letter case. The result points into the table itself and
    // is not a copy.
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
    // Where the rule reaches back to the first year that converts, there is no earlier history to
    // excuse, so the note ends with the years.
    if (rule.first_year > first_convertible_year) {
        note += ", and its history before " + decimal(rule.first_year) +
                " cannot be written in tickdate's syntax";
    }
    return note;
}

// True for "UTC" and "GMT" in any letter case.
bool is_utc_name(std::string_view name) {
    // The whole name has to match, so "UTC0" or "GMTX" is turned away by its length before a copy
    // is made.
    if (name.size() != name_length) {
        return false;
    }
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), folded_case);
    return lower == "utc" || lower == "gmt";
}

// An offset of `seconds_west` as tickdate reads it: hours, then minutes and
// seconds where they are not zero, each part with the sign.
std::string offset_spelling(std::int64_t seconds_west) {
    const char* sign = seconds_west < 0 ? "-" : "";
    // Splitting the magnitude keeps the parts free of signs of their own, and the sign is then
    // written before each part. For -19800 the hours are 5 and the minutes 330 % 60 = 30, which
    // gives "-5:-30"; "-5:30" would mean 5 hours east less 30 minutes.
    const std::int64_t magnitude = std::abs(seconds_west);
    std::string text = sign + decimal(magnitude / seconds_per_hour);
    // Tests for minutes or seconds, not for minutes alone, so that seconds never slide into the
    // place of the minutes: 3605 gives "1:0:5".
    if (magnitude % seconds_per_hour != 0) {
        text +=
            ":" + std::string(sign) + decimal(magnitude / seconds_per_minute % minutes_per_hour);
    }
    if (magnitude % seconds_per_minute != 0) {
        text += ":" + std::string(sign) + decimal(magnitude % seconds_per_minute);
    }
    return text;
}

// A spelling to copy from a terminal holds printable ASCII only; other bytes
// of the value can travel into it unread, and then there is none to offer.
std::string printable_only(std::string spelling) {
    const bool printable =
        std::all_of(spelling.begin(), spelling.end(), [](char c) { return c >= 0x20 && c < 0x7f; });
    // An empty result means no suggestion, and write_warnings then prints none.
    return printable ? spelling : std::string();
}

// "\"Ame\" at UTC with daylight time \"ric\" in the built-in window".
std::string reading_summary(const ZoneReading& reading) {
    // Goes through make_zone so that the offset named is the one the conversions use, also where
    // the rule's own offset lies beyond a day.
    const Zone zone = make_zone(reading.rule);
    std::string text = quoted(reading.rule.std_name) + " " + offset_words(zone.offset_seconds());
    if (reading.rule.dst_name[0] == '\0') {
        return text + " without daylight saving";
    }
    return text + " with daylight time " + quoted(reading.rule.dst_name) +
           (reading.stop == ReadingStop::RuleStored ? " in the window of the text"
                                                    : " in the built-in window");
}

// The one warning for a zone name, a path or a value after a colon: the
// rule itself is what was meant.
ForeignWarning zone_name_warning(std::string_view text, const ZoneReading& reading) {
    // Lookups use the name without its colon, while the message below quotes the value as it was
    // given.
    const std::string_view name = text[0] == ':' ? text.substr(1) : text;
    const CommonRule* common = common_rule_of(name);
    // The table of common rules comes first because its value carries the daylight rule and the
    // years it holds for; spelling_of_zone_name is asked only when the table has no entry.
    std::string spelling =
        common != nullptr ? std::string(common->value) : spelling_of_zone_name(name);
    // What follows a colon may be a rule and not a name. It is then read as foreign syntax, and if
    // that yields no spelling, the text without the colon is offered. A zone name without a known
    // spelling keeps an empty suggestion.
    if (spelling.empty() && !is_zone_name(name)) {
        spelling = read_foreign(name).spelling;
        spelling = spelling.empty() ? std::string(name) : spelling;
    }
    return {ForeignForm::AreaLocation,
            quoted(text) +
                " looks like a zone name of another program's zone database, "
                "which tickdate never reads: it reads " +
                reading_summary(reading) +
                (common != nullptr ? common_rule_note(*common) : std::string()),
            printable_only(std::move(spelling))};
}

// The facts that the warnings of a value in another program's rule syntax
// share, and the list they go to.
struct Warnings {
    std::string_view text;
    // This and the other references point at objects of foreign_warnings or its caller, so a
    // Warnings object must not outlive that call.
    const ZoneReading& reading;
    const ForeignReading& foreign;
    std::string spelling;
    // Being a reference, the list can grow through the const method below.
    std::vector<ForeignWarning>& list;

    void warn(ForeignForm form, std::string message) const {
        list.push_back({form, std::move(message), spelling});
    }
};

void warn_quoted_name(const Warnings& w) {
    // The daylight name would begin where tickdate's reading of the offset ended. The bounds check
    // in the next condition covers a value that ends there.
    const std::size_t dst_at = w.reading.offset_end;
    if (w.text[0] != '<' && (dst_at >= w.text.size() || w.text[dst_at] != '<')) {
        return;
    }
    // If both names are quoted, only the first is reported.
    const bool first = w.text[0] == '<';
    const std::size_t begin = first ? 0 : dst_at;
    const std::size_t close = w.text.find('>', begin);
    // For "<+0530>-5:30" the '>' is at 6, so seven characters are quoted. Without a closing '>'
    // three bytes are shown, as many as a name takes.
    const std::string_view name =
        w.text.substr(begin, close == std::string_view::npos ? 3 : close + 1 - begin);
    w.warn(ForeignForm::QuotedName,
           quoted(name) + " is a quoted name, another program's syntax: tickdate takes " +
               (first ? "the first three bytes as the name, " + quoted(w.reading.rule.std_name)
                      : "the three bytes after the offset as the daylight name, " +
                            quoted(w.reading.rule.dst_name)));
}

// The lengths come from the foreign reading and the names quoted as taken from tickdate's own:
// "CEST" is reported as read "CES", with the T left to the offset. Both names can be too long, and
// then there are two warnings.
void warn_long_names(const Warnings& w) {
    if (w.foreign.std_name.size() > name_length) {
        w.warn(ForeignForm::LongName, "the name " + quoted(w.foreign.std_name) +
                                          " has more than three letters: tickdate takes " +
                                          quoted(w.reading.rule.std_name) +
                                          " and reads the rest as the offset");
    }
    // The comparison of stops relies on the order of ReadingStop: from DaylightName on, a rejected
    // rule included, there is a daylight name to quote; before that, none was taken.
    if (w.foreign.dst_name.size() > name_length) {
        w.warn(ForeignForm::LongName,
               "the daylight name " + quoted(w.foreign.dst_name) +
                   " has more than three letters: tickdate takes " +
                   (w.reading.stop >= ReadingStop::DaylightName
                        ? quoted(w.reading.rule.dst_name) + " and reads the rest as the window"
                        : std::string("no daylight name")));
    }
}

// Warns only where a sign was written: "UTC-5" is doubtful, "UTC5" is not. An offset beyond a day
// is left to its own warning, because the conversions do not use it. The presence test must stay
// ahead of the look at the first part.
void warn_utc_offset_sign(const Warnings& w) {
    if (w.reading.stop < ReadingStop::NameAndOffset || !is_utc_name(w.foreign.std_name) ||
        !w.foreign.std_offset.present || !has_sign(w.foreign.std_offset.parts[0]) ||
        offset_beyond_day(w.reading.rule)) {
        return;
    }
    const std::int64_t seconds_west = make_zone(w.reading.rule).offset_seconds();
    // Zero is the same in both directions. For "UTC-5", read as -18000 seconds west, the message
    // says that it is 5 hours east of UTC and that 5 hours west is written UTC5.
    if (seconds_west != 0) {
        w.warn(ForeignForm::UtcOffsetSign,
               quoted(w.text.substr(0, w.reading.offset_end)) +
                   " counts the offset west of UTC, as every offset in tickdate's syntax does: "
                   "it is " +
                   offset_words(seconds_west) + ", and " + offset_words(-seconds_west) +
                   " is written " + std::string(w.foreign.std_name) +
                   offset_spelling(-seconds_west));
    }
}

void warn_offset_beyond_day(const Warnings& w) {
    // Before NameAndOffset no offset has been read from the value, so there is none to complain
    // about.
    if (w.reading.stop >= ReadingStop::NameAndOffset && offset_beyond_day(w.reading.rule)) {
        w.warn(ForeignForm::OffsetBeyondDay,
               "the offset, " + decimal(w.reading.rule.minutes_west) +
                   " minutes west, lies beyond 24 hours either way: the conversions use " +
                   duration_words(fallback_offset_seconds) + " west of UTC (" +
                   decimal(fallback_offset_seconds) + " seconds) instead");
    }
}

void warn_mixed_signs(const Warnings& w) {
    // Standard and daylight offsets are tested alike, so a value can bring this warning twice.
    for (const OffsetText* offset : {&w.foreign.std_offset, &w.foreign.dst_offset}) {
        if (has_mixed_signs(*offset)) {
            // Rebuilds the offset from its parts for the message. In "-5:30" the parts are -5
            // hours and +30 minutes, together -16200 seconds, or 4 hours 30 minutes east of UTC.
            std::string written(offset->parts[0]);
            for (int i = 1; i < offset->count; ++i) {
                written += ":" + std::string(offset->parts[i]);
            }
            w.warn(ForeignForm::MixedSignOffset,
                   "in the offset " + quoted(written) +
                       " each part has its own sign, so the hours count east and the rest west: " +
                       "it is " + offset_words(offset->own_seconds));
        }
    }
}

void warn_daylight_offset(const Warnings& w) {
    // The presence of the offset is enough; its size is not compared with the window's shift.
    if (w.foreign.dst_offset.present) {
        w.warn(ForeignForm::DaylightOffset,
               quoted(w.foreign.dst_offset_text) +
                   " after the daylight name is an offset of daylight time, another program's "
                   "syntax: here daylight time is the window's shift ahead of standard time");
    }
}

void warn_window_form(const Warnings& w) {
    // Each comma is tried in turn, since the first one need not begin an M or J form. The size
    // test covers both characters read after the comma.
    for (std::size_t comma = w.text.find(','); comma != std::string_view::npos;
         comma = w.text.find(',', comma + 1)) {
        if (comma + 2 < w.text.size() && (w.text[comma + 1] == 'M' || w.text[comma + 1] == 'J') &&
            is_digit(w.text[comma + 2])) {
            w.warn(ForeignForm::WindowForm,
                   quoted(w.text.substr(comma)) +
                       " gives the window in another program's M/J form, which tickdate does not "
                       "read: here the window is nine numbers");
            // One warning will do, because the quoted text runs from this comma to the end of the
            // value: for "EST5EDT,M3.2.0,M11.1.0" it already holds both ends of the window.
            return;
        }
    }
}

// The spelling that every warning of a rule value offers.
std::string suggested_spelling(std::string_view text, const ForeignReading& foreign) {
    std::string spelling = foreign.spelling;
    if (spelling.empty()) {
        spelling = spelling_of_zone_name(text);
    }
    // Offering the value back unchanged would help nobody; the warnings then go out without a
    // suggestion.
    if (spelling == text) {
        spelling.clear();
    }
    return printable_only(std::move(spelling));
}

}  // namespace

bool offset_beyond_day(const ZoneRule& rule) {
    // Both limits themselves are still within range.
    return rule.minutes_west < -max_offset_minutes || rule.minutes_west > max_offset_minutes;
}

std::vector<ForeignWarning> foreign_warnings(const char* tz_value, const ZoneReading& reading) {
    std::vector<ForeignWarning> warnings;
    // Must come before the string_view is made, which may not be built from a null pointer.
    if (tz_value == nullptr || reading.stop == ReadingStop::Absent) {
        return warnings;
    }
    const std::string_view text = tz_value;
    // The checks below assume a value in rule form; on a zone name they would report its letters
    // as overlong names or odd offsets.
    if (text[0] == ':' || is_zone_name(text)) {
        warnings.push_back(zone_name_warning(text, reading));
        return warnings;
    }
    const ForeignReading foreign = read_foreign(text);
    // `w` refers to `foreign` and `warnings`, so both have to be declared before it. The order of
    // the calls below is the order in which the warnings are printed.
    const Warnings w{text, reading, foreign, suggested_spelling(text, foreign), warnings};
    warn_quoted_name(w);
    warn_long_names(w);
    warn_utc_offset_sign(w);
    warn_offset_beyond_day(w);
    warn_mixed_signs(w);
    warn_daylight_offset(w);
    warn_window_form(w);
    return warnings;
}

const char* form_name(ForeignForm form) {
    // In the order of ForeignForm.
    static constexpr const char* names[] = {
        "area_location",     "window_form",       "quoted_name",     "long_name",
        "offset_beyond_day", "mixed_sign_offset", "daylight_offset", "utc_offset_sign",
    };
    // Catches a missing or surplus name, but not a wrong order, and it holds only while
    // UtcOffsetSign is the last form. A new form needs its name at the same position.
    static_assert(std::size(names) == static_cast<std::size_t>(ForeignForm::UtcOffsetSign) + 1);
    return names[static_cast<std::size_t>(form)];
}

}  // namespace tickdate
