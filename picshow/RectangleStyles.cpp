#include "picshow/RectangleStyles.h"

namespace vistrel {

namespace {
void nothingDrawn(Frame& f) { f.Dst = {}; }
} // namespace

const std::array<StyleEntry, kLastRectangleStyle>& rectangleStyles()
{
    static const auto table = [] {
        std::array<StyleEntry, kLastRectangleStyle> t;
        t.fill({StyleKind::Rectangle, nothingDrawn});
        return t;
    }();
    return table;
}

} // namespace vistrel
