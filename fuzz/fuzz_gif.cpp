// the first frame of a GIF through giflib.
#include "FuzzDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzDecoder(vistrel::decodeGif, data, size);
}
