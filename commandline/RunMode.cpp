#include "commandline/RunMode.h"

#include "platform/files/IntegerText.h"

namespace vistrel {

namespace {

// Whether Arg1 begins with "/X" or "-X", or its first character is X.
bool Selects(std::string_view arg1, char letter)
{
    if (arg1.size() >= 2 && (arg1[0] == '/' || arg1[0] == '-') && arg1[1] == letter)
        return true;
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

} // namespace vistrel
