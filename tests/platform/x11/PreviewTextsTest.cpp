#include "platform/x11/PreviewTexts.h"

#include <gtest/gtest.h>

#include <string>

namespace vistrel {
namespace {

// The table is made from translations/*.ts by the build: the Chinese line is the one
// the preview always drew, English and languages without a translation keep the source.
TEST(PreviewTexts, GiveTheTranslationOfTheLanguageOrTheEnglishSource)
{
    const TextId line = VISTREL_TEXT("Preview", "Please press Settings");
    EXPECT_EQ(std::string(PreviewText(line, "zh_CN")), "请按设置键");
    EXPECT_EQ(std::string(PreviewText(line, "")), "Please press Settings");
    EXPECT_EQ(std::string(PreviewText(line, "fr")), "Please press Settings");
    EXPECT_EQ(std::string(PreviewText(VISTREL_TEXT("Preview", "no such text"), "zh_CN")), "no such text");
}

} // namespace
} // namespace vistrel
