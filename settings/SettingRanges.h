#pragma once

#include <algorithm>
#include <cstdint>

namespace vistrel {

// The values a numeric key of the show takes: the command line's options refuse others,
// and the settings file's are clamped into them.
struct IntegerRange {
    std::int32_t low;
    std::int32_t high;

    constexpr bool contains(std::int32_t value) const { return value >= low && value <= high; }
    constexpr std::int32_t clamp(std::int32_t value) const { return std::clamp(value, low, high); }
};

namespace SettingRanges {

inline constexpr IntegerRange TxTimer{0, INT32_MAX};
inline constexpr IntegerRange TxStep{1, 100};
inline constexpr IntegerRange TxDelay{0, UINT16_MAX};
// The style before the first of the sequence; from 127 the sequence starts again at 1.
inline constexpr IntegerRange TxStyle{0, 127};
// A style of the catalogue, 0 for no transition.
inline constexpr IntegerRange Style{0, 127};
// The percentage of a picture's area the automatic fill may crop.
inline constexpr IntegerRange MaxCrop{0, 100};

} // namespace SettingRanges

} // namespace vistrel
