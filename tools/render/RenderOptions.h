#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vistrel {

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The formats an output can be written in, told by the name's extension: a frame or a
// sheet as BMP, PNG or lossless WebP; an animation as WebP or GIF.
enum class ImageFormat { Bmp, Png, Webp, Gif };

// The format `path` asks for (".bmp", ".png", ".webp" or ".gif", in any case), or nothing.
std::optional<ImageFormat> imageFormatOf(const std::string& path);

// What to render: the frame of `style` at `progress` from `oldPath` to `newPath`, or,
// with `lastStyle` set, a contact sheet of one frame of every style in `styles` (from
// `style` to `lastStyle`), the pictures cropped and scaled to cells of `cellWidth` x
// `cellHeight`; or, with `animate`, every frame of the transitions of `styles` one after
// another in cells of that size, `delay` milliseconds apart, as one animated picture.
struct RenderOptions {
    std::string oldPath;
    std::string newPath;
    std::string outPath;
    int style = 0;
    std::optional<int> lastStyle;
    std::vector<int> styles;    // --style's one or --styles' list, in order
    int cellWidth = 320;
    int cellHeight = 200;
    int progress = 0;
    int step = 4;
    int delay = 40;
    bool animate = false;
    std::optional<unsigned> seed;
    bool help = false;    // -h or --help: only the usage is wanted
    bool version = false; // --version: only the version is wanted
};

// Parses "--old A --new B (--style S | --styles LIST [--cell WxH]) --progress P
// [--step N] [--seed N] -o OUT", or the same with "--animate OUT [--delay MS]" in place
// of --progress and -o, or -h / --help or --version anywhere (the first one counts);
// S is a style of the catalogue (0..127) and LIST is S-T or styles joined by
// commas. Throws UsageError naming what is missing or wrong, an option given twice,
// --style with --styles, or an output name whose format does not fit.
RenderOptions parseRenderOptions(const std::vector<std::string>& args);

extern const char* const kRenderUsage;

} // namespace vistrel
