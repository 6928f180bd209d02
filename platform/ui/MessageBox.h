#pragma once

#include <string>

namespace vistrel {

// Shows `text` (UTF-8) in a modal message box with one OK button; returns when the
// user closes it.
void ShowMessage(const std::string& text);

} // namespace vistrel
