#pragma once

namespace vistrel {

struct PackRequest;

// Looks at every file a pack reads (the program if any, the about text file, the background
// and the pictures) before any is opened. Raises PackError naming the file when one
// is missing, a folder or anything but a regular file (opening a pipe would block),
// when the program is not executable, or when the output is one of them: writing the
// bundle would destroy it. Files are told apart by device and inode, not by name.
void CheckInputFiles(const PackRequest& request);

} // namespace vistrel
