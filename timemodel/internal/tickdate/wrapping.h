// Two's-complement 32-bit arithmetic that wraps modulo 2^32 instead of
// overflowing: the operands go through uint32_t, where wrapping is defined,
// and the conversion back to int32_t is modular since C++20.
#ifndef TICKDATE_WRAPPING_H
#define TICKDATE_WRAPPING_H

#include <cstdint>

namespace tickdate {

constexpr std::int32_t wrapping_add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrapping_sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

constexpr std::int32_t wrapping_mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

}  // namespace tickdate

#endif  // TICKDATE_WRAPPING_H
