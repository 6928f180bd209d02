/*
 * Parses a whole text as one number: leading spaces, a sign, a hexadecimal prefix, then digits to
 * the end. Anything else, a trailing space included, gives nothing. The size is gathered as an
 * unsigned 64-bit number and the sign is applied last.
 */
#include "platform/files/IntegerText.h"

#include <limits>

namespace vistrel {

namespace {

int DigitValue(char c, int base)
{
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    // A letter in base 10 has a value of 10 or more and is refused here; a character that is no
    // digit keeps its -1.
    return value < base ? value : -1;
}

// Strips a hexadecimal prefix; returns whether there was one.
bool TakeHexPrefix(std::string_view& text, HexPrefixes prefixes)
{
    auto take = [&text](std::string_view prefix) {
        if (!text.starts_with(prefix))
            return false;
        text.remove_prefix(prefix.size());
        return true;
    };
    if (take("$"))
        return true;
    if (prefixes == HexPrefixes::DollarOnly)
        return false;
    return take("0x") || take("0X") || take("x") || take("X");
}

} // namespace

std::optional<std::int32_t> ParseInt32(std::string_view text, HexPrefixes prefixes)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The sign comes before the prefix: "-$10" is -16, while "$-10" fails at the "-".
    int base = TakeHexPrefix(text, prefixes) ? 16 : 10;
    // A sign or prefix with no digits behind it, such as "-" or "$", is no number.
    if (text.empty())
        return std::nullopt;

    // Hexadecimal may use all 32 bits; decimal must fit the signed range.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFull
                                           : std::uint64_t(std::numeric_limits<std::int32_t>::max()) + (negative ? 1 : 0);
    std::uint64_t magnitude = 0;
    for (char c : text) {
        int digit = DigitValue(c, base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * std::uint64_t(base) + std::uint64_t(digit);
        // Checked after each digit, so the magnitude stays below 2^36 and the 64 bits cannot
        // overflow, however long the text is.
        if (magnitude > limit)
            return std::nullopt;
    }
    auto bits = static_cast<std::uint32_t>(magnitude);
    // Negating unsigned bits avoids signed overflow: "-2147483648" has the bits 0x80000000, which
    // negate to themselves and convert to the lowest value. "$FFFFFFFF" gives -1, and "-$FFFFFFFF"
    // gives 1.
    if (negative)
        bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

} // namespace vistrel
