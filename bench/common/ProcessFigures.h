#pragma once

#include <string>

namespace vistrel {

// A value of /proc/PID/status in kB ("VmHWM", "VmRSS"); -1 when it is not there.
long processStatusKb(int pid, const std::string& key);

// User and system time of a process (all its threads) so far, in seconds.
double processorSeconds(int pid);

} // namespace vistrel
