#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vistrel {

class FoundFiles;

// Lists the pictures (by name, see Folder::isPictureName) of a folder, and with
// `recursive` of its subfolders too, on a thread of its own, handing them to `found`
// as it goes: a folder's names before its subfolders are entered, sorted byte for byte
// (a folder of more than a thousand pictures in parts, each part sorted). Names are relative to the folder ("trip/a.jpg"). Hidden files
// and folders are left out; a folder reached twice (through a link, say) is entered
// once, so a link loop ends. Folders that cannot be read are passed over.
class FolderScan {
public:
    // The folder is opened here, so the walk does not depend on the current directory
    // afterwards. One that cannot be opened gives no names.
    FolderScan(const std::string& folder, bool recursive, std::shared_ptr<FoundFiles> found);
    // Stops the walk where it is and waits for its thread.
    ~FolderScan();
    FolderScan(const FolderScan&) = delete;
    FolderScan& operator=(const FolderScan&) = delete;

private:
    void walk();
    // Gives `pictures` to `found` and leaves it empty.
    void handOver(std::vector<std::string>& pictures);

    int rootFd_;
    bool recursive_;
    std::shared_ptr<FoundFiles> found_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace vistrel
