/*
 * Creates a folder under /tmp with a runtime folder inside and gives both to uid 65534; a failed
 * mkdtemp or chown leaves its message in error_.
 */
#include "tests/e2e/NobodysFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace vistrel::test {

namespace {

constexpr uid_t kNobody = 65534;

} // namespace

NobodysFolder::NobodysFolder(const std::string& program)
{
    std::string pattern = "/tmp/vistrel-" + program + "-XXXXXX";
    if (!mkdtemp(pattern.data())) {
        error_ = "no temporary folder";
        return;
    }
    path_ = pattern;
    std::filesystem::create_directory(runtime());
    // mkdtemp creates the folder with mode 0700, which would keep other users out.
    chmod(path_.c_str(), 0755);
    chmod(runtime().c_str(), 0700);
    if (chown(runtime().c_str(), kNobody, kNobody) != 0 || chown(path_.c_str(), kNobody, kNobody) != 0)
        error_ = program + " runs as the user nobody, in folders of that user: run as root";
}

NobodysFolder::~NobodysFolder()
{
    // Empty only when mkdtemp failed; after a failed chown the folders still get removed.
    if (!path_.empty())
        std::filesystem::remove_all(path_);
}

} // namespace vistrel::test
