/*
 * Stands in for the display side of the component in tests and offers helpers to build and compare
 * pictures. Invalidated areas go both into a lasting record and into a queue; an immediate update
 * hands the queue to the component's paint method, which runs within that call.
 */
#pragma once

#include "picshow/PicShow.h"
#include "picshow/PicShowHost.h"
#include "picshow/PlainThreads.h"
#include "tests/platform/raster/CodedBitmap.h"

#include <string>
#include <vector>

namespace vistrel::test {

// A host without a display: records what the component asks for, and paints the
// pending invalid areas through the component on an immediate update, as the widget
// adapter does.
class EngineTestHost : public PicShowHost {
public:
    void invalidate(const Rect& area) override
    {
        invalidated.push_back(area);
        pending.push_back(area);
    }
    void updateNow() override
    {
        ++updates;
        if (!show)
            return;
        std::vector<Rect> client;
        // Areas arrive in the coordinates of Left and Top, painting wants them from the
        // component's own corner: with Left 10, an area starting at 15 starts at 5.
        for (const Rect& area : pending)
            client.push_back(area.translated(-show->Left(), -show->Top()));
        // Emptied before painting, so an area invalidated during the paint stays queued for the
        // next update.
        pending.clear();
        show->WMPaint(client);
    }
    void present(const BitmapXrgb&, std::span<const Rect> areas) override
    {
        presented.insert(presented.end(), areas.begin(), areas.end());
    }
    void boundsChanged(const Rect& bounds) override { boundsSeen.push_back(bounds); }
    void reportFailure(const std::string& message) override { failures.push_back(message); }
    ThreadServices& threads() override { return PlainThreads::instance(); }

    // Not owned. Set by the test once the component exists, as that is constructed with this host;
    // until then updates are counted but paint nothing.
    TCustomPicShow* show = nullptr;
    std::vector<Rect> invalidated;
    std::vector<Rect> pending;
    std::vector<Rect> presented;
    std::vector<Rect> boundsSeen;
    std::vector<std::string> failures;
    int updates = 0;
};

inline Picture codedPicture(int width, int height, std::uint8_t tag)
{
    Picture p;
    p.setBitmap(codedBitmap(width, height, tag));
    return p;
}

inline bool sameBitmap(const Bitmap24& a, const Bitmap24& b)
{
    // Equal sizes first, which keeps the loops below inside both bitmaps.
    if (a.width() != b.width() || a.height() != b.height())
        return false;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!(a.pixel(x, y) == b.pixel(x, y)))
                return false;
    return true;
}

inline Rgb xrgbPixel(const BitmapXrgb& b, int x, int y)
{
    const std::uint32_t p = b.row(y)[x];
    // The casts keep the low byte of each shift: 0x00112233 gives 0x11, 0x22, 0x33, and the top
    // byte is ignored.
    return {std::uint8_t(p >> 16), std::uint8_t(p >> 8), std::uint8_t(p)};
}

} // namespace vistrel::test
