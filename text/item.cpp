#include "item.h"

#include <cstring>

#include "format.h"
#include "scan.h"
#include "tickdate/batch.h"

namespace tickdate {

ItemKind classify_item(const char* word, const char* next_word, BrokenDownTime& date) {
    if (word[0] == '-' || word[0] == '/') {
        return ItemKind::Switch;
    }
    // A date has a "/"; the quick test spares numbers the scan, whose stored
    // fields a value would ignore anyway.
    if (std::strchr(word, '/') == nullptr || scan_date(word, date).value != 3) {
        return ItemKind::Value;
    }
    return next_word != nullptr && std::strchr(next_word, ':') != nullptr ? ItemKind::DateWithTime
                                                                          : ItemKind::Date;
}

void window_date(BrokenDownTime& date) {
    // Two-digit years pivot at 80: 80-99 are 1980-1999, 0-79 2000-2079.
    if (date.tm_year < 80) {
        date.tm_year += 100;
    } else if (date.tm_year >= 1900) {
        date.tm_year -= 1900;
    }
    if (date.tm_mon > 0) {
        --date.tm_mon;
    }
}

namespace {

// The fields as time_of_local() reads them.
void complete_reading(const Zone& zone, BrokenDownTime& date) {
    window_date(date);
    date.tm_isdst = zone.daylight_flag();
}

}  // namespace

std::size_t convert_reading(const Zone& zone, const BatchTables* tables, BrokenDownTime& date,
                            char* line) {
    complete_reading(zone, date);
    if (tables != nullptr) {
        return format_time_value(line, time_of_local(zone, *tables, date));
    }
    return format_time_value(line, time_of_local(zone, date));
}

std::size_t convert_date(const Zone& zone, const BatchTables* tables, BrokenDownTime& date,
                         const char* time_text, char* line) {
    date.tm_hour = 0;
    date.tm_min = 0;
    date.tm_sec = 0;
    if (time_text != nullptr) {
        scan_time(time_text, date);
    }
    return convert_reading(zone, tables, date, line);
}

namespace {

// scan_number(text, choose_base(text)). A text that base 0 reads to its end
// holds only white space, a sign and digits, with hexadecimal letters only
// after a "0x" prefix, where base 16 reads the same; so the pass over the
// text for a letter is needed only when the reading stops early. Plain
// decimal digits, the most common value, are read eight at a time.
Scanned<std::uint32_t> scan_value(const char* text) {
    const std::size_t length = std::strlen(text);
    std::uint32_t plain = 0;
    if (scan_plain_number(text, length, plain)) {
        return {plain, 0, text + length};
    }
    const Scanned<std::uint32_t> read = scan_number(text, 0);
    if (*read.end == '\0') {
        return read;
    }
    return scan_number(text, choose_base(text));
}

}  // namespace

NumberConversion convert_number(const Zone& zone, const BatchTables* tables, const char* text,
                                char* line, BrokenDownTime& local) {
    const Scanned<std::uint32_t> read = scan_value(text);
    const auto value = static_cast<TimeValue>(read.value);
    if (read.error != 0) {
        return {NumberOutcome::OutOfRange, read.error, value, 0};
    }
    const bool converted = tables != nullptr ? local_time_of(zone, *tables, value, local)
                                             : local_time_of(zone, value, local);
    if (!converted) {
        return {NumberOutcome::NoLocalTime, 0, value, 0};
    }
    return {NumberOutcome::Converted, 0, value, format_local_time(line, local)};
}

}  // namespace tickdate
