#include "platform/raster/Bitmap.h"
#include "platform/raster/PixelMemory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

namespace vistrel {
namespace {

// Huge pages back only whole 2 MB pages inside a mapping, so a frame-sized block must
// start on one; and every byte asked for must be there, to the last.
TEST(PixelMemory, FrameSizedBlocksStartOnAHugePageAndHoldEveryByte)
{
    constexpr std::size_t kMB = std::size_t(1) << 20;
    for (std::size_t bytes : {std::size_t(100), 4 * kMB, 24 * kMB + 3}) {
        PixelMemory<std::uint8_t> block = allocatePixelBytes(bytes);
        if (bytes >= 4 * kMB) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.get()) % (2 * kMB), 0u)
                << bytes << " bytes";
        }
        std::memset(block.get(), 0x5A, bytes);
        EXPECT_EQ(block[bytes - 1], 0x5A) << bytes << " bytes";
    }
}

long virtualKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0)
            return std::stol(line.substr(7));
    return -1;
}

// Blocks of odd sizes, given back, leave nothing of their mappings behind but the few
// kept for reuse.
TEST(PixelMemory, ReleasedBlocksLeaveNoMappingBehindButAFewSpares)
{
    const long before = virtualKb();
    for (int i = 0; i < 64; ++i)
        allocatePixelBytes((std::size_t(5) << 20) + std::size_t(i) * 5001);
    EXPECT_LT(virtualKb() - before, 4 * 5200 + 4096);
}

TEST(PixelMemory, AReleasedBlockIsGivenAgainForTheSameSizeOnly)
{
    constexpr std::size_t kBytes = std::size_t(6) << 20;
    const std::uint8_t* released = allocatePixelBytes(kBytes).get();
    EXPECT_NE(allocatePixelBytes(kBytes + 8192).get(), released) << "another size maps afresh";
    EXPECT_EQ(allocatePixelBytes(kBytes).get(), released);
}

TEST(PixelMemory, FrameSizedBitmapsCopyAndResizeLikeSmallOnes)
{
    Bitmap24 frame(1920, 1080, {1, 2, 3});
    frame.setPixel(1919, 1079, {9, 8, 7});
    const Bitmap24 copy = frame.clone();
    EXPECT_EQ(copy.pixel(1919, 1079), (Rgb{9, 8, 7}));
    frame.resize(2000, 1100, {4, 5, 6});
    EXPECT_EQ(frame.pixel(1919, 1079), (Rgb{9, 8, 7}));
    EXPECT_EQ(frame.pixel(1999, 1099), (Rgb{4, 5, 6}));
    BitmapXrgb paint(1920, 1080, {1, 2, 3});
    EXPECT_EQ(paint.row(1079)[1919], (Rgb{1, 2, 3}).toXrgb());
}

} // namespace
} // namespace vistrel
