/*
 * Creates one temporary folder per process and remembers its path.
 */
#include "bench/common/WorkFolder.h"

#include <unistd.h>

namespace vistrel {

const std::filesystem::path& WorkFolder(const std::string& name)
{
    // Initialised once: the first call's name decides the folder, whatever later calls pass.
    static const std::filesystem::path folder = [&name] {
        std::filesystem::path path =
            std::filesystem::temp_directory_path() / ("vistrel-bench-" + name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

} // namespace vistrel
