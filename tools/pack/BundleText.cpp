/*
 * Turns the title and the about text into the bytes the archive header stores. EncodeBundleText
 * cleans and checks the UTF-8 input, WithCrLf adjusts the about text's line breaks, and Encode
 * converts each text and measures the result. Nothing is shortened to fit: a text that is too long
 * raises PackError.
 */
#include "tools/pack/BundleText.h"

#include "archive/ArchiveHeader.h"
#include "archive/Gb2312Text.h"
#include "tools/pack/PackError.h"

namespace vistrel {

namespace {

std::string WithCrLf(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a line feed without a carriage return before it gains one: "a\n" becomes "a\r\n",
        // while "a\r\n" stays as it is.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            out += '\r';
        out += text[i];
    }
    return out;
}

std::string Encode(std::string_view what, std::string_view utf8, std::size_t capacity)
{
    std::optional<std::string> gb = Utf8ToGb2312(utf8);
    if (!gb)
        throw PackError("the " + std::string(what) + " has characters that GB2312 cannot hold (or is not UTF-8)");
    if (gb->size() > capacity)
        throw PackError("the " + std::string(what) + " takes " + std::to_string(gb->size()) +
                        " bytes in GB2312; at most " + std::to_string(capacity) + " fit");
    return *gb;
}

} // namespace

BundleText EncodeBundleText(std::string_view titleUtf8, std::string_view aboutUtf8)
{
    if (aboutUtf8.starts_with("\xEF\xBB\xBF"))
        aboutUtf8.remove_prefix(3);
    // A zero byte would end the stored about text early.
    if (aboutUtf8.find('\0') != std::string_view::npos)
        throw PackError("the about text holds a zero byte");
    if (titleUtf8.find('\0') != std::string_view::npos)
        throw PackError("the title holds a zero byte");
    BundleText text;
    text.titleGb = Encode("title", titleUtf8, ArchiveHeader::TitleCapacity);
    // Line breaks are converted before the capacity test, so a bare line feed counts as two bytes.
    text.aboutGb = Encode("about text", WithCrLf(aboutUtf8), ArchiveHeader::AboutTextCapacity);
    return text;
}

} // namespace vistrel
