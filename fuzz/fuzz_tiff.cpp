// the first page of a TIFF through libtiff, from memory.
#include "FuzzDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzDecoder(vistrel::decodeTiff, data, size);
}
