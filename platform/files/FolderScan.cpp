#include "platform/files/FolderScan.h"

#include "platform/files/Folder.h"
#include "platform/files/FoundFiles.h"

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace vistrel {

namespace {

// A folder of thousands of pictures is handed over in parts, so the first one can be
// shown before the whole folder has been listed.
constexpr std::size_t kBatch = 1024;

enum class EntryKind { Other, File, Folder };

// What an entry is, through a link: the listing's own type when it gives one, a stat
// otherwise. A dangling link is neither file nor folder.
EntryKind kindOf(int folderFd, const dirent& entry)
{
    switch (entry.d_type) {
    case DT_REG:
        return EntryKind::File;
    case DT_DIR:
        return EntryKind::Folder;
    case DT_LNK:
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::Other;
    }
    struct stat status;
    if (::fstatat(folderFd, entry.d_name, &status, 0) != 0)
        return EntryKind::Other;
    return S_ISREG(status.st_mode)   ? EntryKind::File
           : S_ISDIR(status.st_mode) ? EntryKind::Folder
                                     : EntryKind::Other;
}

} // namespace

FolderScan::FolderScan(const std::string& folder, bool recursive, std::shared_ptr<FoundFiles> found)
    : rootFd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)),
      recursive_(recursive),
      found_(std::move(found)),
      thread_([this] { walk(); })
{
}

FolderScan::~FolderScan()
{
    stop_ = true;
    thread_.join();
    if (rootFd_ >= 0)
        ::close(rootFd_);
}

void FolderScan::walk()
{
    // Folders still to enter, as "" for the root and "a/b/" below it; the last is next.
    std::vector<std::string> folders;
    if (rootFd_ >= 0)
        folders.emplace_back();
    std::set<std::pair<dev_t, ino_t>> entered;
    while (!folders.empty() && !stop_) {
        const std::string prefix = std::move(folders.back());
        folders.pop_back();
        const int fd = ::openat(rootFd_, prefix.empty() ? "." : prefix.c_str(),
                                O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status;
        DIR* dir = nullptr;
        if (::fstat(fd, &status) != 0 || !entered.emplace(status.st_dev, status.st_ino).second
            || !(dir = ::fdopendir(fd))) {
            ::close(fd);
            continue;
        }
        std::vector<std::string> pictures;
        std::vector<std::string> subfolders;
        while (const dirent* entry = ::readdir(dir)) {
            if (stop_)
                break;
            const std::string name = entry->d_name;
            if (name[0] == '.')
                continue;
            const EntryKind kind = kindOf(fd, *entry);
            if (kind == EntryKind::File && Folder::isPictureName(name)) {
                pictures.push_back(prefix + name);
                if (pictures.size() == kBatch)
                    handOver(pictures);
            }
            else if (kind == EntryKind::Folder && recursive_)
                subfolders.push_back(prefix + name + '/');
        }
        ::closedir(dir);
        handOver(pictures);
        // Reversed, so the first in name order is entered next.
        std::sort(subfolders.rbegin(), subfolders.rend());
        for (std::string& subfolder : subfolders)
            folders.push_back(std::move(subfolder));
    }
    found_->finish();
}

void FolderScan::handOver(std::vector<std::string>& pictures)
{
    std::sort(pictures.begin(), pictures.end());
    found_->add(std::move(pictures));
    pictures.clear();
}

} // namespace vistrel
