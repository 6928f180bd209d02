/*
 * Turns the words of the command line into checked options, or throws a UsageError that says what
 * is wrong. One loop reads each option with its value and checks that value's own range at once.
 * Rules that tie options together, such as what must be given and which output format fits, wait
 * until the loop is done, since options may come in any order. They then split into two paths, one
 * for animations and one for a frame or sheet.
 */
#include "tools/render/RenderOptions.h"

#include "picshow/StyleCatalogue.h"
#include "tools/render/Animation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>
#include <tuple>
#include <utility>

namespace vistrel {

const char* const kRenderUsage =
    "usage: vistrel-render --old A --new B --style S --progress P [--step N] [--seed N] -o OUT\n"
    "       vistrel-render --old A --new B --styles LIST [--cell WxH] --progress P [--step N]\n"
    "                      [--seed N] -o SHEET\n"
    "       vistrel-render --old A --new B (--style S | --styles LIST) [--cell WxH] [--step N]\n"
    "                      [--seed N] [--delay MS] --animate MOVIE\n"
    "       vistrel-render --version\n"
    "  A and B: pictures (JPEG, BMP, PNG, WebP, GIF, TIFF, HEIC), of the same size for one\n"
    "  frame; OUT and SHEET: .bmp, .png or .webp (lossless); MOVIE: .webp or .gif\n"
    "  S: 0..127 (0 instant, 1..127 the styles); P: 0..100; N for --step: 1..100\n"
    "  LIST: S-T, or styles joined by commas (3,60,127)\n"
    "  --styles: a contact sheet of the styles, one frame each; A and B are cropped\n"
    "  and scaled to cells of W x H pixels (default 320x200), so their sizes may differ\n"
    "  --animate: every frame of each style's transition, A to B, then B to A, ..., in\n"
    "  cells as above, MS apart (default 40); each new picture stays a second\n";

namespace {

// The whole text must be the number: for "12x" from_chars stops at the x, so end falls short and
// the text is refused. Empty text, a leading blank or plus sign, and values too big for an int are
// refused as well.
int number(const std::string& option, const std::string& text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw UsageError(option + " wants a whole number from " + std::to_string(low) + " to "
                         + std::to_string(high) + ", not \"" + text + "\"");
    return value;
}

// "A<separator>B" as two numbers, each checked like number().
std::pair<int, int> numberPair(const std::string& option, const std::string& text, char separator,
                               int low, int high)
{
    // Splits at the first separator: "320x200" gives 320 and 200. In "1x2x3" the second part is
    // "2x3", which number() refuses.
    const auto at = text.find(separator);
    if (at == std::string::npos)
        throw UsageError(option + " wants two numbers joined by '" + separator + "', not \"" + text
                         + "\"");
    return {number(option, text.substr(0, at), low, high),
            number(option, text.substr(at + 1), low, high)};
}

// "S-T" or "A,B,C": the styles in order.
std::vector<int> styleList(const std::string& text)
{
    std::vector<int> styles;
    // A comma anywhere makes it a list, so "3-5,7" fails on its item "3-5". A single style such as
    // "5" has neither sign and is refused by numberPair.
    if (text.find(',') == std::string::npos) {
        const auto [first, last] = numberPair("--styles", text, '-', 0, kLastStyle);
        if (last < first)
            throw UsageError("--styles wants the first style before the last");
        // Both ends are included: "3-5" gives 3, 4 and 5.
        for (int style = first; style <= last; ++style)
            styles.push_back(style);
        return styles;
    }
    for (std::size_t from = 0;;) {
        const std::size_t comma = text.find(',', from);
        // For "3,60,127" from is 0, 2 and then 5. At the last item comma is npos, and the huge
        // length that results is cut by substr to the end of the text. An empty item, as after a
        // trailing comma, is refused by number(); repeated styles are kept.
        styles.push_back(number("--styles", text.substr(from, comma - from), 0, kLastStyle));
        if (comma == std::string::npos)
            return styles;
        from = comma + 1;
    }
}

RenderOptions checkedAnimation(RenderOptions options, bool haveStyle, bool haveProgress)
{
    if (options.oldPath.empty() || options.newPath.empty() || !haveStyle)
        throw UsageError("--animate needs --old, --new and --style (or --styles)");
    // A separate flag is needed, as 0 is both the default progress and a legal one.
    if (haveProgress)
        throw UsageError("--animate shows every frame: --progress has no place");
    const std::optional<ImageFormat> format = imageFormatOf(options.outPath);
    // An optional without a value differs from both formats, so an unknown extension is refused
    // here too.
    if (format != ImageFormat::Webp && format != ImageFormat::Gif)
        throw UsageError("--animate wants a name ending in .webp or .gif, not \"" + options.outPath + "\"");
    // An animation goes by the styles list alone; clearing this leaves no sign of a contact sheet
    // behind.
    options.lastStyle.reset();
    // Comes last, when the options are known to be complete.
    checkAnimationSize(options);
    return options;
}

} // namespace

std::optional<ImageFormat> imageFormatOf(const std::string& path)
{
    const auto dot = path.rfind('.');
    // A dot followed by a slash belongs to a directory: "out.d/frame" has no extension.
    if (dot == std::string::npos || path.find('/', dot) != std::string::npos)
        return std::nullopt;
    std::string ext = path.substr(dot + 1);
    // The character goes in as unsigned because tolower is undefined for negative values other
    // than EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (ext == "bmp")
        return ImageFormat::Bmp;
    if (ext == "png")
        return ImageFormat::Png;
    if (ext == "webp")
        return ImageFormat::Webp;
    if (ext == "gif")
        return ImageFormat::Gif;
    return std::nullopt;
}

RenderOptions parseRenderOptions(const std::vector<std::string>& args)
{
    RenderOptions options;
    // Style 0 and progress 0 are legal values as well as defaults, so these flags record whether
    // they were given.
    bool haveStyle = false, haveProgress = false;
    std::set<std::string> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        // Returns at once, so mistakes further along the line go unreported, while earlier ones
        // have already thrown. Only words in option position are looked at: in "--old --help" the
        // second word is taken as the path.
        if (option == "-h" || option == "--help") {
            options.help = true;
            return options;
        }
        if (option == "--version") {
            options.version = true;
            return options;
        }
        if (i + 1 >= args.size())
            throw UsageError(option + " needs a value");
        const std::string& value = args[++i];
        // The option is recorded before the check below, which can then catch --style and --styles
        // in either order. Unknown options are recorded too and refused at the end of the chain.
        if (!given.insert(option).second)
            throw UsageError(option + " is given twice");
        if (given.contains("--style") && given.contains("--styles"))
            throw UsageError("--style and --styles cannot be used together");
        if (option == "--old")
            options.oldPath = value;
        else if (option == "--new")
            options.newPath = value;
        else if (option == "-o")
            options.outPath = value;
        else if (option == "--animate")
            options.outPath = value, options.animate = true;
        else if (option == "--style")
            options.style = number(option, value, 0, kLastStyle), options.styles = {options.style}, haveStyle = true;
        else if (option == "--styles") {
            options.styles = styleList(value);
            // These are the first and last of the list as written, not the smallest and largest:
            // "60,3" gives style 60 and lastStyle 3.
            options.style = options.styles.front(), options.lastStyle = options.styles.back(), haveStyle = true;
        } else if (option == "--cell")
            std::tie(options.cellWidth, options.cellHeight) = numberPair(option, value, 'x', 1, 4096);
        else if (option == "--progress")
            options.progress = number(option, value, 0, 100), haveProgress = true;
        else if (option == "--step")
            options.step = number(option, value, 1, 100);
        else if (option == "--delay")
            options.delay = number(option, value, 10, 60000);
        else if (option == "--seed")
            options.seed = unsigned(number(option, value, 0, 2147483647));
        else
            throw UsageError("unknown option " + option);
    }
    // Both options store their value in outPath, so the later one would silently replace the
    // earlier.
    if (given.contains("-o") && options.animate)
        throw UsageError("-o and --animate cannot be used together");
    if (options.animate)
        return checkedAnimation(std::move(options), haveStyle, haveProgress);
    // A path given as an empty string counts as missing.
    if (options.oldPath.empty() || options.newPath.empty() || options.outPath.empty() || !haveStyle
        || !haveProgress)
        throw UsageError("--old, --new, --style (or --styles), --progress and -o are all needed");
    const std::optional<ImageFormat> format = imageFormatOf(options.outPath);
    if (!format || *format == ImageFormat::Gif)
        throw UsageError("-o wants a name ending in .bmp, .png or .webp, not \"" + options.outPath + "\"");
    return options;
}

} // namespace vistrel
