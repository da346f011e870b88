#include "time_stamps.h"

#include <algorithm>
#include <charconv>
#include <cstring>

#include "format.h"
#include "iso.h"
#include "item.h"
#include "scan.h"
#include "tickdate/batch.h"
#include "tickdate/character_class.h"

namespace tickdate::lines {

namespace {

Reason iso_reason(IsoError error) {
    switch (error) {
        case IsoError::None:
            return Reason::None;
        case IsoError::MissingPart:
            return Reason::MissingPart;
        case IsoError::MonthOutOfRange:
            return Reason::Month;
        case IsoError::DayOutOfRange:
            return Reason::Day;
        case IsoError::HourOutOfRange:
            return Reason::Hour;
        case IsoError::MinuteOutOfRange:
            return Reason::Minute;
        case IsoError::SecondOutOfRange:
            return Reason::Second;
        case IsoError::OffsetOutOfRange:
            return Reason::OffsetOutOfRange;
        case IsoError::FractionTooFine:
            return Reason::FractionTooFine;
        case IsoError::TextAfter:
            break;
    }
    return Reason::TextAfter;
}

// The digits of a second's fraction written: those that the unit shows,
// or as many as `nanoseconds` need, so that the fraction stays exact.
int digits_for(TimeUnit unit, std::uint32_t nanoseconds) {
    // Most fractions are whole ones of the unit; each unit's test divides
    // by a constant.
    bool whole_units = true;
    switch (unit) {
        case TimeUnit::Seconds:
            whole_units = nanoseconds % 1000000000 == 0;
            break;
        case TimeUnit::Milliseconds:
            whole_units = nanoseconds % 1000000 == 0;
            break;
        case TimeUnit::Microseconds:
            whole_units = nanoseconds % 1000 == 0;
            break;
        case TimeUnit::Nanoseconds:
            break;
    }
    if (whole_units) {
        return fraction_digits(unit);
    }
    int digits = 9;
    for (std::uint32_t rest = nanoseconds; digits > 0 && rest % 10 == 0; rest /= 10) {
        --digits;
    }
    return std::max(digits, fraction_digits(unit));
}

// `value` and `nanoseconds` after it as a value in the filter's unit and
// "\n"; -1, a date without a value, stays -1.
std::size_t value_in_unit(const Filter& filter, TimeValue value, std::uint32_t nanoseconds,
                          char* result) {
    if (value == -1 && nanoseconds == 0) {
        return format_time_value(result, value);
    }
    std::size_t length = format_time_stamp(result, {value, nanoseconds}, filter.options.unit);
    result[length++] = '\n';
    return length;
}

// The value of a reading that read_iso_time() gave, converted as a date and
// its time are.
TimeValue value_of_reading(const Filter& filter, const BrokenDownTime& reading) {
    // The conversion windows the years before 1900 into another century.
    if (reading.tm_year < 0) {
        return -1;
    }
    BrokenDownTime date = reading;
    date.tm_year += 1900;
    date.tm_mon += 1;
    char line[result_line_size];
    const std::size_t length = convert_reading(*filter.zone, filter.reading_tables, date, line);
    TimeValue value = -1;
    std::from_chars(line, line + length - 1, value);
    return value;
}

// format_local_result(), an ISO offset's text copied from `offsets`
// unless it is null.
std::size_t format_result(const Filter& filter, const BrokenDownTime& local, TimeValue value,
                          std::uint32_t nanoseconds, const OffsetTexts* offsets, char* result) {
    const int digits = digits_for(filter.options.unit, nanoseconds);
    std::size_t length = 0;
    switch (filter.options.format) {
        case TimeFormat::Tickdate:
            length = format_local_time(result, local) - 1;
            length += format_fraction(result + length, nanoseconds, digits);
            break;
        case TimeFormat::Iso: {
            length = format_iso_local_time(result, local, nanoseconds, digits);
            const std::int32_t offset = utc_offset_of(local, value);
            length += offsets != nullptr ? put_utc_offset(result + length, offset, *offsets)
                                         : format_utc_offset(result + length, offset);
            break;
        }
        case TimeFormat::IsoLocal:
            length = format_iso_local_time(result, local, nanoseconds, digits);
            break;
    }
    result[length++] = '\n';
    return filter.options.name ? with_zone_name(filter, local, result, length) : length;
}

}  // namespace

bool tickdate_results(const Options& options) {
    return options.format == TimeFormat::Tickdate && options.unit == TimeUnit::Seconds;
}

bool looks_like_iso(const char* text, std::size_t length) {
    std::size_t at = 0;
    while (at < length && is_space(text[at])) {
        ++at;
    }
    return length - at > 4 && is_digit(text[at]) && is_digit(text[at + 1]) &&
           is_digit(text[at + 2]) && is_digit(text[at + 3]) && text[at + 4] == '-';
}

ItemResult convert_iso_item(const Filter& filter, const char* text, std::size_t length,
                            char* result) {
    while (length > 0 && is_space(text[length - 1])) {
        --length;
    }
    while (length > 0 && is_space(*text)) {
        ++text;
        --length;
    }
    const IsoRead read = read_iso_time(text, length);
    if (read.error != IsoError::None) {
        return {iso_reason(read.error), 0};
    }
    const IsoTime& time = read.time;
    TimeValue value = -1;
    if (time.has_offset) {
        const LocalLookup lookup = look_up_local(*filter.zone, time.reading);
        const OffsetPass pass = pass_with_offset(lookup, time.reading, time.offset_seconds);
        if (pass.match == OffsetMatch::NotInForce) {
            return {Reason::OffsetNotInForce, 0, time.offset_seconds};
        }
        if (pass.match == OffsetMatch::NoLocalTime) {
            return {Reason::NoLocalTime, 0};
        }
        value = pass.value;
    } else {
        value = value_of_reading(filter, time.reading);
    }
    return {Reason::None, value_in_unit(filter, value, time.nanoseconds, result)};
}

ItemResult convert_stamp_value(const Filter& filter, const char* text, char* result) {
    const std::size_t length = std::strlen(text);
    const Scanned<TimeStamp> read = scan_time_stamp(text, length, filter.options.unit);
    if (read.end == text) {
        return {Reason::NotANumber, 0};
    }
    if (read.error != 0) {
        return {read.error == scan_range_error ? Reason::OutOfRange : Reason::FractionTooFine, 0};
    }
    if (read.end != text + length) {
        return {Reason::TextAfter, 0};
    }
    BrokenDownTime local;
    if (!local_time_of(*filter.zone, *filter.value_tables, read.value.seconds, local)) {
        return {Reason::NoLocalTime, 0};
    }
    return {Reason::None,
            format_local_result(filter, local, read.value.seconds, read.value.nanoseconds, result)};
}

namespace {

// Whether the `length` bytes at `text`, a CR at their end aside, are a
// time value alone that the plain way converts, read into `stamp`.
bool read_plain_stamp(const Filter& filter, const char* text, std::size_t length,
                      TimeStamp& stamp) {
    if (length > 0 && text[length - 1] == '\r') {
        --length;
    }
    // In seconds, tickdate's reading makes a leading 0 octal, and --lenient
    // passes over a fraction.
    const bool seconds = filter.options.unit == TimeUnit::Seconds;
    if (length == 0 || !is_digit(text[0]) ||
        (seconds && (text[0] == '0' || filter.options.lenient))) {
        return false;
    }
    const Scanned<TimeStamp> read = scan_time_stamp(text, length, filter.options.unit);
    stamp = read.value;
    return read.error == 0 && read.end == text + length;
}

}  // namespace

std::size_t convert_plain_stamp(const Filter& filter, const char* text, std::size_t length,
                                char* result) {
    TimeStamp stamp{};
    BrokenDownTime local;
    if (!read_plain_stamp(filter, text, length, stamp) ||
        !local_time_of(*filter.zone, *filter.value_tables, stamp.seconds, local)) {
        return 0;
    }
    return format_local_result(filter, local, stamp.seconds, stamp.nanoseconds, result);
}

namespace {

// The texts of the zone's two offsets.
OffsetTexts zone_offset_texts(const Zone& zone) {
    // East of UTC: the zone's offset is west of it.
    const std::int64_t standard = -std::int64_t{zone.offset_seconds()};
    return offset_texts(static_cast<std::int32_t>(standard),
                        static_cast<std::int32_t>(standard + zone.rule().shift));
}

struct PlainStampReader {
    using Value = TimeStamp;

    bool read(const char* text, std::size_t length, Value& stamp) const {
        return read_plain_stamp(filter, text, length, stamp);
    }

    const Filter& filter;
};

// Local times in the filter's format, with the texts of the zone's two
// offsets worked out once a group.
struct PlainStampWriter {
    using Value = TimeStamp;

    // The block ends where a line at a time would end it, so that the
    // results and the messages come out together as they did.
    static constexpr bool ends_as_single_lines_end = true;

    static TimeValue seconds(const Value& stamp) { return stamp.seconds; }

    explicit PlainStampWriter(const Filter& filter) : offsets(zone_offset_texts(*filter.zone)) {}

    std::size_t write(const Filter& filter, const BrokenDownTime& local, const Value& stamp,
                      char* result) const {
        return format_result(filter, local, stamp.seconds, stamp.nanoseconds, &offsets, result);
    }

    OffsetTexts offsets;
};

}  // namespace

void gather_stamps(const Filter& filter, char* cursor, char* end, StampGroup& group) {
    gather_group(PlainStampReader{filter}, cursor, end, group);
}

void convert_stamp_group(const Filter& filter, StampGroup& group, Lines& lines, Block& out,
                         Block& messages) {
    convert_line_group<PlainStampWriter>(filter, group, lines, out, messages);
}

std::size_t format_local_result(const Filter& filter, const BrokenDownTime& local, TimeValue value,
                                std::uint32_t nanoseconds, char* result) {
    return format_result(filter, local, value, nanoseconds, nullptr, result);
}

std::size_t value_line_in_unit(const Filter& filter, char* result, std::size_t length) {
    if (filter.options.unit == TimeUnit::Seconds) {
        return length;
    }
    TimeValue value = -1;
    std::from_chars(result, result + length - 1, value);
    return value_in_unit(filter, value, 0, result);
}

}  // namespace tickdate::lines
