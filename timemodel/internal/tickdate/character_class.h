// The byte classes that every reader of text in tickdate uses, fixed for the
// whole program whatever the locale: white space is the bytes 9 to 13 and
// 32, digits "0" to "9", letters "A" to "Z" and "a" to "z". Bytes 128 to
// 255 belong to no class, and case folding touches the letters alone.
#ifndef TICKDATE_CHARACTER_CLASS_H
#define TICKDATE_CHARACTER_CLASS_H

namespace tickdate {

constexpr bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The lower-case form of a letter; any other byte as it is.
constexpr char folded_case(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace tickdate

#endif  // TICKDATE_CHARACTER_CLASS_H
