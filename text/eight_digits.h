// Eight decimal digits read at once, for the scanners of plain numbers and
// of time values. Inline, so that the loops that call them keep them so.
#ifndef TICKDATE_TEXT_EIGHT_DIGITS_H
#define TICKDATE_TEXT_EIGHT_DIGITS_H

#include <bit>
#include <cstdint>
#include <cstring>

namespace tickdate {

// The eight bytes at `text` as one number, the first in the lowest byte,
// on hosts of either byte order.
inline std::uint64_t eight_bytes(const unsigned char* text) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, text, sizeof bytes);
    if constexpr (std::endian::native == std::endian::big) {
        std::uint64_t swapped = 0;
        for (int i = 0; i < 8; ++i) {
            swapped = swapped << 8 | (bytes >> (8 * i) & 0xFF);
        }
        bytes = swapped;
    }
    return bytes;
}

inline constexpr std::uint64_t not_digits = ~std::uint64_t{0};

// The value of eight decimal digits loaded by eight_bytes(), or not_digits
// when one of the bytes is no digit. The digits' pairs, then their pairs
// of pairs, are summed by three multiplications.
inline std::uint64_t eight_digits(std::uint64_t bytes) {
    constexpr std::uint64_t high_bits = 0x8080808080808080u;
    // A byte below "0" leaves its high bit set when "0" is taken off, one
    // above "9" when 0x46 is added, and no digit does either.
    if (((bytes - 0x3030303030303030u) | (bytes + 0x4646464646464646u)) & high_bits) {
        return not_digits;
    }
    std::uint64_t digits = bytes - 0x3030303030303030u;
    digits = digits * 10 + (digits >> 8);
    constexpr std::uint64_t mask = 0x000000FF000000FFu;
    constexpr std::uint64_t hundreds = 100 + (std::uint64_t{1000000} << 32);
    constexpr std::uint64_t ones = 1 + (std::uint64_t{10000} << 32);
    return ((digits & mask) * hundreds + ((digits >> 16) & mask) * ones) >> 32;
}

}  // namespace tickdate

#endif  // TICKDATE_TEXT_EIGHT_DIGITS_H
