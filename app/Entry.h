#pragma once

namespace vistrel {

// The program's entry: picks the run mode from the command line and runs it. Returns
// the exit code: 0 when the mode ends normally, 1 when an error reached the entry (it
// has been shown in a message box).
int RunEntry(int argc, char** argv);

} // namespace vistrel
