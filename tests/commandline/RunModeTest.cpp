#include "commandline/RunMode.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

TEST(RunMode, SelectedByTheFirstArgument)
{
    struct Case {
        std::vector<const char*> argv;
        TRunMode mode;
    };
    using enum TRunMode;
    const Case cases[] = {
        {{"vistrel"}, rmConfig},
        {{"vistrel", ""}, rmConfig},
        {{"vistrel", "/c"}, rmConfig},
        {{"vistrel", "/c:1234"}, rmConfig},
        {{"vistrel", "-C"}, rmConfig},
        {{"vistrel", "config"}, rmConfig},
        {{"vistrel", "/s"}, rmShow},
        {{"vistrel", "/S"}, rmShow},
        {{"vistrel", "/x"}, rmShow},
        {{"vistrel", "hello"}, rmShow},
        {{"vistrel", "-q"}, rmShow},
        {{"vistrel", "/"}, rmShow},
        {{"vistrel", "//c"}, rmShow},
        {{"vistrel", " /c"}, rmShow},
        {{"vistrel", "/a"}, rmPassword},
        {{"vistrel", "-A"}, rmPassword},
        {{"vistrel", "Abc"}, rmPassword},
        {{"vistrel", "/p", "1234"}, rmPreview},
        {{"vistrel", "p"}, rmPreview},
        {{"vistrel", "-p"}, rmPreview},
        {{"vistrel", "\xC3\xA1"}, rmShow},   // á: only ASCII letters are upper-cased
    };
    for (const Case& c : cases) {
        RunArguments arguments = ReadRunArguments(int(c.argv.size()), c.argv.data());
        EXPECT_EQ(SelectRunMode(arguments.arg1), c.mode) << (c.argv.size() > 1 ? c.argv[1] : "(none)");
    }
}

TEST(RunMode, ArgumentsAreUpperCasedInAsciiOnly)
{
    const char* argv[] = {"vistrel", "/p", "$ab\xC3\xA9z"};
    RunArguments arguments = ReadRunArguments(3, argv);
    EXPECT_EQ(arguments.arg1, "/P");
    EXPECT_EQ(arguments.arg2, "$AB\xC3\xA9Z");
}

TEST(RunMode, PreviewHandleConversion)
{
    EXPECT_EQ(StrToInt("1234"), 1234);
    EXPECT_EQ(StrToInt("$1A00003"), 0x1A00003);
    EXPECT_EQ(StrToInt(" -7"), -7);
    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad bad[] = {
        {"xyz", "'xyz' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"0X1F", "'0X1F' is not a valid integer value"},
        {"99999999999", "'99999999999' is not a valid integer value"},
    };
    for (const Bad& b : bad) {
        try {
            StrToInt(b.text);
            ADD_FAILURE() << b.text << ": no error";
        } catch (const ConvertError& error) {
            EXPECT_STREQ(error.what(), b.message);
        }
    }
}

} // namespace
} // namespace vistrel
