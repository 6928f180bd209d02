#include "tools/pack/PackOptions.h"

#include "tools/pack/PackError.h"

namespace vistrel {

const char* const PackUsage =
    "usage: vistrel-pack -o OUT [--program BASE] [--title TEXT] [--about FILE]\n"
    "                    [--background JPEG] [--locked] PICTURE...\n"
    "       vistrel-pack --list BUNDLE\n";

PackOptions ParsePackOptions(const std::vector<std::string>& arguments)
{
    PackOptions options;
    bool onlyPictures = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (!onlyPictures && (argument == "-h" || argument == "--help")) {
            options.help = true;
            return options;
        }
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
        else if (argument == "--list")
            options.listBundle = value();
        else
            throw PackError("unknown option " + argument);
    }
    if (!options.listBundle.empty()) {
        if (!options.output.empty() || !options.pictures.empty())
            throw PackError("--list takes a bundle and nothing else");
        return options;
    }
    if (options.output.empty())
        throw PackError("no output file given (-o OUT)");
    if (options.pictures.empty())
        throw PackError("no pictures given");
    return options;
}

} // namespace vistrel
