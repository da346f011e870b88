// Reading a TZ value the way other programs' TZ syntax reads it, to tell
// what its writer probably meant:
//
//   value    = std offset [dst [offset]] [window]
//   std, dst = letter{letter}          (three or more; tickdate takes three)
//   offset   = part [":" part [":" part]]
//   part     = ["+" | "-"] digit{digit}
//   window   = "," end "," end         (or "," and nine numbers, tickdate's)
//   end      = ("M" month "." week "." weekday | "J" day) ["/" offset]
//
// There the sign of an offset counts for all of its parts; week 5 is the
// last; day n of the J form never counts 29 February; a window time
// defaults to 02:00.
#ifndef TICKDATE_FOREIGN_SYNTAX_H
#define TICKDATE_FOREIGN_SYNTAX_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tickdate/timemodel.h"

namespace tickdate {

// text.substr(at, length) for an `at` within the text, without the
// exception that the library may not raise.
constexpr std::string_view bytes_of(std::string_view text, std::size_t at,
                                    std::size_t length = std::string_view::npos) noexcept {
    return {text.data() + at, std::min(length, text.size() - at)};
}

// Text built in a buffer of its own. `length` counts every byte appended,
// also those past the buffer, so that text too long for it is known as such
// rather than cut.
struct BoundedText {
    char bytes[tz_suggestion_size] = {};
    std::size_t length = 0;

    void append(std::string_view text) noexcept;
    void append_decimal(std::int64_t value) noexcept;
    void clear() noexcept { length = 0; }
    [[nodiscard]] bool fits() const noexcept { return length < sizeof bytes; }
    [[nodiscard]] bool empty() const noexcept { return length == 0; }
    // The text; empty when it did not fit.
    [[nodiscard]] std::string_view view() const noexcept {
        return fits() ? std::string_view(bytes, length) : std::string_view();
    }
};

// An offset [+-]hours[:minutes[:seconds]], each part as written.
struct OffsetText {
    bool present = false;
    std::string_view parts[3];
    int count = 0;
    std::int64_t seconds = 0;      // unsigned later parts take the hours' sign
    std::int64_t own_seconds = 0;  // each part by its own sign, as tickdate reads it
};

// The value as the other programs read it, as far as it follows their
// syntax.
struct ForeignReading {
    std::string_view std_name;
    OffsetText std_offset;
    std::string_view dst_name;
    OffsetText dst_offset;
    std::string_view dst_offset_text;
    // The value in tickdate's spelling; empty when it does not follow that
    // syntax to its end or has no equivalent here.
    BoundedText spelling;
};

[[nodiscard]] ForeignReading read_foreign(std::string_view text) noexcept;

// Whether an offset part begins with a sign.
[[nodiscard]] bool has_sign(std::string_view part) noexcept;

// True when the hours count east and a later part, written without a sign
// and not zero, counts west.
[[nodiscard]] bool has_mixed_signs(const OffsetText& offset) noexcept;

// "America/New_York", "Etc/GMT+5", "/etc/localtime": a path before any
// comma.
[[nodiscard]] bool is_zone_name(std::string_view text) noexcept;

// "EST", "CET", "PRC": a zone of other programs' zone database whose name is
// three letters and nothing more, which tickdate reads as a name at UTC.
// The names that mean UTC there too are not among them.
[[nodiscard]] bool is_three_letter_zone_name(std::string_view text) noexcept;

// The spelling for a zone name of another program's zone database, where
// one follows from the name alone: the UTC names, and Etc/GMT+h, which
// counts hours west as tickdate does; left empty otherwise.
void spelling_of_zone_name(std::string_view name, BoundedText& spelling) noexcept;

}  // namespace tickdate

#endif  // TICKDATE_FOREIGN_SYNTAX_H
