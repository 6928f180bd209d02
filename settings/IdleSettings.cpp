/*
 * Reads the idle time from the settings, accepting a number only if the whole text is valid.
 */
#include "settings/IdleSettings.h"

#include "platform/files/IniStore.h"
#include "settings/SettingsKeys.h"

#include <charconv>
#include <cmath>

namespace vistrel {

namespace {

constexpr double kDefaultIdleAfter = 3;
constexpr double kMostIdleAfter = 24 * 60;

} // namespace

std::optional<double> ParseIdleMinutes(std::string_view text)
{
    double minutes = 0;
    const char* end = text.data() + text.size();
    // The fixed format stops at an exponent, so "1e3" leaves "e3" unread and is refused. "inf" and
    // "nan" do parse, hence the isfinite test.
    const auto [stop, error] = std::from_chars(text.data(), end, minutes, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(minutes) || minutes <= 0
        || minutes > kMostIdleAfter)
        return std::nullopt;
    return minutes;
}

double ReadIdleAfter(const IniStore& store)
{
    const std::string text = store.readString(SettingsKeys::Section, SettingsKeys::IdleAfter, "");
    // A value out of range is not clamped: "2000" exceeds 1440 minutes and gives 3.
    return ParseIdleMinutes(text).value_or(kDefaultIdleAfter);
}

} // namespace vistrel
