// check_tz_value(): the marks of other programs' TZ syntax in a value, and
// its numbers that do not read as written, each where it stands in the
// text, with the tickdate spelling that was probably meant.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "common_rules.h"
#include "tickdate/calendar.h"
#include "tickdate/character_class.h"
#include "tickdate/foreign_syntax.h"
#include "tickdate/timemodel.h"

namespace tickdate {

namespace {

constexpr std::size_t name_length = zone_name_size - 1;

// The common rule of a zone name of the tz database; null when the table
// has none.
const CommonRule* common_rule_of(std::string_view zone_name) {
    for (const CommonRule& rule : common_rules) {
        if (rule.zone == zone_name) {
            return &rule;
        }
    }
    return nullptr;
}

// True for "UTC" and "GMT" in any letter case.
bool is_utc_name(std::string_view name) {
    if (name.size() != name_length) {
        return false;
    }
    char lower[name_length];
    std::transform(name.begin(), name.end(), lower, folded_case);
    const std::string_view folded(lower, name_length);
    return folded == "utc" || folded == "gmt";
}

bool offset_beyond_day(const ZoneRule& rule) {
    return rule.minutes_west < -max_offset_minutes || rule.minutes_west > max_offset_minutes;
}

// A spelling to copy from a terminal holds printable ASCII only; other bytes
// of the value can travel into it unread, and then there is none to offer.
void keep_printable_only(BoundedText& spelling) {
    const std::string_view text = spelling.view();
    if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f; })) {
        spelling.clear();
    }
}

// Where `part`, a view into `text`, starts in it.
std::size_t position_of(std::string_view text, std::string_view part) {
    return static_cast<std::size_t>(part.data() - text.data());
}

// The suggestion of `check`: the spelling if it fits and is printable.
void store_suggestion(BoundedText& spelling, TzCheck& check) {
    keep_printable_only(spelling);
    check.suggestion_length = spelling.length;
    const std::string_view text = spelling.view();
    std::copy(text.begin(), text.end(), check.suggestion);
    check.suggestion[text.size()] = '\0';
}

// The findings of one value as they are gathered.
struct Findings {
    std::string_view text;
    TzCheck& check;

    void add(ForeignKind kind, std::size_t at, std::size_t length, std::int64_t number = 0,
             std::int32_t field = 0) const {
        // max_tz_findings has room for every finding below at once.
        check.findings[check.count++] = {kind, field, at, length, number};
    }
};

void find_quoted_name(const Findings& f) {
    const std::size_t dst_at = f.check.reading.offset_end;
    if (f.text[0] != '<' && (dst_at >= f.text.size() || f.text[dst_at] != '<')) {
        return;
    }
    const bool first = f.text[0] == '<';
    const std::size_t begin = first ? 0 : dst_at;
    const std::size_t close = f.text.find('>', begin);
    const std::size_t length = close == std::string_view::npos
                                   ? std::min<std::size_t>(3, f.text.size() - begin)
                                   : close + 1 - begin;
    f.add(ForeignKind::QuotedName, begin, length, first ? 0 : 1);
}

void find_long_names(const Findings& f, const ForeignReading& foreign) {
    if (foreign.std_name.size() > name_length) {
        f.add(ForeignKind::LongName, 0, foreign.std_name.size(), 0);
    }
    if (foreign.dst_name.size() > name_length) {
        f.add(ForeignKind::LongName, position_of(f.text, foreign.dst_name), foreign.dst_name.size(),
              1);
    }
}

void find_utc_offset_sign(const Findings& f, const ForeignReading& foreign) {
    const ZoneReading& reading = f.check.reading;
    if (reading.stop < ReadingStop::NameAndOffset || !is_utc_name(foreign.std_name) ||
        !foreign.std_offset.present || !has_sign(foreign.std_offset.parts[0]) ||
        offset_beyond_day(reading.rule)) {
        return;
    }
    const std::int64_t seconds_west = make_zone(reading.rule).offset_seconds();
    if (seconds_west != 0) {
        f.add(ForeignKind::UtcOffsetSign, 0, reading.offset_end, seconds_west);
    }
}

void find_offset_beyond_day(const Findings& f) {
    const ZoneReading& reading = f.check.reading;
    if (reading.stop >= ReadingStop::NameAndOffset && offset_beyond_day(reading.rule)) {
        f.add(ForeignKind::OffsetBeyondDay, name_length, reading.offset_end - name_length,
              reading.rule.minutes_west);
    }
}

void find_mixed_signs(const Findings& f, const ForeignReading& foreign) {
    for (const OffsetText* offset : {&foreign.std_offset, &foreign.dst_offset}) {
        if (has_mixed_signs(*offset)) {
            const std::string_view last = offset->parts[offset->count - 1];
            const std::size_t at = position_of(f.text, offset->parts[0]);
            const std::size_t end = position_of(f.text, last) + last.size();
            f.add(ForeignKind::MixedSignOffset, at, end - at, offset->own_seconds);
        }
    }
}

void find_daylight_offset(const Findings& f, const ForeignReading& foreign) {
    if (foreign.dst_offset.present) {
        f.add(ForeignKind::DaylightOffset, position_of(f.text, foreign.dst_offset_text),
              foreign.dst_offset_text.size());
    }
}

void find_window_form(const Findings& f) {
    for (std::size_t comma = f.text.find(','); comma != std::string_view::npos;
         comma = f.text.find(',', comma + 1)) {
        if (comma + 2 < f.text.size() && (f.text[comma + 1] == 'M' || f.text[comma + 1] == 'J') &&
            is_digit(f.text[comma + 2])) {
            f.add(ForeignKind::WindowForm, comma, f.text.size() - comma);
            return;
        }
    }
}

// A plain number, [+|-]digits, read at `at` as written: its value, or
// beyond_32_bits (with the sign) once its digits pass 2^32, which is all
// that matters of it here.
constexpr std::int64_t beyond_32_bits = std::int64_t{1} << 40;

std::int64_t exact_plain_number(std::string_view text, std::size_t& at) {
    const bool negative = at < text.size() && text[at] == '-';
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    std::int64_t value = 0;
    for (; at < text.size() && is_digit(text[at]); ++at) {
        value = std::min(value * 10 + (text[at] - '0'), beyond_32_bits);
    }
    return negative ? -value : value;
}

// The offset wraps when what it says in minutes is not what was read.
void find_wrapped_offset(const Findings& f) {
    const ZoneReading& reading = f.check.reading;
    if (reading.stop < ReadingStop::NameAndOffset) {
        return;
    }
    std::size_t at = name_length;
    std::int64_t parts[3] = {0, 0, 0};
    for (int i = 0; i < 3 && (i == 0 || (at < f.text.size() && f.text[at] == ':')); ++i) {
        at += i == 0 ? 0 : 1;
        parts[i] = exact_plain_number(f.text, at);
    }
    const std::int64_t minutes = parts[0] * minutes_per_hour + parts[1] +
                                 (parts[2] + seconds_per_minute / 2) / seconds_per_minute;
    const bool beyond = std::any_of(std::begin(parts), std::end(parts), [](std::int64_t part) {
        return part >= beyond_32_bits || part <= -beyond_32_bits;
    });
    if (beyond || minutes != reading.rule.minutes_west) {
        f.add(ForeignKind::WrappedNumber, name_length, reading.offset_end - name_length,
              reading.rule.minutes_west, 0);
    }
}

// A number of a stored window wraps when its value as written is not the
// one stored.
void find_wrapped_window_numbers(const Findings& f) {
    const ZoneReading& reading = f.check.reading;
    if (reading.stop != ReadingStop::RuleStored) {
        return;
    }
    // In the text's order: start month, week, day, time, end month, week,
    // day, time, shift.
    const ZoneRule& rule = reading.rule;
    const std::int32_t stored[] = {rule.start_month, rule.start_week, rule.start_day,
                                   rule.start_time,  rule.end_month,  rule.end_week,
                                   rule.end_day,     rule.end_time,   rule.shift};
    std::size_t at = reading.offset_end + name_length;
    for (std::int32_t field = 1; field <= 9; ++field) {
        ++at;  // the comma, which a stored window has before every number
        while (at < f.text.size() && is_space(f.text[at])) {
            ++at;
        }
        const std::size_t begin = at;
        const std::int64_t value = exact_plain_number(f.text, at);
        if (value != stored[field - 1]) {
            f.add(ForeignKind::WrappedNumber, begin, at - begin, stored[field - 1], field);
        }
    }
}

// The one finding of a zone name, a path or a value after a colon, whose
// rule is what was meant.
void check_zone_name(std::string_view text, TzCheck& check) {
    const std::string_view name = text[0] == ':' ? bytes_of(text, 1) : text;
    const CommonRule* common = common_rule_of(name);
    BoundedText spelling;
    if (common != nullptr) {
        spelling.append(common->value);
        check.common_first_year = common->first_year;
        check.common_last_year = common->last_year;
    } else {
        spelling_of_zone_name(name, spelling);
    }
    if (spelling.empty() && !is_zone_name(name)) {
        spelling = read_foreign(name).spelling;
        if (spelling.empty()) {
            spelling.append(name);
        }
    }
    check.findings[check.count++] = {ForeignKind::AreaLocation, 0, 0, text.size(),
                                     common != nullptr ? 1 : 0};
    store_suggestion(spelling, check);
}

// The spelling that every finding of a rule value offers.
void suggest_spelling(std::string_view text, const ForeignReading& foreign, TzCheck& check) {
    BoundedText spelling = foreign.spelling;
    if (spelling.empty()) {
        spelling_of_zone_name(text, spelling);
    }
    if (spelling.fits() && spelling.view() == text) {
        spelling.clear();
    }
    store_suggestion(spelling, check);
}

// The bytes that the reading ignored.
void find_ignored(std::string_view text, TzCheck& check) {
    const ZoneReading& reading = check.reading;
    if (reading.stop == ReadingStop::TooShort) {
        check.ignored_length = text.size();
    } else if (reading.stop == ReadingStop::RuleRejected) {
        check.ignored_at = reading.offset_end + name_length;
        check.ignored_length = text.size() - check.ignored_at;
    }
}

}  // namespace

const char* foreign_kind_name(ForeignKind kind) noexcept {
    // In the order of ForeignKind.
    static constexpr const char* names[] = {
        "area_location",   "window_form",       "quoted_name",
        "long_name",       "offset_beyond_day", "mixed_sign_offset",
        "daylight_offset", "utc_offset_sign",   "wrapped_number",
    };
    static_assert(std::size(names) == static_cast<std::size_t>(ForeignKind::WrappedNumber) + 1);
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(names) ? names[index] : "";
}

TzCheck check_tz_value(const char* tz_value) noexcept {
    TzCheck check;
    check.reading = read_tz_value(tz_value);
    if (tz_value == nullptr || check.reading.stop == ReadingStop::Absent) {
        return check;
    }
    const std::string_view text = tz_value;
    find_ignored(text, check);
    if (text[0] == ':' || is_zone_name(text) || is_three_letter_zone_name(text)) {
        check_zone_name(text, check);
        return check;
    }
    const ForeignReading foreign = read_foreign(text);
    const Findings f{text, check};
    find_quoted_name(f);
    find_long_names(f, foreign);
    find_utc_offset_sign(f, foreign);
    find_offset_beyond_day(f);
    find_mixed_signs(f, foreign);
    find_daylight_offset(f, foreign);
    find_window_form(f);
    find_wrapped_offset(f);
    find_wrapped_window_numbers(f);
    // At most one finding of each kind but the names' (two), the mixed
    // signs' (two) and the wrapped numbers' (the offset and nine more).
    static_assert(max_tz_findings >= 1 + 2 + 1 + 1 + 2 + 1 + 1 + 10);
    if (check.count > 0) {
        suggest_spelling(text, foreign, check);
    }
    return check;
}

}  // namespace tickdate
