/*
 * Turns a TZ value into a RuleDescription: describe_rule checks the text once, and the zone, the
 * ignored parts and the warnings come from that one result. The changes of the clock are then
 * listed for the zone just made, so they follow the rule the conversions apply even when the
 * text's window was rejected. description_status reduces the result to the command's exit status.
 */
#include "description.h"

#include <cstddef>
#include <string_view>

#include "tickdate/calendar.h"
#include "words.h"

namespace tickdate {

namespace {

// The text from `at` to the next comma or the end.
std::string_view up_to_comma(std::string_view text, std::size_t at) {
    // The search starts one byte further on, so a comma at `at` itself does not end the piece:
    // ",13,2" from 0 gives ",13".
    const std::size_t end = text.find(',', at + 1);
    return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
}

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

// Why the window failed, after "fails at byte N: ".
std::string failure_words(std::string_view text, const ZoneReading& reading) {
    // Fields count from 1, hence the - 1 into both tables. The lookup comes before the switch, so
    // call this only for a rejected rule.
    const std::int32_t field = reading.rejected_field;
    const std::string ordinal = field_ordinals[field - 1];
    const std::string name = field_names[field - 1];
    switch (reading.failure) {
        case RuleFailure::MissingComma:
            return "the " + ordinal + " number (" + name + ") has no comma before it";
        case RuleFailure::OutOfRange:
            return "the " + ordinal + " number, the " + name + " " +
                   quoted(up_to_comma(text, reading.rejected_at)) + ", lies outside " +
                   range_of_field(field);
        case RuleFailure::ShiftOutOfRange:
            return "the ninth number, the shift " + quoted(up_to_comma(text, reading.rejected_at)) +
                   ", lies outside " + decimal(-max_shift_seconds) + ".." +
                   decimal(max_shift_seconds);
        case RuleFailure::TextAfterShift:
            return "text follows the ninth number (the shift): " +
                   quoted(text.substr(reading.rejected_at));
        case RuleFailure::None:
            break;
    }
    return {};
}

std::vector<std::string> ignored_parts(const char* tz_value, const ZoneReading& reading) {
    std::vector<std::string> ignored;
    if (reading.stop == ReadingStop::TooShort) {
        ignored.emplace_back("the value is shorter than three bytes, so the built-in rule stays");
    } else if (reading.stop == ReadingStop::RuleRejected) {
        // The byte number counts from zero, the same offset that failure_words cuts the text at.
        ignored.push_back("the rule after " + quoted(reading.rule.dst_name) + " fails at byte " +
                          decimal(static_cast<std::int64_t>(reading.rejected_at)) + ": " +
                          failure_words(tz_value, reading) + "; the built-in window stays");
    }
    return ignored;
}

}  // namespace

std::int32_t listed_year_of_clock(const Zone& zone, std::int64_t now) {
    if (now < 0) {
        return first_convertible_year;
    }
    BrokenDownTime local;
    // The range test comes first, so a value past INT32_MAX is never cast. When there is no
    // reading, the size of `now` tells which end was missed: 3600 gives the first year, 3000000000
    // the last.
    if (now > INT32_MAX || !local_time_of(zone, static_cast<TimeValue>(now), local)) {
        return now < seconds_per_day ? first_convertible_year : last_convertible_year;
    }
    const std::int32_t year = local.tm_year + 1900;
    return year > last_convertible_year ? last_convertible_year : year;
}

RuleDescription describe_rule(TzSource source, const char* tz_value, std::int32_t year) {
    RuleDescription description;
    description.source = source;
    description.tz_value = tz_value;
    const TzCheck check = check_tz_value(tz_value);
    description.reading = check.reading;
    description.zone = make_zone(description.reading.rule);
    description.ignored = ignored_parts(tz_value, description.reading);
    description.warnings = foreign_warnings(tz_value, check);
    description.year = year;
    const YearClockChanges changes = clock_changes(description.zone, year);
    // Only the first `count` entries of the result are copied.
    description.changes.assign(changes.changes, changes.changes + changes.count);
    return description;
}

int description_status(const RuleDescription& description) {
    return description.ignored.empty() && description.warnings.empty() ? 0 : 1;
}

}  // namespace tickdate
