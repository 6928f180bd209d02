#include "picshow/StyleCatalogue.h"

#include "picshow/RectangleStyles.h"
#include "picshow/RegionStyles.h"

#include <stdexcept>

namespace vistrel {

const StyleEntry& styleEntry(int style)
{
    if (style >= kFirstRectangleStyle && style <= kLastRectangleStyle)
        return rectangleStyles()[style - kFirstRectangleStyle];
    if (style >= kFirstRegionStyle && style <= kLastRegionStyle)
        return regionStyles()[style - kFirstRegionStyle];
    throw std::out_of_range("no transition style " + std::to_string(style));
}

} // namespace vistrel
