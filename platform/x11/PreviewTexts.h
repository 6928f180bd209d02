#pragma once

#include "platform/files/TextId.h"

#include <string_view>

namespace vistrel {

// The preview's texts in `language` ("zh_CN"; empty for English), from a table the build
// makes from translations/*.ts: the preview starts without Qt and its translations. A
// text the language lacks stays in English.
const char* PreviewText(TextId text, std::string_view language);

} // namespace vistrel
