/*
 * Builds typed reads and writes on two calls that a derived class supplies, rawValue and
 * setRawValue. Reads fetch the raw text and convert it, falling back to the caller's default.
 * Integer and boolean writes become text and go through writeString, where names and value are
 * checked before the store is changed. A direct call of setRawValue skips that check.
 */
#include "platform/files/IniStore.h"

#include "platform/files/FileError.h"
#include "platform/files/IntegerText.h"

namespace vistrel {

namespace {

// Cuts `text` to at most `limit` bytes without splitting a UTF-8 sequence.
std::string CutToLength(std::string text, std::size_t limit)
{
    if (text.size() <= limit)
        return text;
    std::size_t end = limit;
    // Steps back while the first byte to be dropped is a UTF-8 continuation byte. Cutting "aé" (61
    // C3 A9) to 2 bytes meets A9, moves to C3 and stops, leaving "a".
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

bool HasLineBreak(std::string_view text)
{
    return text.find_first_of("\r\n") != std::string_view::npos;
}

// Names come from the program, values from the user; either with a line break (or a
// key with "=") would write lines that read back as other keys.
void CheckWritable(std::string_view section, std::string_view key, std::string_view value)
{
    // A "]" would end the name early: "a]b" reads back as "a".
    if (HasLineBreak(section) || section.find(']') != std::string_view::npos || section.empty())
        throw FileError({VISTREL_TEXT("FileError", "cannot write the INI section name \"%1\""), {std::string(section)}});
    // The key "a=b" with the value 1 would read back as the key "a" with the value "b=1".
    if (HasLineBreak(key) || key.find('=') != std::string_view::npos || key.empty())
        throw FileError({VISTREL_TEXT("FileError", "cannot write the INI key name \"%1\""), {std::string(key)}});
    if (HasLineBreak(value))
        throw FileError({VISTREL_TEXT("FileError", "cannot write the value of %1: it holds a line break"), {std::string(key)}});
}

} // namespace

std::int32_t IniStore::readInteger(std::string_view section, std::string_view key, std::int32_t fallback) const
{
    std::optional<std::string> text = rawValue(section, key);
    if (!text)
        return fallback;
    return ParseInt32(*text, HexPrefixes::DollarAndX).value_or(fallback);
}

bool IniStore::readBool(std::string_view section, std::string_view key, bool fallback) const
{
    // The default passes through as 1 or 0, so text that is no number, such as "yes", gives the
    // default and not true.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

std::string IniStore::readString(std::string_view section, std::string_view key, std::string_view fallback) const
{
    std::optional<std::string> text = rawValue(section, key);
    // The limit applies to the default as well as to a stored value.
    return CutToLength(text ? std::move(*text) : std::string(fallback), MaxStringLength);
}

void IniStore::writeInteger(std::string_view section, std::string_view key, std::int32_t value)
{
    writeString(section, key, std::to_string(value));
}

void IniStore::writeBool(std::string_view section, std::string_view key, bool value)
{
    writeString(section, key, value ? "1" : "0");
}

void IniStore::writeString(std::string_view section, std::string_view key, std::string_view value)
{
    CheckWritable(section, key, value);
    setRawValue(section, key, value);
}

} // namespace vistrel
