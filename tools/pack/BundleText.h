#pragma once

#include <string>
#include <string_view>

namespace vistrel {

// The title and about text of a bundle, encoded for the archive (GB2312).
struct BundleText {
    std::string titleGb;
    std::string aboutGb;
};

// Encodes UTF-8 title and about text as GB2312. Line breaks of the about text become
// CR LF pairs and a leading byte order mark is dropped. Raises PackError when a text
// has a character without a GB2312 form, is not UTF-8, the title takes more than 50
// bytes, the about text more than 1024, or the about text holds a zero byte.
BundleText EncodeBundleText(std::string_view titleUtf8, std::string_view aboutUtf8);

} // namespace vistrel
