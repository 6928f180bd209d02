#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vistrel {

enum class TRunMode : std::uint8_t { rmPassword, rmPreview, rmConfig, rmShow };

// The first two command-line arguments, upper-cased (ASCII letters only); empty when
// missing.
struct RunArguments {
    std::string arg1;
    std::string arg2;
};

RunArguments ReadRunArguments(int argc, const char* const* argv);

// Changes the ASCII letters a to z to upper case and leaves every other byte alone.
std::string UpperCaseAscii(std::string_view text);

// The run mode that an (upper-cased) first argument selects: "/A", "-A" or a leading
// "A" for the password, "/P", "-P" or "P" for the preview, "/C", "-C", "C" or nothing
// for the configuration, anything else for the show.
TRunMode SelectRunMode(std::string_view arg1);

// The platform's string-to-integer conversion failed.
struct ConvertError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The preview window's handle from the second argument: decimal, or hexadecimal after
// "$". Raises ConvertError ("'xyz' is not a valid integer value") otherwise.
std::int32_t StrToInt(std::string_view text);

// The preview's handle cannot name a window; the text says why, in one line.
struct PreviewHandleError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The X window the preview draws into, from the second argument (`handle`, as given;
// empty when there is none) converted by StrToInt. X window ids run from 1 to
// 0x1FFFFFFF; anything else raises PreviewHandleError.
std::uint32_t PreviewWindow(std::string_view handle);

} // namespace vistrel
