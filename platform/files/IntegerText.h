#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vistrel {

// Which prefixes introduce a hexadecimal number.
enum class HexPrefixes {
    DollarOnly,     // "$": the command line's integers
    DollarAndX,     // "$", "x", "X", "0x", "0X": integers in INI files
};

// Reads a 32-bit integer: leading spaces, an optional "+" or "-", then decimal digits,
// or hexadecimal digits after one of `prefixes`. Nothing may follow the digits.
// Decimal numbers must lie in the 32-bit signed range; hexadecimal numbers may use
// all 32 bits ("$FFFFFFFF" is -1). Anything else gives no value.
std::optional<std::int32_t> ParseInt32(std::string_view text, HexPrefixes prefixes);

} // namespace vistrel
