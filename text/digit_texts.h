// The digit texts that the writers of result lines and of ISO 8601 times
// copy from, so that a field takes one copy rather than a division and a
// store for each of its digits.
#ifndef TICKDATE_TEXT_DIGIT_TEXTS_H
#define TICKDATE_TEXT_DIGIT_TEXTS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace tickdate {

// "00" to "99".
inline constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> text{};
    for (std::size_t i = 0; i < 100; ++i) {
        text[2 * i] = static_cast<char>('0' + i / 10);
        text[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return text;
}();

// The two digits of `value` (below 100), as one copy of two bytes.
inline char* put_pair(char* out, std::uint32_t value) {
    std::memcpy(out, &digit_pairs[std::size_t{2} * value], 2);
    return out + 2;
}

// "1900" to "2099", the years of every local time and then some.
inline constexpr std::size_t first_year_text = 1900;
inline constexpr std::size_t year_text_count = 200;
inline constexpr std::array<char, 4 * year_text_count> year_texts = [] {
    std::array<char, 4 * year_text_count> text{};
    for (std::size_t i = 0; i < year_text_count; ++i) {
        const std::size_t year = first_year_text + i;
        text[4 * i] = static_cast<char>('0' + year / 1000);
        text[4 * i + 1] = static_cast<char>('0' + year / 100 % 10);
        text[4 * i + 2] = static_cast<char>('0' + year / 10 % 10);
        text[4 * i + 3] = static_cast<char>('0' + year % 10);
    }
    return text;
}();

// The four digits of the year of tm_year `since_1900`, when it is one of
// year_texts, as one copy; false for any other.
inline bool put_year_text(char* out, std::uint32_t since_1900) {
    if (since_1900 >= year_text_count) {
        return false;
    }
    std::memcpy(out, &year_texts[std::size_t{4} * since_1900], 4);
    return true;
}

}  // namespace tickdate

#endif  // TICKDATE_TEXT_DIGIT_TEXTS_H
