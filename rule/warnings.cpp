/*
 * Puts the findings of a TZ check into sentences. foreign_warnings goes through them in order, and
 * message_of cuts the bytes concerned out of the text and picks the wording by kind, passing
 * names, offsets and wrapped numbers to a function for each group. What a finding's `number` means
 * depends on its kind: a choice of wording, seconds, minutes or a wrapped value. Read it only
 * under the matching kind.
 */
#include "warnings.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tickdate/calendar.h"
#include "words.h"

namespace tickdate {

namespace {

// What the suggestion for a zone name with a common rule covers.
std::string common_rule_note(const TzCheck& check) {
    std::string note = "; the suggestion gives that zone's local time from " +
                       decimal(check.common_first_year) + " to " + decimal(check.common_last_year);
    // The second clause is added only when convertible years lie before the first common one;
    // otherwise no history is missing.
    if (check.common_first_year > first_convertible_year) {
        note += ", and its history before " + decimal(check.common_first_year) +
                " cannot be written in tickdate's syntax";
    }
    return note;
}

// An offset of `seconds_west` as tickdate reads it: hours, then minutes and
// seconds where they are not zero, each part with the sign.
std::string offset_spelling(std::int64_t seconds_west) {
    // The sign is split off and repeated on each part, because tickdate reads every part by its
    // own sign: -20700 becomes "-5:-45", while "-5:45" would mean 4 hours 15 minutes east.
    const char* sign = seconds_west < 0 ? "-" : "";
    const std::int64_t magnitude = std::abs(seconds_west);
    // Appended, not `sign + decimal(...)`, which g++ 12's link-time
    // optimisation takes for a copy of unbounded size and warns of.
    std::string text(sign);
    text += decimal(magnitude / seconds_per_hour);
    // Tests the whole remainder of the hour, not the minutes alone, so that seconds stay the third
    // part: 3630 gives "1:0:30", where leaving out the zero would turn the seconds into minutes.
    if (magnitude % seconds_per_hour != 0) {
        text +=
            ":" + std::string(sign) + decimal(magnitude / seconds_per_minute % minutes_per_hour);
    }
    if (magnitude % seconds_per_minute != 0) {
        text += ":" + std::string(sign) + decimal(magnitude % seconds_per_minute);
    }
    return text;
}

// "\"Ame\" at UTC with daylight time \"ric\" in the built-in window".
std::string reading_summary(const ZoneReading& reading) {
    // The offset is taken from a zone made of the rule, as the conversions have it, and not from
    // the rule's minutes.
    const Zone zone = make_zone(reading.rule);
    std::string text = quoted(reading.rule.std_name) + " " + offset_words(zone.offset_seconds());
    if (reading.rule.dst_name[0] == '\0') {
        return text + " without daylight saving";
    }
    return text + " with daylight time " + quoted(reading.rule.dst_name) +
           (reading.stop == ReadingStop::RuleStored ? " in the window of the text"
                                                    : " in the built-in window");
}

// "read as UTC", "read as 16 minutes east of UTC".
std::string read_as_words(std::int64_t seconds_west) {
    // Zero has its own wording because offset_words gives "at UTC", which does not fit after "read
    // as".
    return seconds_west == 0 ? std::string("read as UTC") : "read as " + offset_words(seconds_west);
}

// The messages of the names' findings.
std::string name_message(std::string_view span, const ZoneReading& reading,
                         const TzFinding& finding) {
    // In the findings on names, number 0 stands for the standard name and any other number for the
    // daylight name.
    if (finding.kind == ForeignKind::QuotedName) {
        return quoted(span) + " is a quoted name, another program's syntax: tickdate takes " +
               (finding.number == 0
                    ? "the first three bytes as the name, " + quoted(reading.rule.std_name)
                    : "the three bytes after the offset as the daylight name, " +
                          quoted(reading.rule.dst_name));
    }
    if (finding.number == 0) {
        return "the name " + quoted(span) + " has more than three letters: tickdate takes " +
               quoted(reading.rule.std_name) + " and reads the rest as the offset";
    }
    return "the daylight name " + quoted(span) + " has more than three letters: tickdate takes " +
           (reading.stop >= ReadingStop::DaylightName
                ? quoted(reading.rule.dst_name) + " and reads the rest as the window"
                : std::string("no daylight name"));
}

// The messages of the offsets' findings.
std::string offset_message(std::string_view text, std::string_view span, const TzFinding& finding) {
    switch (finding.kind) {
        // The number is in seconds west. For "UTC+3" it is 10800, so the message says 3 hours west
        // and offers the opposite offset as "UTC-3", made of the text's first three bytes and the
        // spelling of -10800.
        case ForeignKind::UtcOffsetSign:
            return quoted(span) +
                   " counts the offset west of UTC, as every offset in tickdate's syntax does: "
                   "it is " +
                   offset_words(finding.number) + ", and " + offset_words(-finding.number) +
                   " is written " + std::string(text.substr(0, 3)) +
                   offset_spelling(-finding.number);
        // Here the number is in minutes, unlike the neighbouring cases, so it is printed directly
        // and must not go to offset_words.
        case ForeignKind::OffsetBeyondDay:
            return "the offset, " + decimal(finding.number) +
                   " minutes west, lies beyond 24 hours either way: the conversions use " +
                   duration_words(fallback_offset_seconds) + " west of UTC (" +
                   decimal(fallback_offset_seconds) + " seconds) instead";
        // The number is the sum of the parts by their own signs, in seconds west: "-5:30" gives
        // -18000 + 1800 = -16200, told as 4 hours 30 minutes east.
        case ForeignKind::MixedSignOffset:
            return "in the offset " + quoted(span) +
                   " each part has its own sign, so the hours count east and the rest west: " +
                   "it is " + offset_words(finding.number);
        // message_of sends here every kind it has no case for, so a new ForeignKind without its
        // own case would get this wording.
        default:
            return quoted(span) +
                   " after the daylight name is an offset of daylight time, another program's "
                   "syntax: here daylight time is the window's shift ahead of standard time";
    }
}

// Numbers in TZ are read modulo 2^32.
std::string wrapped_message(std::string_view span, const ZoneReading& reading,
                            const TzFinding& finding) {
    // Field 0 is the offset; others count the window's numbers from 1. A start month of 4294967297
    // is told as wrapping to 1.
    if (finding.field == 0) {
        return "the offset " + std::string(span) + " wraps to " + decimal(finding.number) + ": " +
               read_as_words(make_zone(reading.rule).offset_seconds());
    }
    return "the " + std::string(field_names[finding.field - 1]) + " " + std::string(span) +
           " wraps to " + decimal(finding.number);
}

// The message of one finding in the text `text`.
std::string message_of(std::string_view text, const TzCheck& check, const TzFinding& finding) {
    const ZoneReading& reading = check.reading;
    const std::string_view span = text.substr(finding.at, finding.length);
    switch (finding.kind) {
        case ForeignKind::AreaLocation:
            // Quotes the whole text, not just the span. A number other than 0 says that the
            // check's common years are set, which the note needs.
            return quoted(text) +
                   " looks like a zone name of another program's zone database, "
                   "which tickdate never reads: it reads " +
                   reading_summary(reading) +
                   (finding.number != 0 ? common_rule_note(check) : std::string());
        case ForeignKind::WindowForm:
            return quoted(span) +
                   " gives the window in another program's M/J form, which tickdate does not "
                   "read: here the window is nine numbers";
        case ForeignKind::QuotedName:
        case ForeignKind::LongName:
            return name_message(span, reading, finding);
        case ForeignKind::WrappedNumber:
            return wrapped_message(span, reading, finding);
        default:
            return offset_message(text, span, finding);
    }
}

}  // namespace

bool offset_beyond_day(const ZoneRule& rule) {
    // An offset exactly at either limit does not count as beyond.
    return rule.minutes_west < -max_offset_minutes || rule.minutes_west > max_offset_minutes;
}

std::vector<ForeignWarning> foreign_warnings(const char* tz_value, const TzCheck& check) {
    std::vector<ForeignWarning> warnings;
    warnings.reserve(static_cast<std::size_t>(check.count));
    for (std::int32_t i = 0; i < check.count; ++i) {
        // The check holds one suggestion for the whole value, so each of its warnings carries the
        // same one. The text is viewed only inside this loop; a null value must therefore come
        // with a count of 0.
        warnings.push_back({check.findings[i].kind, message_of(tz_value, check, check.findings[i]),
                            check.suggestion});
    }
    return warnings;
}

}  // namespace tickdate
