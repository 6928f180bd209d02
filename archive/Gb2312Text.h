#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vistrel {

// Text of the archive is GB2312 (Windows code page 936); the windows take UTF-8.

// Decodes GB2312 bytes to UTF-8; every byte that does not start a valid character
// becomes U+FFFD, so nothing is dropped silently.
std::string Gb2312ToUtf8(std::string_view gb);

// Encodes UTF-8 text as GB2312 bytes; nothing when some character has no GB2312 form
// or the text is not valid UTF-8.
std::optional<std::string> Utf8ToGb2312(std::string_view utf8);

} // namespace vistrel
