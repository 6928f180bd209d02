/*
 * Runs one of three jobs from the command line: printing the usage, listing a bundle or packing
 * pictures. Parsing has a try block of its own, so a PackError there exits with 2 and shows the
 * usage, while a failure during listing or packing exits with 1 and gives the reason alone.
 * MakeRequest fills in the defaults and expands folders before PackBundle starts, so the counts
 * shown come from the expanded list.
 */
#include "tools/pack/PackCommand.h"

#include "tools/pack/BundleLister.h"
#include "tools/pack/BundlePacker.h"
#include "tools/pack/FolderPictures.h"
#include "tools/pack/PackError.h"
#include "tools/pack/PackOptions.h"
#include "platform/files/ProgramInfo.h"
#include "platform/files/ProgramPath.h"

#include <ostream>

namespace vistrel {

namespace {

// Packing this many pictures or more reports progress.
constexpr std::size_t ProgressFrom = 10;

std::string DefaultProgram(const std::string& packerPath)
{
    // An installed packer packs the installed saver, whatever folder it is in itself.
    if (IsInstalledProgram(packerPath))
        return kInstalledSaver;
    // The slash is kept: /opt/x/vistrel-pack gives /opt/x/vistrel, and a path without a slash
    // gives plain vistrel.
    std::size_t slash = packerPath.rfind('/');
    return (slash == std::string::npos ? std::string() : packerPath.substr(0, slash + 1)) + "vistrel";
}

PackRequest MakeRequest(const PackOptions& options, const std::string& packerPath)
{
    PackRequest request;
    request.output = options.output;
    // An empty program stands for the bare archive.
    request.program = options.archiveOnly ? "" : options.program.value_or(DefaultProgram(packerPath));
    request.titleUtf8 = options.title;
    request.aboutFile = options.aboutFile.value_or("");
    request.background = options.background;
    request.extractLocked = options.locked;
    request.pictures = ExpandFolders(options.pictures, options.recursive);
    request.store = options.store;
    return request;
}

} // namespace

int RunPackCommand(const std::vector<std::string>& arguments, const std::string& programPath,
                   std::ostream& out, std::ostream& err)
{
    PackOptions options;
    try {
        options = ParsePackOptions(arguments);
    } catch (const PackError& error) {
        err << "vistrel-pack: " << error.what() << '\n' << PackUsage;
        return 2;
    }
    if (options.help) {
        out << PackUsage;
        return 0;
    }
    bool progressLineOpen = false;
    try {
        if (!options.listBundle.empty()) {
            ListBundle(options.listBundle, out);
            return 0;
        }
        PackRequest request = MakeRequest(options, programPath);
        PackProgress progress;
        // For fewer pictures progress stays an empty std::function, which CheckPictures tests
        // before calling.
        if (request.pictures.size() >= ProgressFrom)
            progress = [&err, &progressLineOpen](std::size_t done, std::size_t total) {
                // Open while the line lacks its newline: true after 3 of 12, false after 12 of 12.
                // The catch block below reads it to start the error message on a line of its own.
                progressLineOpen = done != total;
                err << "\rpacking pictures: " << done << " of " << total << (done == total ? "\n" : "") << std::flush;
            };
        PackBundle(request, progress);
        const std::size_t count = request.pictures.size();
        out << "wrote " << request.output << " with " << count << (count == 1 ? " picture\n" : " pictures\n");
        return 0;
    } catch (const std::exception& error) {
        err << (progressLineOpen ? "\n" : "") << "vistrel-pack: " << error.what() << '\n';
        return 1;
    }
}

} // namespace vistrel
