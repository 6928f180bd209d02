#pragma once

#include <filesystem>
#include <string>

namespace vistrel::test {

// A temporary folder of the user nobody, for a compositor that refuses to run as root,
// with the runtime folder (XDG_RUNTIME_DIR, mode 700) that user must own. Removed with
// everything in it; whoever runs programs in it ends them first.
class NobodysFolder {
public:
    // `program` names the folder (/tmp/vistrel-PROGRAM-XXXXXX) and the error.
    explicit NobodysFolder(const std::string& program);
    ~NobodysFolder();
    NobodysFolder(const NobodysFolder&) = delete;
    NobodysFolder& operator=(const NobodysFolder&) = delete;

    // Empty when the folders are there; why not, otherwise.
    const std::string& error() const { return error_; }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path runtime() const { return path_ / "runtime"; }

private:
    std::filesystem::path path_;
    std::string error_;
};

} // namespace vistrel::test
