#pragma once

#include <cstdint>

namespace vistrel {

// a * b / c with a 64-bit intermediate, rounded to nearest with halves away from
// zero; c == 0 gives -1.
int MulDiv(int a, int b, int c);

// Integer division and remainder truncating toward zero (C++'s own / and %, named so
// that formulas read like their tables).
constexpr int div(int a, int b) { return a / b; }
constexpr int mod(int a, int b) { return a % b; }

} // namespace vistrel
