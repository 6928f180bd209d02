/*
 * Turns the chosen placement into the four texts stored with the wallpaper; only AtPosition reads
 * the position fields, so wrong text there cannot fail the others.
 */
#include "config/WallpaperChoice.h"

#include "platform/files/IntegerText.h"

#include <stdexcept>

namespace vistrel {

namespace {

std::string integerText(const std::string& text)
{
    const std::optional<std::int32_t> value = ParseInt32(text, HexPrefixes::DollarOnly);
    if (!value)
        throw std::invalid_argument("'" + text + "' is not a valid integer value");
    // Writes the parsed number back as plain decimal: "$10" is stored as "16".
    return std::to_string(*value);
}

} // namespace

WallpaperValues WallpaperValuesFor(const WallpaperChoice& choice)
{
    switch (choice.placement) {
    case WallpaperPlacement::Centered: return {"0", "0", "0", "0"};
    case WallpaperPlacement::Tiled: return {"1", "0", "0", "0"};
    case WallpaperPlacement::Stretched: return {"0", "2", "0", "0"};
    case WallpaperPlacement::AtPosition: break;
    }
    return {"0", "0", integerText(choice.originX), integerText(choice.originY)};
}

} // namespace vistrel
