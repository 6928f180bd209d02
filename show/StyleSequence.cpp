#include "show/StyleSequence.h"

namespace vistrel {

namespace {
constexpr std::int32_t kLastStyle = 127;
}

StyleSequence StyleSequence::fixed(std::uint8_t style)
{
    StyleSequence sequence(false, false, style);
    sequence.fixed_ = style;
    return sequence;
}

std::optional<std::uint8_t> StyleSequence::next(Random& random)
{
    if (fixed_)
        return fixed_;
    if (random_) {
        styleNumber_ = 1 + random.below(kLastStyle);
        return std::uint8_t(styleNumber_);
    }
    if (!turn_)
        return std::nullopt;
    // A start below 0 (only a hand-edited TxStyle gives one) begins the sequence at 1,
    // like a start of 0 or one past the last style.
    if (styleNumber_ >= kLastStyle || styleNumber_ < 0)
        styleNumber_ = 1;
    else
        ++styleNumber_;
    return std::uint8_t(styleNumber_);
}

} // namespace vistrel
