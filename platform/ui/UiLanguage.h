#pragma once

#include <functional>
#include <string_view>

namespace vistrel {

// The languages the windows speak: English, the source texts, and Chinese.
enum class UiLanguage { English, Chinese };

// A variable of the environment, null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// The language by gettext's rule: the locale is the first set of LC_ALL, LC_MESSAGES
// and LANG; "C" or "POSIX" (or none) gives English whatever LANGUAGE says; otherwise
// when LANGUAGE is set, the first entry of its list that names a language we have wins
// (none: English), and without it the locale decides. Chinese for "zh" in any form (zh, zh_CN, zh_TW.UTF-8...),
// English for everything else.
UiLanguage ChooseUiLanguage(const EnvironmentLookup& variable);

// The choice for this process's environment.
UiLanguage ChooseUiLanguage();

// The name of the language's translation ("zh_CN"), empty for English.
std::string_view TranslationName(UiLanguage language);

} // namespace vistrel
