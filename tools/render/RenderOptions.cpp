#include "tools/render/RenderOptions.h"

#include <charconv>

namespace vistrel {

const char* const kRenderUsage =
    "usage: vistrel-render --old A --new B --style S --progress P [--step N] [--seed N] -o OUT\n"
    "  A and B: pictures of the same size (.bmp, .jpg, .jpeg); OUT: .bmp or .png\n"
    "  S: 0..255 (0 instant, 1..127 the styles); P: 0..100; N for --step: 1..100\n";

namespace {

int number(const std::string& option, const std::string& text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw UsageError(option + " wants a whole number from " + std::to_string(low) + " to "
                         + std::to_string(high) + ", not \"" + text + "\"");
    return value;
}

} // namespace

RenderOptions parseRenderOptions(const std::vector<std::string>& args)
{
    RenderOptions options;
    bool haveStyle = false, haveProgress = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (i + 1 >= args.size())
            throw UsageError(option + " needs a value");
        const std::string& value = args[++i];
        if (option == "--old")
            options.oldPath = value;
        else if (option == "--new")
            options.newPath = value;
        else if (option == "-o")
            options.outPath = value;
        else if (option == "--style")
            options.style = number(option, value, 0, 255), haveStyle = true;
        else if (option == "--progress")
            options.progress = number(option, value, 0, 100), haveProgress = true;
        else if (option == "--step")
            options.step = number(option, value, 1, 100);
        else if (option == "--seed")
            options.seed = unsigned(number(option, value, 0, 2147483647));
        else
            throw UsageError("unknown option " + option);
    }
    if (options.oldPath.empty() || options.newPath.empty() || options.outPath.empty() || !haveStyle
        || !haveProgress)
        throw UsageError("--old, --new, --style, --progress and -o are all needed");
    return options;
}

} // namespace vistrel
