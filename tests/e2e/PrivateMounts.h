#pragma once

#include <string>

namespace vistrel::test {

// A mount namespace of this process's own, so that bind mounts over system folders are
// seen by it and the programs it starts only. The process goes back to the machine's
// namespace when the object goes; the private one ends with its last process.
class PrivateMounts {
public:
    PrivateMounts();
    ~PrivateMounts();
    PrivateMounts(const PrivateMounts&) = delete;
    PrivateMounts& operator=(const PrivateMounts&) = delete;

    // Shows the file or folder `source` at `target`, which must exist.
    void bind(const std::string& source, const std::string& target);

private:
    int machineNamespace_ = -1;
};

} // namespace vistrel::test
