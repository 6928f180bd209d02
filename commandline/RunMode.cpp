/*
 * Turns the first two command-line arguments into upper-case text, picks the run mode from the
 * first and reads a window id from a preview handle. Mode letters are compared as capitals, so
 * SelectRunMode needs text that ReadRunArguments or UpperCaseAscii has already raised.
 * PreviewWindow raises its own input and reports a bad handle as PreviewHandleError.
 */
#include "commandline/RunMode.h"

#include "platform/files/IntegerText.h"

namespace vistrel {

namespace {

// Whether Arg1 begins with "/X" or "-X", or its first character is X.
bool Selects(std::string_view arg1, char letter)
{
    if (arg1.size() >= 2 && (arg1[0] == '/' || arg1[0] == '-') && arg1[1] == letter)
        return true;
    // A bare letter counts too, and what follows it is ignored: "/P:5", "-P" and "P" all select P,
    // while "/" alone selects nothing.
    return !arg1.empty() && arg1[0] == letter;
}

} // namespace

RunArguments ReadRunArguments(int argc, const char* const* argv)
{
    RunArguments arguments;
    if (argc > 1)
        arguments.arg1 = UpperCaseAscii(argv[1]);
    if (argc > 2)
        arguments.arg2 = UpperCaseAscii(argv[2]);
    return arguments;
}

std::string UpperCaseAscii(std::string_view text)
{
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return upper;
}

TRunMode SelectRunMode(std::string_view arg1)
{
    // Later tests overwrite earlier ones.
    TRunMode mode = TRunMode::rmShow;
    if (Selects(arg1, 'A'))
        mode = TRunMode::rmPassword;
    if (Selects(arg1, 'P'))
        mode = TRunMode::rmPreview;
    // An absent or empty argument means configuration, while an unmatched one such as "/S" stays
    // rmShow.
    if (Selects(arg1, 'C') || arg1.empty())
        mode = TRunMode::rmConfig;
    return mode;
}

std::int32_t StrToInt(std::string_view text)
{
    std::optional<std::int32_t> value = ParseInt32(text, HexPrefixes::DollarOnly);
    if (!value)
        throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
    return *value;
}

std::uint32_t PreviewWindow(std::string_view handle)
{
    // An X resource id keeps its top three bits clear; 0 is None.
    constexpr std::int32_t kLargestWindowId = 0x1FFFFFFF;
    if (handle.empty())
        throw PreviewHandleError("/p needs the preview window's handle, a decimal number or hexadecimal after $");
    std::int32_t window = 0;
    try {
        window = StrToInt(UpperCaseAscii(handle));
    } catch (const ConvertError&) {
        throw PreviewHandleError("/p: '" + std::string(handle)
                                 + "' is not a window handle, a decimal number or hexadecimal after $");
    }
    // Checked while still signed, so that a negative number is refused before the cast could wrap
    // it.
    if (window < 1 || window > kLargestWindowId)
        throw PreviewHandleError("/p: " + std::string(handle) + " names no window: X window ids run from 1 to "
                                 + std::to_string(kLargestWindowId));
    return std::uint32_t(window);
}

} // namespace vistrel
