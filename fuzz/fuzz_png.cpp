// PNG through libpng (its error jump included).
#include "FuzzDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzDecoder(vistrel::decodePng, data, size);
}
