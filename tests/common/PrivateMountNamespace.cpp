#include "tests/common/PrivateMountNamespace.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace vistrel::test {

void EnterPrivateMountNamespace()
{
    if (::unshare(CLONE_NEWNS) != 0)
        throw std::runtime_error(std::string("unshare(CLONE_NEWNS): ") + std::strerror(errno));
    // Shared mounts would carry ours back to the machine's namespace. Where / is not a
    // mount point (EINVAL) the mount it lies on is not ours to see; chroots and
    // containers do not share it with the machine, so there is nothing to cut.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 && errno != EINVAL)
        throw std::runtime_error(std::string("mount --make-rprivate /: ") + std::strerror(errno));
}

} // namespace vistrel::test
