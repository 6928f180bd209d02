#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vistrel {

// vistrel-pack with its arguments (without the program name). `programPath` is the
// packer's own path; the default program to copy is the vistrel beside it. Returns the
// exit code: 0 done, 1 failed (the reason on `err`), 2 a malformed command line.
int RunPackCommand(const std::vector<std::string>& arguments, const std::string& programPath,
                   std::ostream& out, std::ostream& err);

} // namespace vistrel
