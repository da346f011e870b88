// The numbers, dates and times of a word, as scan.h reads them:
//   number       = space* sign? ( "0" ( "x" | "X" ) hex-digit+ | digit* )
//                  where the digits are octal after a leading "0" and
//                  decimal otherwise with base 0, hexadecimal with base 16
//   date         = field ( "/" field ( "/" field )? )?
//   time         = field ( ":" field ( ":" field )? )?
//   field        = space* sign? decimal-digit+
//   plain date   = plain-field ( "/" plain-field ( "/" plain-field )? )?
//   plain time   = plain-field ( ":" plain-field ( ":" plain-field )? )?
//   plain-field  = decimal-digit{1,9}
//   plain number = ( "1" - "9" ) decimal-digit{0,9}, the whole text
//   sign         = "-" | "+"
// Each scanner reads as far as its rule goes and stops at the first byte
// that does not fit it; what follows is the caller's. The time values of
// --unit have their own reader, in time_stamp.cpp.
#include "scan.h"

#include <array>
#include <cstddef>
#include <cstdint>

#include "eight_digits.h"
#include "tickdate/character_class.h"

namespace tickdate {

namespace {

constexpr std::uint64_t max_value = 0xFFFFFFFFu;

// The value of a digit of bases up to 36: "0"-"9", then letters of either
// case from 10; 36 for every other byte.
constexpr std::array<std::uint8_t, 256> digit_values = [] {
    std::array<std::uint8_t, 256> value{};
    value.fill(36);
    for (int c = '0'; c <= '9'; ++c) {
        value[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - '0');
    }
    for (int c = 'a'; c <= 'z'; ++c) {
        value[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'a' + 10);
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        value[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(c - 'A' + 10);
    }
    return value;
}();

const unsigned char* skip_space(const unsigned char* text) {
    while (is_space(static_cast<char>(*text))) {
        ++text;
    }
    return text;
}

// Accumulates digits of `base` from `text`, saturating past 32 bits.
struct DigitRun {
    const unsigned char* end;
    std::uint64_t value;  // at most max_value + 1: anything larger is out of range
    bool empty;
};

template <unsigned base>
DigitRun saturating_digits(const unsigned char* text) {
    const unsigned char* cursor = text;
    std::uint64_t value = 0;
    for (unsigned digit = 0; (digit = digit_values[*cursor]) < base; ++cursor) {
        value = value * base + digit;
        if (value > max_value) {
            value = max_value + 1;
        }
    }
    return {cursor, value, cursor == text};
}

template <unsigned base>
DigitRun read_digits(const unsigned char* text) {
    return saturating_digits<base>(text);
}

// Decimal numbers, nearly all there are, without a range test per digit:
// ten digits or fewer cannot leave 64 bits, so one test at the end decides.
// A longer run, which leading zeros may still keep in range, is read again
// the careful way. The short fields of dates and times stay on the careful
// loop, which is cheaper for them.
constexpr std::ptrdiff_t max_decimal_digits = 10;

template <>
DigitRun read_digits<10>(const unsigned char* text) {
    const unsigned char* cursor = text;
    std::uint64_t value = 0;
    for (unsigned digit = 0; (digit = static_cast<unsigned>(*cursor) - '0') < 10; ++cursor) {
        value = value * 10 + digit;
    }
    if (cursor - text > max_decimal_digits) {
        return saturating_digits<10>(text);
    }
    return {cursor, value > max_value ? max_value + 1 : value, cursor == text};
}

// The 32 bits of a digit run after its sign; out of range gives the
// all-ones value and the range error.
std::uint32_t signed_bits(const DigitRun& run, bool negative, std::int32_t& error) {
    if (run.value > max_value) {
        error = scan_range_error;
        return static_cast<std::uint32_t>(max_value);
    }
    const auto bits = static_cast<std::uint32_t>(run.value);
    return negative ? 0u - bits : bits;
}

// The most digits of a plain field: nine cannot leave 32 bits.
constexpr std::ptrdiff_t max_plain_digits = 9;

// field, separator, field, separator, field into *fields[0..2].
Scanned<int> scan_fields(const char* text, char separator, std::int32_t* const (&fields)[3]) {
    const auto* cursor = reinterpret_cast<const unsigned char*>(text);
    Scanned<int> read{0, 0, text};
    if (*skip_space(cursor) == '\0') {
        read.value = -1;
        return read;
    }
    while (true) {
        cursor = skip_space(cursor);
        const bool negative = *cursor == '-';
        if (*cursor == '-' || *cursor == '+') {
            ++cursor;
        }
        const DigitRun run = saturating_digits<10>(cursor);
        if (run.empty) {
            return read;
        }
        *fields[read.value] = static_cast<std::int32_t>(signed_bits(run, negative, read.error));
        ++read.value;
        cursor = run.end;
        read.end = reinterpret_cast<const char*>(cursor);
        if (read.value == 3 || *cursor != static_cast<unsigned char>(separator)) {
            return read;
        }
        ++cursor;
    }
}

// Up to three fields of one to nine decimal digits each, into values[].
int scan_plain_fields(const char* text, char separator, std::int32_t (&values)[3],
                      const char*& end) {
    const auto* cursor = reinterpret_cast<const unsigned char*>(text);
    end = text;
    for (int stored = 0; stored < 3; ++stored) {
        const unsigned char* const start = cursor;
        const unsigned first = static_cast<unsigned>(cursor[0]) - '0';
        if (first >= 10) {
            return stored;
        }
        // The first two digits without a branch, which fields of one and
        // of two digits in no order would mispredict; the byte after a
        // digit is there, the text's end at the latest.
        const unsigned second = static_cast<unsigned>(cursor[1]) - '0';
        const bool two = second < 10;
        std::uint32_t value = two ? first * 10 + second : first;
        cursor += two ? 2 : 1;
        for (unsigned digit = 0; (digit = static_cast<unsigned>(*cursor) - '0') < 10; ++cursor) {
            value = value * 10 + digit;
        }
        if (cursor - start > max_plain_digits) {
            return stored;
        }
        values[stored] = static_cast<std::int32_t>(value);
        end = reinterpret_cast<const char*>(cursor);
        if (*cursor != static_cast<unsigned char>(separator)) {
            return stored + 1;
        }
        ++cursor;
    }
    return 3;
}

}  // namespace

// Eight digits at a time, where scan_number()'s loop takes one: the plain
// decimal values that nearly all lines hold.
bool scan_plain_number(const char* text, std::size_t length, std::uint32_t& value) {
    const auto* digits = reinterpret_cast<const unsigned char*>(text);
    if (length == 0 || length > 10 || digits[0] == '0') {
        return false;
    }
    std::uint64_t sum = 0;
    std::size_t at = 0;
    if (length >= 8) {
        sum = eight_digits(eight_bytes(digits));
        if (sum == not_digits) {
            return false;
        }
        at = 8;
    }
    for (; at < length; ++at) {
        const unsigned digit = static_cast<unsigned>(digits[at]) - '0';
        if (digit >= 10) {
            return false;
        }
        sum = sum * 10 + digit;
    }
    value = static_cast<std::uint32_t>(sum);
    return sum <= max_value;
}

namespace {

// The plain fields of a date or a time, stored in the record's three fields
// that they fill in the order written.
Scanned<int> scan_plain_three(const char* text, char separator, std::int32_t& first,
                              std::int32_t& second, std::int32_t& third) {
    std::int32_t values[3] = {};
    Scanned<int> read{0, 0, text};
    read.value = scan_plain_fields(text, separator, values, read.end);
    first = values[0];
    second = values[1];
    third = values[2];
    return read;
}

}  // namespace

Scanned<int> scan_plain_date(const char* text, BrokenDownTime& date) {
    return scan_plain_three(text, '/', date.tm_mon, date.tm_mday, date.tm_year);
}

Scanned<int> scan_plain_time(const char* text, BrokenDownTime& time) {
    return scan_plain_three(text, ':', time.tm_hour, time.tm_min, time.tm_sec);
}

Scanned<int> scan_date(const char* text, BrokenDownTime& date) {
    return scan_fields(text, '/', {&date.tm_mon, &date.tm_mday, &date.tm_year});
}

Scanned<int> scan_time(const char* text, BrokenDownTime& time) {
    return scan_fields(text, ':', {&time.tm_hour, &time.tm_min, &time.tm_sec});
}

Scanned<std::uint32_t> scan_number(const char* text, int base) {
    const auto* cursor = skip_space(reinterpret_cast<const unsigned char*>(text));
    const bool negative = *cursor == '-';
    if (*cursor == '-' || *cursor == '+') {
        ++cursor;
    }
    const bool hex_prefix =
        cursor[0] == '0' && (cursor[1] == 'x' || cursor[1] == 'X') && digit_values[cursor[2]] < 16;
    DigitRun run{};
    if (hex_prefix) {
        run = read_digits<16>(cursor + 2);
    } else if (base != 0) {
        run = read_digits<16>(cursor);
    } else if (*cursor == '0') {
        run = read_digits<8>(cursor);
    } else {
        run = read_digits<10>(cursor);
    }
    Scanned<std::uint32_t> read{0, 0, reinterpret_cast<const char*>(run.end)};
    if (!run.empty) {
        read.value = signed_bits(run, negative, read.error);
    }
    return read;
}

int choose_base(const char* text) {
    for (const auto* cursor = reinterpret_cast<const unsigned char*>(text); *cursor != '\0';
         ++cursor) {
        // Folding bit 5 maps "A"-"F" onto "a"-"f" and no other byte onto them.
        if (static_cast<unsigned char>((*cursor | 0x20u) - 'a') < 6) {
            return 16;
        }
    }
    return 0;
}

}  // namespace tickdate
