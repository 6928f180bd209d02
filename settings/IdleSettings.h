#pragma once

#include <optional>
#include <string_view>

namespace vistrel {

class IniStore;

// Minutes of idle time before the idle watch starts the show in a Wayland session: a
// decimal number (fractions allowed, 0.1 is 6 seconds), more than 0 and at most a day.
// Nothing when the text is no such number.
std::optional<double> ParseIdleMinutes(std::string_view text);

// Key IdleAfter of section "Setup"; 3 when it is missing or no such number, so the show
// comes before the 5 minutes of blanking that GNOME and KDE start with.
double ReadIdleAfter(const IniStore& store);

} // namespace vistrel
