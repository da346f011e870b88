/*
 * Builds the description as one JSON object by appending to a single string. The helpers put the
 * comma and the name before each value, and json_name decides on the comma from the last byte
 * already written. Openings therefore go through json_literal, while the closing brackets are
 * appended directly. The finished line is written in one call, and the caller checks the stream
 * for errors.
 */
#include "json_writer.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "words.h"

namespace tickdate {

namespace {

// JSON members appended to an object or array that `text` has opened: the
// comma before every member but the first, then the name.
void json_name(std::string& text, const char* name) {
    // The last byte tells whether a member came before: after "{" there is no comma, after a value
    // or a closing bracket there is. The text must not be empty here, which description_json
    // ensures by starting with "{".
    if (text.back() != '{' && text.back() != '[') {
        text += ',';
    }
    // Elements of an array have no name and pass null. A name is written without escaping, so it
    // must need none.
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
    // The literal goes in as it stands. Whoever passes "{" or "[" must append the closing bracket
    // too.
    json_name(text, name);
    text += literal;
}

// The window's fields of a rule, in the order of the JSON object.
struct RuleField {
    const char* name;
    std::int32_t ZoneRule::*field;
};
// The order here pairs start with end and is not the order of the numbers in the text: field 2
// there is a week, the second entry here a month. Do not index this table with rejected_field.
constexpr RuleField window_fields[] = {
    {"start_month", &ZoneRule::start_month},
    {"end_month", &ZoneRule::end_month},
    {"start_week", &ZoneRule::start_week},
    {"end_week", &ZoneRule::end_week},
    {"start_day", &ZoneRule::start_day},
    {"end_day", &ZoneRule::end_day},
    {"start_time", &ZoneRule::start_time},
    {"end_time", &ZoneRule::end_time},
    {"shift", &ZoneRule::shift},
};

void json_rule(std::string& text, const ZoneRule& rule) {
    json_literal(text, "rule", "{");
    json_number(text, "minutes_west", rule.minutes_west);
    json_bytes(text, "std_name", rule.std_name);
    json_bytes(text, "dst_name", rule.dst_name);
    for (const RuleField& field : window_fields) {
        json_number(text, field.name, rule.*field.field);
    }
    text += '}';
}

void json_rejected(std::string& text, const ZoneReading& reading) {
    // The member is written as null rather than left out, and the return keeps the lookup by
    // rejected_field - 1 below to rejected rules, where the field is set.
    if (reading.stop != ReadingStop::RuleRejected) {
        json_literal(text, "rejected", "null");
        return;
    }
    json_literal(text, "rejected", "{");
    json_number(text, "field", reading.rejected_field);
    json_bytes(text, "name", field_names[reading.rejected_field - 1]);
    json_bytes(text, "failure", failure_name(reading.failure));
    json_number(text, "at", static_cast<std::int64_t>(reading.rejected_at));
    text += '}';
}

void json_ignored_and_warnings(std::string& text, const RuleDescription& description) {
    json_literal(text, "ignored", "[");
    for (const std::string& ignored : description.ignored) {
        json_bytes(text, nullptr, ignored);
    }
    text += ']';
    json_literal(text, "warnings", "[");
    for (const ForeignWarning& warning : description.warnings) {
        json_literal(text, nullptr, "{");
        json_bytes(text, "form", foreign_kind_name(warning.form));
        json_bytes(text, "message", warning.message);
        // An empty suggestion means that none follows, which a script sees as null instead of an
        // empty string.
        if (warning.suggestion.empty()) {
            json_literal(text, "suggestion", "null");
        } else {
            json_bytes(text, "suggestion", warning.suggestion);
        }
        text += '}';
    }
    text += ']';
}

void json_changes(std::string& text, const RuleDescription& description) {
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
    text += ']';
}

}  // namespace

std::string description_json(const RuleDescription& description) {
    // Indexed by the value of TzSource, so the order must match the enumeration: Argument is 2 and
    // gives "argument".
    static constexpr const char* source_names[] = {"unset", "environment", "argument"};
    const ZoneReading& reading = description.reading;
    std::string text = "{";
    // A null pointer must not reach json_bytes, whose string_view parameter would read through it.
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
    json_rejected(text, reading);
    json_ignored_and_warnings(text, description);
    json_changes(text, description);
    text += '}';
    return text;
}

// The result of the write is not looked at here; main finds a failure through the stream's error
// flag in finish_output.
void write_description_json(const RuleDescription& description, std::FILE* out) {
    const std::string text = description_json(description) + "\n";
    std::fwrite(text.data(), 1, text.size(), out);
}

}  // namespace tickdate
