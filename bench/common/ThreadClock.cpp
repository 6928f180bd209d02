/*
 * Joins a per-thread clock's two fields: 2 s and 500000000 ns give 2.5.
 */
#include "bench/common/ThreadClock.h"

#include <ctime>

namespace vistrel {

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

} // namespace vistrel
