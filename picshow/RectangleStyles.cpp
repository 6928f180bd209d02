#include "picshow/RectangleStyles.h"

#include "picshow/AxisRules.h"
#include "picshow/ExtraPiece.h"
#include "picshow/FourPartStyles.h"

namespace vistrel {

namespace {

// The rectangle with `columns` across and `rows` down.
constexpr Rect across(Span columns, Span rows) { return {columns.left, rows.left, columns.right, rows.right}; }

// A one-axis rule run along X: its spans are columns, every row is taken whole.
template <AxisRule rule>
StyleResult alongX(const Frame& f)
{
    const AxisRects r = rule(f.W, f.X);
    const Span rows = whole(f.H);
    RectangleResult result{.Dst = across(r.dst, rows), .Src = across(r.src, rows), .pieces = {}};
    if (r.piece && r.piece->mirrored)
        addMirroredPiece(result, across(r.piece->to, rows), across(r.piece->from, rows), true, false);
    else if (r.piece)
        addExtraPiece(result, across(r.piece->to, rows), across(r.piece->from, rows));
    return result;
}

// The vertical twin: the same rule run along Y, its spans are rows.
template <AxisRule rule>
StyleResult alongY(const Frame& f)
{
    const AxisRects r = rule(f.H, f.Y);
    const Span columns = whole(f.W);
    RectangleResult result{.Dst = across(columns, r.dst), .Src = across(columns, r.src), .pieces = {}};
    if (r.piece && r.piece->mirrored)
        addMirroredPiece(result, across(columns, r.piece->to), across(columns, r.piece->from), false, true);
    else if (r.piece)
        addExtraPiece(result, across(columns, r.piece->to), across(columns, r.piece->from));
    return result;
}

// A style along both axes: left and right from the rule along X, top and bottom from
// the rule along Y. Only rules without an extra piece are combined.
template <AxisRule ruleX, AxisRule ruleY>
StyleResult alongBoth(const Frame& f)
{
    const AxisRects h = ruleX(f.W, f.X);
    const AxisRects v = ruleY(f.H, f.Y);
    return RectangleResult{.Dst = across(h.dst, v.dst), .Src = across(h.src, v.src), .pieces = {}};
}

using StyleTable = std::array<Style, kLastRectangleStyle>;

void set(StyleTable& t, int style, Style step)
{
    t[style - kFirstRectangleStyle] = step;
}

// Style n moves horizontally, its twin n + 17 vertically by the same rule.
template <AxisRule rule>
void setOneAxis(StyleTable& t, int style)
{
    set(t, style, alongX<rule>);
    set(t, style + 17, alongY<rule>);
}

StyleTable makeTable()
{
    StyleTable t{};
    // Along one axis: style n (horizontal) and n + 17 (vertical).
    setOneAxis<squeezeInFromFarEdge>(t, 1);       // 1 squeeze in from the right, 18 from the bottom
    setOneAxis<squeezeInFromNearEdge>(t, 2);      // 2 squeeze in from the left, 19 from the top
    setOneAxis<slideInFromFarEdge>(t, 3);         // 3 slide in from the right, 20 from the bottom
    setOneAxis<slideInFromNearEdge>(t, 4);        // 4 slide in from the left, 21 from the top
    setOneAxis<wipeFromNearEdge>(t, 5);           // 5 wipe from the left, 22 from the top
    setOneAxis<wipeFromFarEdge>(t, 6);            // 6 wipe from the right, 23 from the bottom
    setOneAxis<magnifyFromNearEdge>(t, 7);        // 7 magnify from the left edge, 24 from the top edge
    setOneAxis<magnifyFromFarEdge>(t, 8);         // 8 magnify from the right edge, 25 from the bottom edge
    setOneAxis<magnifyFromCentreLine>(t, 9);      // 9 magnify from the centre line, 26 from the middle line
    setOneAxis<squeezeOutFromCentreLine>(t, 10);  // 10 squeeze out from the centre line, 27 the middle line
    setOneAxis<wipeOutFromCentreLine>(t, 11);     // 11 wipe out from the centre line, 28 the middle line
    setOneAxis<wipeInFromBothEdges>(t, 12);       // 12 wipe in from both sides, 29 from top and bottom
    setOneAxis<squeezeInFromBothEdges>(t, 13);    // 13 squeeze in from both sides, 30 from top and bottom
    setOneAxis<foldedWipeFromNearEdge>(t, 14);    // 14 folded wipe from the left, 31 from the top
    setOneAxis<foldedWipeFromFarEdge>(t, 15);     // 15 folded wipe from the right, 32 from the bottom
    setOneAxis<smearedWipeFromNearEdge>(t, 16);   // 16 smeared wipe from the left, 33 from the top
    setOneAxis<smearedWipeFromFarEdge>(t, 17);    // 17 smeared wipe from the right, 34 from the bottom

    // Along both axes, (rule along X, rule along Y). Near is left/top, far right/bottom.
    set(t, 35, alongBoth<squeezeInFromFarEdge, squeezeInFromFarEdge>);         // bottom-right corner
    set(t, 36, alongBoth<squeezeInFromFarEdge, squeezeInFromNearEdge>);        // top-right corner
    set(t, 37, alongBoth<squeezeInFromNearEdge, squeezeInFromNearEdge>);       // top-left corner
    set(t, 38, alongBoth<squeezeInFromNearEdge, squeezeInFromFarEdge>);        // bottom-left corner
    set(t, 39, alongBoth<slideInFromFarEdge, slideInFromFarEdge>);             // from the bottom right
    set(t, 40, alongBoth<slideInFromFarEdge, slideInFromNearEdge>);            // from the top right
    set(t, 41, alongBoth<slideInFromNearEdge, slideInFromNearEdge>);           // from the top left
    set(t, 42, alongBoth<slideInFromNearEdge, slideInFromFarEdge>);            // from the bottom left
    set(t, 43, alongBoth<wipeFromNearEdge, wipeFromNearEdge>);                 // top-left corner
    set(t, 44, alongBoth<wipeFromNearEdge, wipeFromFarEdge>);                  // bottom-left corner
    set(t, 45, alongBoth<wipeFromFarEdge, wipeFromFarEdge>);                   // bottom-right corner
    set(t, 46, alongBoth<wipeFromFarEdge, wipeFromNearEdge>);                  // top-right corner
    set(t, 47, alongBoth<magnifyFromNearEdge, magnifyFromNearEdge>);           // top-left corner
    set(t, 48, alongBoth<magnifyFromNearEdge, magnifyFromFarEdge>);            // bottom-left corner
    set(t, 49, alongBoth<magnifyFromFarEdge, magnifyFromFarEdge>);             // bottom-right corner
    set(t, 50, alongBoth<magnifyFromFarEdge, magnifyFromNearEdge>);            // top-right corner
    set(t, 51, alongBoth<magnifyFromCentreLine, magnifyFromCentreLine>);       // centre
    set(t, 52, alongBoth<squeezeOutFromCentreLine, squeezeOutFromCentreLine>); // centre
    set(t, 53, alongBoth<wipeOutFromCentreLine, wipeOutFromCentreLine>);       // box from the centre

    // Four bands or quadrants.
    set(t, 54, frameClosingIn);
    set(t, 55, fourCornersIn);
    set(t, 56, fourSqueezedQuadrants);
    set(t, 57, pinwheel);
    return t;
}

} // namespace

const std::array<Style, kLastRectangleStyle>& rectangleStyles()
{
    static const StyleTable table = makeTable();
    return table;
}

} // namespace vistrel
