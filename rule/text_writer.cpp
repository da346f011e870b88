/*
 * Turns a finished RuleDescription into lines for a person to read. Small helpers each return a
 * piece of text, write_description_text joins them in a fixed order and writes the result in one
 * go, and write_warnings puts the warnings on a stream of their own. Nothing is computed about the
 * rule except how to word it; numbers, days and offsets get their wording from the functions in
 * words.h. The raw fields of the rule are printed beside the words, so that a reader can match
 * them with the value.
 */
#include "text_writer.h"

#include <cstdint>
#include <string>

#include "words.h"

namespace tickdate {

namespace {

// The result of fwrite is not looked at here; a failure stays in the stream's error flag, which
// main's finish_output examines for standard output.
void put(std::FILE* out, const std::string& text) { std::fwrite(text.data(), 1, text.size(), out); }

std::string source_line(const RuleDescription& description) {
    if (description.source == TzSource::Unset) {
        return "TZ not set: the built-in rule\n";
    }
    std::string text = "TZ " + quoted(description.tz_value);
    if (description.source == TzSource::Environment) {
        text += " (from the environment)";
    }
    // A value can be given and still be read as Absent; the line then shows both the value and the
    // rule that stands in for it.
    if (description.reading.stop == ReadingStop::Absent) {
        text += ": the built-in rule";
    }
    return text + '\n';
}

// The words come from the offset the zone uses, the number in parentheses from the rule as read.
// An offset of 18000 seconds and minutes_west 300 give "5 hours west of UTC (minutes_west 300)".
// The two disagree when the offset lies beyond a day, and the added text explains why.
std::string standard_time_line(const Zone& zone) {
    const ZoneRule& rule = zone.rule();
    std::string line = quoted(rule.std_name) + ", " + offset_words(zone.offset_seconds()) +
                       " (minutes_west " + decimal(rule.minutes_west);
    if (offset_beyond_day(rule)) {
        line += ", beyond " + decimal(-max_offset_minutes) + ".." + decimal(max_offset_minutes) +
                ", so the conversions use " + decimal(fallback_offset_seconds) + " seconds west";
    }
    return line + ")";
}

// An empty daylight name is the mark of a rule without daylight saving; its shift is then not
// shown.
std::string daylight_time_line(const ZoneRule& rule) {
    if (rule.dst_name[0] == '\0') {
        return "none: no daylight saving";
    }
    std::string shift;
    if (rule.shift == 0) {
        shift = "0 seconds ahead of standard time: the same clock";
    } else {
        // Widened before the sign is changed, since the lowest 32-bit value has no positive
        // counterpart in 32 bits. A shift of -3600 becomes "1 hour behind standard time (shift
        // -3600)".
        shift = duration_words(rule.shift < 0 ? -std::int64_t{rule.shift} : rule.shift) +
                (rule.shift < 0 ? " behind" : " ahead of") + " standard time";
    }
    return quoted(rule.dst_name) + ", " + shift + " (shift " + decimal(rule.shift) + ")";
}

// The window's lines: where it comes from, when it starts and when it ends.
std::string window_lines(const RuleDescription& description) {
    const ZoneRule& rule = description.zone.rule();
    // Only RuleStored means that the value's own window is in force; after any other stop, a
    // rejected rule included, the window is the built-in one. With shift -3600, a start_time of
    // 3600 is shown as 00:00 standard time, and one of 1800 as second -1800, before the day
    // starts.
    std::string text = description.reading.stop == ReadingStop::RuleStored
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
    // The end is given on the daylight clock as it stands in the rule, with no shift applied.
    text += "    ends         " + window_day_words(rule.end_month, rule.end_week, rule.end_day) +
            ", " + second_of_day_words(rule.end_time) + " daylight time\n";
    return text;
}

std::string changes_lines(const RuleDescription& description) {
    std::string text = "\nChanges of the clock in " + decimal(description.year) + ":";
    // Without changes the word "none" finishes the heading's own line, and the newline below
    // serves both cases.
    if (description.changes.empty()) {
        text += " none";
    }
    text += '\n';
    for (const ClockChange& change : description.changes) {
        text += "  " + decimal(change.value) + "  " + reading_text(change.before) + " " +
                side_words(change.before) + " -> " + reading_text(change.after) + " " +
                side_words(change.after) + "\n";
    }
    return text;
}

}  // namespace

void write_description_text(const RuleDescription& description, std::FILE* out) {
    const ZoneRule& rule = description.zone.rule();
    std::string text = source_line(description);
    text += "  standard time  " + standard_time_line(description.zone) + "\n";
    text += "  daylight time  " + daylight_time_line(rule) + "\n";
    // The window matters only with a daylight name, so its lines are left out together with
    // daylight time.
    if (rule.dst_name[0] != '\0') {
        text += window_lines(description);
    }
    for (const std::string& ignored : description.ignored) {
        text += "  ignored        " + ignored + "\n";
    }
    text += changes_lines(description);
    put(out, text);
}

// Adds the program's name and the newline that the messages lack. An empty suggestion leaves out
// the whole parenthesis.
void write_warnings(const RuleDescription& description, std::FILE* err) {
    for (const ForeignWarning& warning : description.warnings) {
        std::string line = "tickdate-rule: warning: " + warning.message;
        if (!warning.suggestion.empty()) {
            line += " (probably meant: " + warning.suggestion + ")";
        }
        line += "\n";
        put(err, line);
    }
}

}  // namespace tickdate
