#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vistrel {

// Text from a file made fit for one line of a caption: valid UTF-8 (each invalid byte
// becomes U+FFFD), no control characters (tabs and line breaks become a space, the
// rest are dropped), spaces at the ends trimmed, and at most kMaxCaptionCharacters
// characters, a longer text cut with an ellipsis.
std::string sanitizedCaption(std::string_view text);

// More than any screen shows on one line; it bounds the work of laying the text out.
inline constexpr std::size_t kMaxCaptionCharacters = 300;

} // namespace vistrel
