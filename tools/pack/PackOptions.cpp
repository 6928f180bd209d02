/*
 * Reads the arguments from left to right into a PackOptions and checks how they go together only
 * after the last one, so options may come in any order. Pictures add up, while an option given
 * twice keeps its last value. Number and ParseMaxSize check numeric values as they are met, and
 * whatever is malformed raises PackError.
 */
#include "tools/pack/PackOptions.h"

#include "platform/raster/Bitmap.h"
#include "tools/pack/PackError.h"

#include <charconv>

namespace vistrel {

const char* const PackUsage =
    "usage: vistrel-pack -o OUT [--program BASE | --archive-only] [--title TEXT] [--about FILE]\n"
    "                    [--background PICTURE] [--locked] [--max-size WxH] [--quality Q] [--recursive]\n"
    "                    PICTURE...\n"
    "       vistrel-pack --list BUNDLE\n"
    "  PICTURE: JPEG, BMP, PNG, WebP, GIF, TIFF or HEIC; an upright JPEG is stored as it is,\n"
    "  anything else as a JPEG of quality Q (1..100, default 90), upright and in sRGB;\n"
    "  a folder: its pictures in name order, hidden files left out\n"
    "  --recursive: a folder's subfolders too\n"
    "  --max-size: pictures larger than W x H are shrunk to fit (aspect kept)\n"
    "  --archive-only: OUT is the archive alone, for a show given --bundle OUT\n";

namespace {

int Number(const std::string& option, const std::string& text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit and takes no leading space or plus
    // sign, so the end must be compared too: "90%" would otherwise pass as 90. Empty text and a
    // number too large for int set the error code.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high)
        throw PackError(option + " wants a whole number from " + std::to_string(low) + " to " + std::to_string(high) +
                        ", not \"" + text + "\"");
    return value;
}

// Splits at the first x: 1920x1080 gives 1920 and 1080, while in 10x20x30 the second part is
// 20x30, which Number refuses. Both sides are at least 1, so limitsSize() holds afterwards.
void ParseMaxSize(const std::string& text, StoreOptions& store)
{
    const std::size_t x = text.find('x');
    if (x == std::string::npos)
        throw PackError("--max-size wants WIDTHxHEIGHT, not \"" + text + "\"");
    store.maxWidth = Number("--max-size", text.substr(0, x), 1, Bitmap24::kMaxSide);
    store.maxHeight = Number("--max-size", text.substr(x + 1), 1, Bitmap24::kMaxSide);
}

} // namespace

PackOptions ParsePackOptions(const std::vector<std::string>& arguments)
{
    PackOptions options;
    // Set by "--", after which even -h or -photo.jpg counts as a picture.
    bool onlyPictures = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Returns at once, so nothing after it is looked at and the checks at the end are skipped;
        // an error earlier in the line is still raised first.
        if (!onlyPictures && (argument == "-h" || argument == "--help")) {
            options.help = true;
            return options;
        }
        // Takes the next argument whatever it looks like, so --title --locked makes "--locked" the
        // title. Moving i on keeps the loop from reading the value as an option, and `argument`
        // still refers to the option itself for the messages.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= arguments.size())
                throw PackError(argument + " needs a value");
            return arguments[++i];
        };
        if (onlyPictures || argument.empty() || argument[0] != '-')
            options.pictures.push_back(argument);
        else if (argument == "--")
            onlyPictures = true;
        else if (argument == "-o" || argument == "--output")
            options.output = value();
        else if (argument == "--program")
            options.program = value();
        else if (argument == "--title")
            options.title = value();
        else if (argument == "--about")
            options.aboutFile = value();
        else if (argument == "--background")
            options.background = value();
        else if (argument == "--locked")
            options.locked = true;
        else if (argument == "--recursive")
            options.recursive = true;
        else if (argument == "--archive-only")
            options.archiveOnly = true;
        else if (argument == "--max-size")
            ParseMaxSize(value(), options.store);
        else if (argument == "--quality")
            options.store.quality = Number(argument, value(), 1, 100);
        else if (argument == "--list")
            options.listBundle = value();
        else
            throw PackError("unknown option " + argument);
    }
    // Comes before the checks for an output and pictures, which a listing does without.
    if (!options.listBundle.empty()) {
        if (!options.output.empty() || !options.pictures.empty())
            throw PackError("--list takes a bundle and nothing else");
        return options;
    }
    if (options.archiveOnly && options.program)
        throw PackError("--archive-only writes no program, so --program has no place");
    if (options.output.empty())
        throw PackError("no output file given (-o OUT)");
    // Counts arguments, not files: a folder is enough here, whatever it holds.
    if (options.pictures.empty())
        throw PackError("no pictures given");
    return options;
}

} // namespace vistrel
