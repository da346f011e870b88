// Turns fuzz input into the texts the command meets: NUL-terminated byte
// strings in buffers of exactly their size, so that AddressSanitizer reports
// any read past the terminating byte.
#ifndef TICKDATE_FUZZ_INPUT_H
#define TICKDATE_FUZZ_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "tickdate/process_zone.h"
#include "tickdate/timemodel.h"

namespace fuzz {

// The active zone rule and its flag after use_zone_rule().
struct ZoneState {
    const tickdate::ZoneRule& rule;
    std::int32_t flag;
};

// Installs the rule that `tz_value` (null: none) sets over the built-in rule:
// the fuzzers' one contact with the process-wide zone.
inline ZoneState use_zone_rule(const char* tz_value) {
    tickdate::install_zone_rule(tickdate::zone_rule_from_tz(tz_value));
    return {tickdate::active_zone_rule(), tickdate::daylight_flag()};
}

// One C string: the bytes up to the first NUL.
inline std::unique_ptr<char[]> exact_string(const std::uint8_t* data, std::size_t size) {
    const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
    const std::size_t length = nul != nullptr ? static_cast<std::size_t>(nul - data) : size;
    auto text = std::make_unique<char[]>(length + 1);
    std::memcpy(text.get(), data, length);
    text[length] = '\0';
    return text;
}

// The input split at line ends into C strings.
inline std::vector<std::unique_ptr<char[]>> lines(const std::uint8_t* data, std::size_t size) {
    std::vector<std::unique_ptr<char[]>> result;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= size; ++i) {
        if (i == size || data[i] == '\n') {
            result.push_back(exact_string(data + start, i - start));
            start = i + 1;
        }
    }
    return result;
}

[[noreturn]] inline void violated(const char* property) {
    std::fprintf(stderr, "property violated: %s\n", property);
    std::abort();
}

inline void require(bool holds, const char* property) {
    if (!holds) {
        violated(property);
    }
}

}  // namespace fuzz

#endif  // TICKDATE_FUZZ_INPUT_H
