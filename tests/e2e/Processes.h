#pragma once

#include <string>
#include <vector>

namespace vistrel::test {

// The live processes running the program file `program` (absolute path); zombies
// have ended and are left out.
std::vector<int> ProcessesOf(const std::string& program);

// Whether the process still runs (a zombie does not).
bool ProcessRuns(int pid);

// The arguments the process was started with, its program first.
std::vector<std::string> CommandLineOf(int pid);

// The value of the variable `name` in the process's starting environment; empty when unset.
std::string EnvironmentOf(int pid, const std::string& name);

} // namespace vistrel::test
