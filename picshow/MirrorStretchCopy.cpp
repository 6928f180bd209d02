#include "picshow/MirrorStretchCopy.h"

#include "platform/raster/Copy.h"

#include <utility>

namespace vistrel {

void MirrorStretchCopy(Bitmap24& surface, Rect dstRect, const Bitmap24& srcBitmap, Rect srcRect,
                       bool mirrorX, bool mirrorY)
{
    srcRect = IntersectRect(srcRect, srcBitmap.rect());
    if (mirrorX) {
        std::swap(dstRect.left, dstRect.right);
        ++dstRect.left;
        --dstRect.right;
    }
    if (mirrorY) {
        std::swap(dstRect.top, dstRect.bottom);
        ++dstRect.top;
        --dstRect.bottom;
    }
    // A signed extent mirrors: origin x with extent -n paints the columns x - n + 1 .. x.
    StretchBlt(surface, dstRect, srcBitmap, srcRect);
}

} // namespace vistrel
