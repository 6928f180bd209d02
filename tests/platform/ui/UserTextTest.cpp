#include "platform/ui/Application.h"
#include "platform/ui/UserText.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace vistrel {
namespace {

// A plain layer's error reaches the user in the windows' language, its arguments in
// place; its what() stays English for standard error.
TEST(UserText, TranslatesThePlainLayersMessagesWithTheirArguments)
{
    const MessageError none({VISTREL_TEXT("ArchiveError", "no picture archive is attached to this program")});
    // An argument that looks like a marker is taken as it is.
    const MessageError missing({VISTREL_TEXT("ArchiveError", "the picture archive has no picture %1 (it holds 0 to %2)"),
                                {"%2", "5"}});
    const std::runtime_error other("some other failure");

    EXPECT_STREQ(missing.what(), "the picture archive has no picture %2 (it holds 0 to 5)");
    EXPECT_EQ(UserText(none), "本程序没有附带图片档案");
    EXPECT_EQ(UserText(missing), "图片档案中没有第 %2 张图片（只有第 0 到 5 张）");
    EXPECT_EQ(UserText(other), "some other failure");

    Application::useLanguage(UiLanguage::English);
    EXPECT_EQ(UserText(missing), "the picture archive has no picture %2 (it holds 0 to 5)");
    Application::useLanguage(UiLanguage::Chinese);
}

} // namespace
} // namespace vistrel
