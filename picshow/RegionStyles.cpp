#include "picshow/RegionStyles.h"

namespace vistrel {

namespace {
void nothingDrawn(Frame& f) { f.region = Region(); }
} // namespace

const std::array<StyleEntry, kLastRegionStyle - kFirstRegionStyle + 1>& regionStyles()
{
    static const auto table = [] {
        std::array<StyleEntry, kLastRegionStyle - kFirstRegionStyle + 1> t;
        t.fill({StyleKind::Region, nothingDrawn});
        return t;
    }();
    return table;
}

} // namespace vistrel
