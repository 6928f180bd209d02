#include "picshow/StyleCatalogue.h"

#include "picshow/RectangleStyles.h"
#include "picshow/RegionStyles.h"

#include <stdexcept>

namespace vistrel {

namespace {

void drawCustom(const Frame& f) { f.in.onCustomDraw(f.in.NewPic, f.in.Screen); }

// Style 0: what the custom-draw handler draws, or without one NewPic at once.
StyleResult showNewPicture(const Frame& f)
{
    if (f.in.onCustomDraw)
        return WholeFrameResult{.painted = {}, .draw = drawCustom, .endsAt = {}};
    // A reverse run ends at 0; stepping down from a forced 100 would never end.
    return WholeFrameResult{.painted = {}, .draw = nullptr, .endsAt = f.in.reverse ? 0 : 100};
}

} // namespace

Style styleEntry(int style)
{
    if (style == 0)
        return showNewPicture;
    if (style >= kFirstRectangleStyle && style <= kLastRectangleStyle)
        return rectangleStyles()[style - kFirstRectangleStyle];
    if (style >= kFirstRegionStyle && style <= kLastRegionStyle)
        return regionStyles()[style - kFirstRegionStyle];
    throw std::out_of_range("no transition style " + std::to_string(style));
}

} // namespace vistrel
