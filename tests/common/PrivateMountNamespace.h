#pragma once

namespace vistrel::test {

// Moves the calling process into a mount namespace of its own whose mounts do not
// propagate back to the machine, so that a test may mount over folders for itself and
// the programs it starts. Works where / is not a mount point (a chroot, many
// containers). Throws std::runtime_error naming the call that failed.
void EnterPrivateMountNamespace();

} // namespace vistrel::test
