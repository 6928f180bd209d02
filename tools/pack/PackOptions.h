#pragma once

#include "tools/pack/StoredPicture.h"

#include <optional>
#include <string>
#include <vector>

namespace vistrel {

// The command line of vistrel-pack:
//   vistrel-pack -o OUT [--program BASE | --archive-only] [--title TEXT] [--about FILE]
//                [--background PICTURE] [--locked] [--max-size WxH] [--quality Q] [--recursive]
//                PICTURE...
//   vistrel-pack --list BUNDLE
struct PackOptions {
    bool help = false;                  // set: print the usage, nothing else
    std::string listBundle;             // set: list this bundle, nothing else
    std::string output;
    std::optional<std::string> program;
    std::string title;
    std::optional<std::string> aboutFile;
    std::string background;
    bool locked = false;
    bool archiveOnly = false;           // the bare archive, no program
    StoreOptions store;
    bool recursive = false;             // folders among the pictures: their subfolders too
    std::vector<std::string> pictures;  // files or folders
};

extern const char* const PackUsage;

// Raises PackError with a message for the user on a malformed command line.
PackOptions ParsePackOptions(const std::vector<std::string>& arguments);

} // namespace vistrel
