#pragma once

#include <string>
#include <vector>

namespace vistrel::test {

// The live processes running the program file `program` (absolute path); zombies
// have ended and are left out.
std::vector<int> ProcessesOf(const std::string& program);

// Whether the process still runs (a zombie does not).
bool ProcessRuns(int pid);

// The process ids whose parent is `pid`.
std::vector<int> ChildrenOf(int pid);

} // namespace vistrel::test
