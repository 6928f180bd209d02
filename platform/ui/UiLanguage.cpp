/*
 * Picks the interface language from environment variables read through a lookup function, so one
 * rule serves both the process's environment and a caller's own lookup. The locale is settled
 * first, and a C locale ends the choice before LANGUAGE is read. Otherwise the list, or without
 * one the locale, is matched by its language part alone.
 */
#include "platform/ui/UiLanguage.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace vistrel {

namespace {

std::string_view valueOf(const EnvironmentLookup& variable, const char* name)
{
    const char* value = variable(name);
    return value ? std::string_view(value) : std::string_view();
}

// The language part of a locale name: "zh" of "zh_CN.UTF-8@x".
std::string_view languagePart(std::string_view locale)
{
    return locale.substr(0, locale.find_first_of("_.@"));
}

bool isCLocale(std::string_view locale)
{
    return locale.empty() || locale == "POSIX" || languagePart(locale) == "C";
}

std::optional<UiLanguage> languageWeHave(std::string_view name)
{
    const std::string_view language = languagePart(name);
    if (language == "zh")
        return UiLanguage::Chinese;
    if (language == "en")
        return UiLanguage::English;
    return std::nullopt;
}

} // namespace

UiLanguage ChooseUiLanguage(const EnvironmentLookup& variable)
{
    std::string_view locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = valueOf(variable, name);
        // A variable set to an empty string counts as unset, so the search goes on to the next
        // name.
        if (!locale.empty())
            break;
    }
    if (isCLocale(locale))
        return UiLanguage::English;
    std::string_view list = valueOf(variable, "LANGUAGE");
    if (list.empty())
        return languageWeHave(locale).value_or(UiLanguage::English);
    while (!list.empty()) {
        const std::size_t end = list.find(':');
        if (const std::optional<UiLanguage> language = languageWeHave(list.substr(0, end)))
            return *language;
        // "fr:en_GB" becomes "en_GB", which then matches English. The last entry needs its own
        // case: npos + 1 wraps to 0 and would keep the same list for ever.
        list = end == std::string_view::npos ? std::string_view() : list.substr(end + 1);
    }
    // A list that names none of ours leaves the source texts, as gettext does.
    return UiLanguage::English;
}

UiLanguage ChooseUiLanguage()
{
    return ChooseUiLanguage([](const char* name) { return std::getenv(name); });
}

std::string_view TranslationName(UiLanguage language)
{
    return language == UiLanguage::Chinese ? "zh_CN" : "";
}

} // namespace vistrel
