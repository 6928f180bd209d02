/*
 * Cleans caption text in a single pass over its code points. decodeAt reads one and says how far
 * to advance, sanitizedCaption drops it, turns it into a pending space or keeps it, and appendUtf8
 * encodes what is kept. Since no input byte is copied directly, the output is valid UTF-8 whatever
 * comes in.
 */
#include "platform/text/CaptionText.h"

#include <cstdint>

namespace vistrel {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point starting at text[at] and its length in bytes; an invalid sequence
// (overlong, a surrogate, past U+10FFFF, cut short) is one byte of U+FFFD.
std::pair<char32_t, std::size_t> decodeAt(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return std::uint8_t(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80)
        return {lead, 1};
    std::size_t length = 0;
    char32_t value = 0;
    // The smallest value that needs this length. The bytes C0 80 decode to 0, below 0x80, and are
    // refused as overlong.
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0)
        length = 2, value = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0)
        length = 3, value = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0)
        length = 4, value = lead & 0x07, least = 0x10000;
    else
        return {kReplacement, 1};
    // Only the lead byte is used up, so the bytes after it are judged again: a text ending in E2
    // 82 yields two replacement characters.
    if (at + length > text.size())
        return {kReplacement, 1};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return {kReplacement, 1};
        // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (byte(at + i) & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {kReplacement, 1};
    return {value, length};
}

void appendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0x2028 || c == 0x2029;
}

bool breaksLine(char32_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == 0x0B || c == 0x0C || c == 0x85 || c == 0x2028 || c == 0x2029;
}

} // namespace

std::string sanitizedCaption(std::string_view text)
{
    std::string out;
    std::size_t characters = 0;
    std::size_t lastStart = 0; // where the last character kept begins in `out`
    bool pendingSpace = false;
    for (std::size_t at = 0; at < text.size();) {
        const auto [c, length] = decodeAt(text, at);
        at += length;
        // Must come before isControl, which also matches tabs and line breaks and would drop them,
        // joining the words on either side.
        if (breaksLine(c) || c == ' ') {
            // The space is only noted, and written once another character follows. Runs thus
            // shrink to one space, and none appears at the start or the end.
            pendingSpace = characters > 0;
            continue;
        }
        if (isControl(c))
            continue;
        // A pending space counts, as it would be written too. The test runs only for a further
        // visible character, so 300 characters followed by spaces are not cut; a 301st leaves 299
        // and the ellipsis.
        if (characters + (pendingSpace ? 1 : 0) >= kMaxCaptionCharacters) {
            // The last character kept makes room for the ellipsis.
            out.resize(lastStart);
            out += "\u2026";
            return out;
        }
        if (pendingSpace) {
            out += ' ';
            ++characters;
            pendingSpace = false;
        }
        // Taken after the space is written, so a cut removes exactly one whole encoded character.
        lastStart = out.size();
        appendUtf8(out, c);
        ++characters;
    }
    return out;
}

} // namespace vistrel
