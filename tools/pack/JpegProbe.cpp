#include "tools/pack/JpegProbe.h"

namespace vistrel {

namespace {

// Start-of-frame markers: C0..CF except DHT (C4), JPG (C8) and DAC (CC).
bool IsStartOfFrame(std::uint8_t marker)
{
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Markers that stand alone, without a length: TEM and RST0..RST7.
bool HasNoLength(std::uint8_t marker)
{
    return marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7);
}

int BigEndian16(std::span<const std::uint8_t> data, std::size_t at)
{
    return data[at] << 8 | data[at + 1];
}

} // namespace

std::optional<JpegSize> ProbeJpeg(std::span<const std::uint8_t> data)
{
    if (data.size() < 4 || data[0] != 0xFF || data[1] != 0xD8)
        return std::nullopt;
    std::size_t at = 2;
    for (;;) {
        if (at + 1 >= data.size() || data[at] != 0xFF)
            return std::nullopt;
        while (at + 1 < data.size() && data[at + 1] == 0xFF)    // fill bytes
            ++at;
        if (at + 1 >= data.size())
            return std::nullopt;
        std::uint8_t marker = data[at + 1];
        at += 2;
        if (HasNoLength(marker))
            continue;
        if (marker == 0xD8 || marker == 0xD9 || marker == 0xDA || at + 2 > data.size())
            return std::nullopt;    // no frame before the image data or the end
        std::size_t length = std::size_t(BigEndian16(data, at));
        if (length < 2 || at + length > data.size())
            return std::nullopt;
        if (IsStartOfFrame(marker)) {
            if (length < 7)
                return std::nullopt;
            JpegSize size{BigEndian16(data, at + 5), BigEndian16(data, at + 3)};
            if (size.width == 0 || size.height == 0)
                return std::nullopt;
            return size;
        }
        at += length;
    }
}

} // namespace vistrel
