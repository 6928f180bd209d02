#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vistrel {

// Typed access to the values of an INI file, with the reading rules of the settings
// file. Section and key names match without regard to ASCII case.
//
// - Integers: see ParseInt32 with "$", "x", "X", "0x" or "0X" for hexadecimal; a
//   missing key, an empty value, text that is no number and a number out of the
//   32-bit range give the default.
// - Booleans: read as integers (default 1 or 0); any non-zero number is true.
// - Strings: the value, at most MaxStringLength bytes (a multi-byte character is not
//   cut); a key present with an empty value reads as empty, a missing key as the
//   default.
// - Writes put "key=value" into the section, creating both when missing.
class IniStore {
public:
    static constexpr std::size_t MaxStringLength = 2047;

    virtual ~IniStore() = default;

    std::int32_t readInteger(std::string_view section, std::string_view key, std::int32_t fallback) const;
    bool readBool(std::string_view section, std::string_view key, bool fallback) const;
    std::string readString(std::string_view section, std::string_view key, std::string_view fallback) const;

    void writeInteger(std::string_view section, std::string_view key, std::int32_t value);
    void writeBool(std::string_view section, std::string_view key, bool value);
    void writeString(std::string_view section, std::string_view key, std::string_view value);

    // The value text of the key as it stands in the file (trimmed, one pair of
    // enclosing quotes removed), or nothing when the section or the key is missing.
    virtual std::optional<std::string> rawValue(std::string_view section, std::string_view key) const = 0;
    // Puts "key=value" in place; writeString checks the names and value before.
    virtual void setRawValue(std::string_view section, std::string_view key, std::string_view value) = 0;
};

} // namespace vistrel
