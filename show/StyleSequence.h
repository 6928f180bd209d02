#pragma once

#include "platform/raster/Random.h"

#include <cstdint>
#include <optional>

namespace vistrel {

// How the show picks the transition style of each change of picture: at random from
// 1..127, or stepping through 1..127 after the number it gave last, or not at all
// (the component's style stays as it is, the designed custom style 0), or always the
// one fixed style the command line named.
class StyleSequence {
public:
    StyleSequence(bool random, bool turn, std::int32_t styleNumber)
        : random_(random), turn_(turn), styleNumber_(styleNumber) {}
    // Every transition in `style`.
    static StyleSequence fixed(std::uint8_t style);

    // The style for the next transition, or nothing when the style is left unchanged.
    // Draws from `random` in random mode.
    std::optional<std::uint8_t> next(Random& random);

    std::int32_t styleNumber() const { return styleNumber_; }

private:
    bool random_;
    bool turn_;
    std::int32_t styleNumber_;
    std::optional<std::uint8_t> fixed_;
};

} // namespace vistrel
