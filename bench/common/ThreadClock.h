#pragma once

namespace vistrel {

// The calling thread's CPU time in seconds: what one thread's work costs,
// whatever else the machine runs.
double threadSeconds();

} // namespace vistrel
