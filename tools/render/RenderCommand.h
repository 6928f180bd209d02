#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vistrel {

// vistrel-render with its arguments (without the program name). The output is opened
// before anything is rendered: one of the pictures read, told by device and inode, or a
// place that cannot be written is refused at once. With `showProgress` (standard error
// is a terminal) an animation counts its frames on `err` as they are made. Returns the
// exit code: 0 done, 1 failed (the reason on `err`), 2 a malformed command line.
int RunRenderCommand(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err,
                     bool showProgress);

} // namespace vistrel
