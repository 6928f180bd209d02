/*
 * Checks which interface language is chosen from the locale variables, and that Qt's standard
 * buttons follow the language in force when they are made. The choice is tested through a lookup
 * function over a map, so the process's real environment plays no part. The button test switches
 * the language of the whole application and leaves it Chinese.
 */
#include "platform/ui/Application.h"
#include "platform/ui/UiLanguage.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vistrel {
namespace {

TEST(UiLanguage, FollowsTheLocaleByGettextsRule)
{
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        UiLanguage expected;
    };
    const UiLanguage en = UiLanguage::English, zh = UiLanguage::Chinese;
    // With LANGUAGE "fr:zh_TW:en", fr is passed over, zh_TW gives Chinese and en no longer
    // matters. A list without any known language ends in English and does not go back to LANG:
    // zh_CN with LANGUAGE "fr" is English.
    const Case cases[] = {
        {{}, en},
        {{{"LANG", "zh_CN.UTF-8"}}, zh},
        {{{"LANG", "zh_TW.UTF-8"}}, zh},
        {{{"LANG", "zh_SG"}}, zh},
        {{{"LANG", "zh"}}, zh},
        {{{"LANG", "de_DE.UTF-8"}}, en},
        {{{"LANG", "en_US.UTF-8"}}, en},
        {{{"LANG", "C"}}, en},
        {{{"LANG", "C.UTF-8"}}, en},
        {{{"LANG", "POSIX"}}, en},
        // LC_ALL before LC_MESSAGES before LANG; an empty one is not set.
        {{{"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "en_US.UTF-8"}}, zh},
        {{{"LC_ALL", "C"}, {"LANG", "zh_CN.UTF-8"}}, en},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "zh_CN.UTF-8"}, {"LANG", "C"}}, zh},
        {{{"LC_MESSAGES", "en_GB.UTF-8"}, {"LANG", "zh_CN.UTF-8"}}, en},
        // LANGUAGE's list first, the first language we have wins...
        {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "zh_CN"}}, zh},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:zh_TW:en"}}, zh},
        {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "fr:en_GB:zh"}}, en},
        {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "fr"}}, en},
        {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", ""}}, zh},
        // ...unless the locale is C or POSIX.
        {{{"LC_ALL", "C"}, {"LANGUAGE", "zh_CN"}}, en},
        {{{"LANGUAGE", "zh_CN"}}, en},
        {{{"LANG", "POSIX"}, {"LANGUAGE", "zh_CN"}}, en},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& [name, value] : c.env)
            shown += name + "=" + value + " ";
        // Behaves like getenv, with null for a variable that is not set. The pointer stays valid
        // because the map outlives the call.
        const UiLanguage chosen = ChooseUiLanguage([&](const char* name) -> const char* {
            auto found = c.env.find(name);
            return found == c.env.end() ? nullptr : found->second.c_str();
        });
        EXPECT_EQ(chosen, c.expected) << shown;
    }
}

TEST(UiLanguage, QtsOwnButtonsFollowTheChosenLanguage)
{
    Application::useLanguage(UiLanguage::English);
    QDialogButtonBox english(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Made under English but read after the switch to Chinese, so its button must keep the text it
    // was made with.
    QMessageBox box(QMessageBox::NoIcon, "", "", QMessageBox::Ok);
    Application::useLanguage(UiLanguage::Chinese);
    QDialogButtonBox chinese(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);

    EXPECT_EQ(english.button(QDialogButtonBox::Ok)->text(), "OK");
    EXPECT_EQ(english.button(QDialogButtonBox::Cancel)->text(), "Cancel");
    EXPECT_EQ(box.button(QMessageBox::Ok)->text(), "OK");
    EXPECT_EQ(chinese.button(QDialogButtonBox::Ok)->text(), "确定");
}

} // namespace
} // namespace vistrel
