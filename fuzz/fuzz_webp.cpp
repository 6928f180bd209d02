// WebP through libwebp's demuxer and animation decoder.
#include "FuzzDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return fuzzDecoder(vistrel::decodeWebp, data, size);
}
