#pragma once

#include <filesystem>
#include <string>

namespace vistrel {

// A folder of this benchmark process's own under the system's temporary folder
// ("vistrel-bench-NAME-PID"), made on first use; the program removes it when it ends.
const std::filesystem::path& WorkFolder(const std::string& name);

} // namespace vistrel
