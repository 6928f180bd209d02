#pragma once

#include <cstdint>

namespace vistrel {

// A colour as three bytes. Settings store colours the Windows way, as an integer
// 0x00BBGGRR ("colour reference"), so pure red is 255.
struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    static constexpr Rgb fromColorRef(std::uint32_t ref)
    {
        return {std::uint8_t(ref & 0xFF), std::uint8_t((ref >> 8) & 0xFF),
                std::uint8_t((ref >> 16) & 0xFF)};
    }
    constexpr std::uint32_t toColorRef() const { return r | (g << 8) | (std::uint32_t(b) << 16); }
    constexpr std::uint32_t toXrgb() const { return (std::uint32_t(r) << 16) | (g << 8) | b; }

    friend bool operator==(const Rgb&, const Rgb&) = default;
};

} // namespace vistrel
