/*
 * Moves the process into a private mount namespace for the object's lifetime; failures while
 * entering or binding throw with the errno text.
 */
#include "tests/e2e/PrivateMounts.h"

#include "tests/common/PrivateMountNamespace.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vistrel::test {

namespace {

void check(bool ok, const std::string& what)
{
    if (!ok)
        throw std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

PrivateMounts::PrivateMounts()
{
    // Opened before the switch, since afterwards this path names the private namespace;
    // close-on-exec keeps the descriptor from programs started later.
    machineNamespace_ = open("/proc/self/ns/mnt", O_RDONLY | O_CLOEXEC);
    check(machineNamespace_ >= 0, "open /proc/self/ns/mnt");
    EnterPrivateMountNamespace();
}

PrivateMounts::~PrivateMounts()
{
    setns(machineNamespace_, CLONE_NEWNS);
    close(machineNamespace_);
}

void PrivateMounts::bind(const std::string& source, const std::string& target)
{
    // Without MS_REC, mounts below the source are not carried over.
    check(mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) == 0,
          "bind " + source + " on " + target);
}

} // namespace vistrel::test
