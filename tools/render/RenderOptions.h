#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vistrel {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The formats an output can be written in, told by the name's extension.
enum class ImageFormat { Bmp, Png };

// The format `path` asks for (".bmp" or ".png", in any case), or nothing.
std::optional<ImageFormat> imageFormatOf(const std::string& path);

// What to render: the frame of `style` at `progress` from `oldPath` to `newPath`, or,
// with `lastStyle` set, a contact sheet of one frame of every style from `style` to
// `lastStyle`, the pictures cropped and scaled to cells of `cellWidth` x `cellHeight`.
struct RenderOptions {
    std::string oldPath;
    std::string newPath;
    std::string outPath;
    int style = 0;
    std::optional<int> lastStyle;
    int cellWidth = 320;
    int cellHeight = 200;
    int progress = 0;
    int step = 4;
    std::optional<unsigned> seed;
    bool help = false; // -h or --help: only the usage is wanted
};

// Parses "--old A --new B (--style S | --styles S-T [--cell WxH]) --progress P [--step N]
// [--seed N] -o OUT", or -h / --help anywhere; throws UsageError naming what is missing
// or wrong, an option given twice, --style with --styles, or an output name that is not
// .bmp or .png.
RenderOptions parseRenderOptions(const std::vector<std::string>& args);

extern const char* const kRenderUsage;

} // namespace vistrel
