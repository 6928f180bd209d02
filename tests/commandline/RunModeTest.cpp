/*
 * Tests how the program's first arguments choose what it does, and how the preview's window handle
 * is read. ReadRunArguments upper-cases the arguments, SelectRunMode picks the mode from the first
 * one, and PreviewWindow turns the handle's text into a window number or an error of one line.
 */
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
    // One leading slash or dash is skipped and the next character decides: C, P or A, and anything
    // else is the show. So "//c" is a show because its second slash decides, and " /c" because of
    // the blank. A missing or empty argument means configuration.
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
        // The vector has no null pointer behind its last element, so reading must stop at the
        // count.
        RunArguments arguments = ReadRunArguments(int(c.argv.size()), c.argv.data());
        EXPECT_EQ(SelectRunMode(arguments.arg1), c.mode) << (c.argv.size() > 1 ? c.argv[1] : "(none)");
    }
}

TEST(RunMode, ArgumentsAreUpperCasedInAsciiOnly)
{
    const char* argv[] = {"vistrel", "/p", "$ab\xC3\xA9z"};
    RunArguments arguments = ReadRunArguments(3, argv);
    EXPECT_EQ(arguments.arg1, "/P");
    // The two bytes of é stay as they are; changing single bytes above 127 would break the UTF-8.
    EXPECT_EQ(arguments.arg2, "$AB\xC3\xA9Z");
}

TEST(RunMode, PreviewHandleConversion)
{
    EXPECT_EQ(StrToInt("1234"), 1234);
    // A dollar sign marks hexadecimal, and leading blanks and a minus sign are accepted.
    EXPECT_EQ(StrToInt("$1A00003"), 0x1A00003);
    EXPECT_EQ(StrToInt(" -7"), -7);
    struct Bad {
        const char* text;
        const char* message;
    };
    // "0X1F" is what upper-casing makes of 0x1F, and it is refused. The last number does not fit
    // into 32 bits.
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

// A handle that names no window ends the preview with one line saying why.
TEST(RunMode, PreviewWindowFromTheHandle)
{
    EXPECT_EQ(PreviewWindow("1234"), 1234u);
    EXPECT_EQ(PreviewWindow("$1a00003"), 0x1A00003u);
    // The highest handle accepted. X resource ids leave the top three bits of 32 clear, so
    // $20000000 below is the first one refused.
    EXPECT_EQ(PreviewWindow("$1FFFFFFF"), 0x1FFFFFFFu);
    const struct {
        const char* handle;
        const char* message;
    } bad[] = {
        {"", "/p needs the preview window's handle"},
        {"abc", "/p: 'abc' is not a window handle"},
        {"--fit", "/p: '--fit' is not a window handle"},
        {"0", "/p: 0 names no window"},
        {"-1", "/p: -1 names no window"},
        {"$FFFFFFFF", "/p: $FFFFFFFF names no window"},
        {"$20000000", "/p: $20000000 names no window"},
    };
    for (const auto& b : bad) {
        try {
            PreviewWindow(b.handle);
            ADD_FAILURE() << b.handle << ": no error";
        } catch (const PreviewHandleError& error) {
            const std::string message = error.what();
            // Searching backwards from position 0 matches at the start alone, so this asks whether
            // the message begins with the text.
            EXPECT_EQ(message.rfind(b.message, 0), 0u) << message;
            EXPECT_EQ(message.find('\n'), std::string::npos) << message;
        }
    }
}

} // namespace
} // namespace vistrel
