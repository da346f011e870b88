// The scanners on any argument text: results within their sets, the range
// error only ever 2, fields beyond the count untouched, each reading's end
// within the text, and scan_number equal to the C library's strtoull read
// into 32 bits, to the same end.
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_input.h"
#include "scan.h"

namespace {

using tickdate::BrokenDownTime;

// Fills every field before a scan, so that a field still holding it afterwards counts as not
// written.
constexpr std::int32_t untouched = 0x5A5A5A5A;

bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool only_space(const char* text) {
    while (is_space(*text)) {
        ++text;
    }
    return *text == '\0';
}

void check_fields(const char* text, bool date) {
    BrokenDownTime t{untouched, untouched, untouched, untouched, untouched,
                     untouched, untouched, untouched, untouched};
    const tickdate::Scanned<int> read =
        date ? tickdate::scan_date(text, t) : tickdate::scan_time(text, t);
    const int count = read.value;
    fuzz::require(count >= -1 && count <= 3, "field count in -1..3");
    fuzz::require((count == -1) == only_space(text), "-1 exactly for white space only");
    fuzz::require(read.error == 0 || read.error == 2, "the range error is 0 or 2");
    fuzz::require(read.error == 0 || count >= 1, "a range error belongs to a stored field");
    fuzz::require(read.end >= text && read.end <= text + std::strlen(text), "end within the text");
    fuzz::require((read.end == text) == (count <= 0), "the end moves exactly for a stored field");
    const std::int32_t* fields[3] = {&t.tm_mon, &t.tm_mday, &t.tm_year};
    const std::int32_t* others[6] = {&t.tm_sec,  &t.tm_min,  &t.tm_hour,
                                     &t.tm_wday, &t.tm_yday, &t.tm_isdst};
    if (!date) {
        fields[0] = &t.tm_hour;
        fields[1] = &t.tm_min;
        fields[2] = &t.tm_sec;
        others[0] = &t.tm_mon;
        others[1] = &t.tm_mday;
        others[2] = &t.tm_year;
    }
    for (int i = std::max(count, 0); i < 3; ++i) {
        fuzz::require(*fields[i] == untouched, "fields after the count are kept");
    }
    for (const std::int32_t* other : others) {
        fuzz::require(*other == untouched, "no other field is written");
    }
    const char separator = date ? '/' : ':';
    int separators = 0;
    for (const char* p = text; *p != '\0'; ++p) {
        separators += *p == separator;
    }
    fuzz::require(count <= separators + 1, "each field after the first follows a separator");
}

// strtoull in the C locale reads the same prefixes, signs and white space;
// only the 32-bit range differs.
void check_number(const char* text, int base) {
    const char* p = text;
    while (is_space(*p)) {
        ++p;
    }
    const bool negative = *p == '-';
    errno = 0;
    char* c_end = nullptr;
    const unsigned long long read = std::strtoull(text, &c_end, base);
    const bool overflow = errno == ERANGE;
    const unsigned long long magnitude = negative ? 0ull - read : read;
    const auto [value, error, end] = tickdate::scan_number(text, base);
    if (overflow || magnitude > 0xFFFFFFFFull) {
        fuzz::require(value == 0xFFFFFFFFu && error == 2, "out of range");
    } else {
        const auto bits = static_cast<std::uint32_t>(magnitude);
        fuzz::require(value == (negative ? 0u - bits : bits), "same value as strtoull");
        fuzz::require(error == 0, "no range error in range");
    }
    // Where strtoull reads no number it gives back the text's start; the
    // scanner stops where the digits would have begun.
    if (c_end != text) {
        fuzz::require(end == c_end, "same end as strtoull");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = fuzz::exact_string(data, size);
    check_fields(text.get(), true);
    check_fields(text.get(), false);
    check_number(text.get(), 0);
    check_number(text.get(), 16);
    const int base = tickdate::choose_base(text.get());
    bool hex_letter = false;
    for (const char* p = text.get(); *p != '\0'; ++p) {
        // A letter anywhere in the text counts, so "Feb" calls for 16 just as "1F" does.
        hex_letter = hex_letter || (*p >= 'a' && *p <= 'f') || (*p >= 'A' && *p <= 'F');
    }
    fuzz::require(base == (hex_letter ? 16 : 0), "base 16 exactly for a hexadecimal letter");
    return 0;
}
