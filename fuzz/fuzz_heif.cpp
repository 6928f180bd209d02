// HEIF through libheif, opened with dlopen.
#include "FuzzDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzDecoder(vistrel::decodeHeif, data, size);
}
