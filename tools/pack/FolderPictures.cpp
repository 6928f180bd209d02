#include "tools/pack/FolderPictures.h"

#include "platform/files/FolderScan.h"
#include "platform/files/FoundFiles.h"
#include "tools/pack/PackError.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

bool IsFolder(const std::string& path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether the scan names `a` ("trip/b.jpg") before `b` in a listing: a folder's own
// pictures by name, then its subfolders by name, each with everything below it.
bool ListedBefore(std::string_view a, std::string_view b)
{
    for (;;) {
        const std::size_t slashA = a.find('/'), slashB = b.find('/');
        const bool fileA = slashA == std::string_view::npos, fileB = slashB == std::string_view::npos;
        if (fileA != fileB)
            return fileA;
        const std::string_view partA = a.substr(0, slashA), partB = b.substr(0, slashB);
        if (fileA || partA != partB)
            return partA < partB;
        a.remove_prefix(slashA + 1);
        b.remove_prefix(slashB + 1);
    }
}

// The names FolderScan finds, relative to the folder, in the order it finds them.
std::vector<std::string> Scan(const std::string& folder, bool recursive)
{
    std::vector<std::string> names;
    const auto found = std::make_shared<FoundFiles>();
    const FolderScan scan(folder, recursive, found);
    while (!found->take(names, true)) {
    }
    return names;
}

std::vector<std::string> PicturesIn(const std::string& folder, bool recursive)
{
    // The scan passes over a folder it cannot open; the one asked for is an error.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw PackError("cannot read the folder " + folder + ": " + std::strerror(errno));
    ::close(fd);

    std::vector<std::string> names = Scan(folder, recursive);
    if (names.empty())
        throw PackError("the folder " + folder + " holds no pictures" +
                        (!recursive && !Scan(folder, true).empty() ? "; its subfolders do: add --recursive" : ""));
    // The scan sorts a folder's names in parts; the whole list is sorted here.
    std::sort(names.begin(), names.end(), ListedBefore);
    const std::string prefix = folder.ends_with('/') ? folder : folder + '/';
    for (std::string& name : names)
        name.insert(0, prefix);
    return names;
}

} // namespace

std::vector<std::string> ExpandFolders(const std::vector<std::string>& arguments, bool recursive)
{
    std::vector<std::string> pictures;
    for (const std::string& argument : arguments) {
        if (!IsFolder(argument)) {
            pictures.push_back(argument);
            continue;
        }
        std::vector<std::string> inFolder = PicturesIn(argument, recursive);
        pictures.insert(pictures.end(), std::make_move_iterator(inFolder.begin()),
                        std::make_move_iterator(inFolder.end()));
    }
    return pictures;
}

} // namespace vistrel
