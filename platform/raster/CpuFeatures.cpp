/*
 * Combines processor support with an environment switch into answers fixed at the first call; on
 * processors other than x86 the answer is false.
 */
#include "platform/raster/CpuFeatures.h"

#include <cstdlib>

namespace vistrel {

bool UseAvx2()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool use = __builtin_cpu_supports("avx2") && !std::getenv("VISTREL_NO_AVX2");
    return use;
#else
    return false;
#endif
}

bool UseAvx512Vbmi()
{
#if defined(__x86_64__) || defined(__i386__)
    static const bool use = __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512bw")
                         && !std::getenv("VISTREL_NO_AVX2");
    return use;
#else
    return false;
#endif
}

bool UseAvx512Vbmi2()
{
#if defined(__x86_64__) || defined(__i386__)
    // UseAvx512Vbmi already tests AVX-512 BW and the environment variable, so both bind this
    // answer too.
    static const bool use =
        UseAvx512Vbmi() && __builtin_cpu_supports("avx512vbmi2") && __builtin_cpu_supports("bmi2");
    return use;
#else
    return false;
#endif
}

} // namespace vistrel
