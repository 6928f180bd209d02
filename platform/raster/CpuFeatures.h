#pragma once

namespace vistrel {

// Whether the AVX2 versions of the hot loops run: the processor has AVX2 and the
// environment variable VISTREL_NO_AVX2 is not set. Setting it forces the baseline
// versions everywhere, to compare them or to test a machine without AVX2. Decided once,
// at the first call.
bool UseAvx2();

// Whether the AVX-512 byte-permute versions run: the processor has AVX-512 VBMI and
// VISTREL_NO_AVX2 is not set (it forces the baseline here too).
bool UseAvx512Vbmi();

// Whether the AVX-512 byte-compress versions run: the processor has AVX-512 VBMI2 (and
// BMI2) as well as VBMI, and VISTREL_NO_AVX2 is not set.
bool UseAvx512Vbmi2();

} // namespace vistrel
