#pragma once

#include <string>

namespace vistrel {

// Shows `text` (UTF-8) in a modal message box with one OK button; returns when the
// user closes it. `detail`, such as the system's reason in English, goes only to stderr.
void ShowMessage(const std::string& text, const std::string& detail = {});

} // namespace vistrel
