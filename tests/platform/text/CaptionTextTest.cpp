/*
 * Checks the cleaning that turns arbitrary bytes into one bounded line of valid UTF-8. A table
 * pairs inputs with exact results for controls, white space and malformed sequences; a second test
 * covers the length limit, which counts characters rather than bytes.
 */
#include "platform/text/CaptionText.h"

#include <gtest/gtest.h>

namespace vistrel {
namespace {

struct Case {
    const char* name;
    // A std::string rather than a char pointer, so that an input can hold a NUL byte.
    std::string input;
    std::string expected;
};

TEST(CaptionTextTest, MakesTextFromAFileSafeForOneLine)
{
    // Malformed input yields one U+FFFD (EF BF BD) for each bad byte: the three-byte surrogate
    // gives three. Of an escape sequence only the ESC byte goes, so "[31m" stays as text.
    const Case cases[] = {
        {"plain text stays", "Lake Geneva, 2021", "Lake Geneva, 2021"},
        {"UTF-8 stays", "北京 · Zürich · שלום", "北京 · Zürich · שלום"},
        {"control characters dropped", std::string("a\x01\x1b[31mb\x7f") + "c", "a[31mbc"},
        {"C1 controls dropped", "a\xc2\x85\xc2\x9b" "b", "a b"},
        {"line breaks and tabs become one space", "first\r\n\tsecond", "first second"},
        {"ends trimmed", "  \n padded \t ", "padded"},
        {"a stray continuation byte replaced", "a\x80z", "a\xef\xbf\xbdz"},
        {"a sequence cut short replaced", "ab\xe4\xb8", "ab\xef\xbf\xbd\xef\xbf\xbd"},
        {"an overlong form replaced", "\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"a surrogate replaced", "\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"past U+10FFFF replaced", "\xf4\x90\x80\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        {"NUL bytes dropped", std::string("a\0b", 3), "ab"},
        {"nothing but controls is empty", "\x01\x02\n\t", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sanitizedCaption(c.input), c.expected) << c.name;
}

TEST(CaptionTextTest, BoundsTheLengthWithAnEllipsis)
{
    const std::string cut = sanitizedCaption(std::string(100000, 'x'));
    // The ellipsis counts towards the limit, so one character fewer of the text is kept.
    EXPECT_EQ(cut, std::string(kMaxCaptionCharacters - 1, 'x') + "\u2026");
    std::string chinese;
    for (int i = 0; i < 1000; ++i)
        chinese += "字";
    const std::string cutChinese = sanitizedCaption(chinese);
    // The character and the ellipsis take three bytes each in UTF-8.
    EXPECT_EQ(cutChinese.size(), 3 * (kMaxCaptionCharacters - 1) + 3) << "cut between characters, not bytes";
    // Text of exactly the limit is not cut.
    EXPECT_EQ(sanitizedCaption(std::string(kMaxCaptionCharacters, 'y')), std::string(kMaxCaptionCharacters, 'y'));
}

} // namespace
} // namespace vistrel
