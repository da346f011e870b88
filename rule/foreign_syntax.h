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
#ifndef TICKDATE_RULE_FOREIGN_SYNTAX_H
#define TICKDATE_RULE_FOREIGN_SYNTAX_H

#include <cstdint>
#include <string>
#include <string_view>

namespace tickdate {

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
    std::string spelling;
};

[[nodiscard]] ForeignReading read_foreign(std::string_view text);

// Whether an offset part begins with a sign.
[[nodiscard]] bool has_sign(std::string_view part);

// True when the hours count east and a later part, written without a sign
// and not zero, counts west.
[[nodiscard]] bool has_mixed_signs(const OffsetText& offset);

// "America/New_York", "Etc/GMT+5", "/etc/localtime": a path before any
// comma.
[[nodiscard]] bool is_zone_name(std::string_view text);

// The spelling for a zone name of another program's zone database, where
// one follows from the name alone: the UTC names, and Etc/GMT+h, which
// counts hours west as tickdate does; empty otherwise.
[[nodiscard]] std::string spelling_of_zone_name(std::string_view name);

}  // namespace tickdate

#endif  // TICKDATE_RULE_FOREIGN_SYNTAX_H
