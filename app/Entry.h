#pragma once

namespace vistrel {

// The program's entry: picks the run mode from the command line and runs it, or what a
// command line of -- options asks for. Returns the exit code: 0 when the mode ends
// normally, 1 when an error reached the entry (it has been shown in a message box) or
// there is no display to open a window on (told on stderr), 2 for a bad option or
// preview handle (told on stderr).
int RunEntry(int argc, char** argv);

} // namespace vistrel
