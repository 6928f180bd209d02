#include "picshow/RegionStyles.h"

#include "picshow/BlockRegion.h"
#include "picshow/CrossFade.h"
#include "picshow/JaggedRegion.h"
#include "picshow/NoiseRegion.h"
#include "picshow/RegionRects.h"
#include "picshow/RotateOnto.h"
#include "picshow/StripRegion.h"
#include "picshow/TriangleRegion.h"
#include "platform/raster/Arith.h"

#include <numbers>
#include <utility>

namespace vistrel {

namespace {

// Round iris in: the frame minus a rounded rectangle of half-width W - X and
// half-height H - Y about the centre.
StyleResult irisIn(const Frame& f)
{
    const int w = f.W, h = f.H, x = f.X, y = f.Y;
    const Region shape = Region::roundRect(x - div(w, 2), y - div(h, 2), div(3 * w, 2) - x,
                                           div(3 * h, 2) - y, div(9 * (w - x), 5), div(9 * (h - y), 5));
    return RegionResult{Region::rect(0, 0, w, h) ^ shape};
}

// Crossed double lattice: where the lattices of styles 86 and 89 have both arrived.
StyleResult crossedLattice(const Frame& f)
{
    return RegionResult{StripRegion(2 * f.X, 2 * f.Y, f.W, f.H, f.K, 1, 1)
                        & StripRegion(2 * f.X, 2 * f.Y, f.W, f.H, f.K, 2, 2)};
}

StyleResult fourBladeSweep(const Frame& f)
{
    const int cx = div(f.W, 2), cy = div(f.H, 2);
    return RegionResult{TriangleRegion(cx, cy, 0, f.H, 0, f.H - f.Y) | TriangleRegion(0, 0, f.X, 0, cx, cy)
                        | TriangleRegion(f.W - f.X, f.H, cx, cy, f.W, f.H) | TriangleRegion(cx, cy, f.W, 0, f.W, f.Y)};
}

// 10 x 10 cells, each with a right triangle growing from its top left corner. Every
// cell's triangle is the same shape moved by whole pixels, so it is rasterised once and
// placed in each cell, and the hundred copies are united in one pass.
StyleResult triangleGrid(const Frame& f)
{
    const int across = div(f.X, 5);
    const int down = MulDiv(across, f.H, f.W);
    const Region triangle = TriangleRegion(0, 0, across, 0, 0, down);
    RegionRects shapes({0, 0, f.W, f.H});
    for (int i = 0; i < 10; ++i) {
        for (int j = 0; j < 10; ++j)
            shapes.add(triangle, div(j * f.W, 10), div(i * f.H, 10));
    }
    return RegionResult{shapes.build()};
}

// The swings turn NewPic about a pivot just outside a corner, from a quarter turn at
// P = 0 down to none at P = 100.
double swingAngle(int progress)
{
    return double((100 - progress) * std::numbers::pi_v<long double> / 200);
}

// The pivot's corner: near is left or top, far right or bottom.
enum class Corner { Near, Far };

template <Corner across, Corner down>
Point swingPivot(const Frame& f)
{
    return {across == Corner::Near ? -1 : f.W, down == Corner::Near ? -1 : f.H};
}

template <Corner across, Corner down>
void drawSwing(const Frame& f)
{
    const Point p = swingPivot<across, down>(f);
    RotateOnto(f.in.Screen, f.in.NewPic, p.x, p.y, swingAngle(f.P));
}

// A swing about a pivot just outside the given corner. The frame builder restores
// OldPic only around what the turned picture covers.
template <Corner across, Corner down>
StyleResult swing(const Frame& f)
{
    const Point p = swingPivot<across, down>(f);
    return WholeFrameResult{.painted = RotatedArea(f.in.Screen, f.in.NewPic, p.x, p.y, swingAngle(f.P)),
                            .draw = drawSwing<across, down>,
                            .endsAt = {}};
}

// Blended straight from OldPic in one pass, unless a before-frame handler drew over the
// restored OldPic on Screen: then over what it drew.
void drawCrossFade(const Frame& f)
{
    CrossFade(f.in.Screen, f.in.onBeforeNewFrame ? f.in.Screen : f.in.OldPic, f.in.NewPic, f.P);
}

StyleResult crossFade(const Frame& f)
{
    return WholeFrameResult{.painted = Region::rect(0, 0, f.W, f.H), .draw = drawCrossFade, .endsAt = {}};
}

} // namespace

const std::array<Style, kLastRegionStyle - kFirstRegionStyle + 1>& regionStyles()
{
    static const std::array<Style, kLastRegionStyle - kFirstRegionStyle + 1> table{{
        // 58 round-edge wipe, left to right; 59 right to left
        [](const Frame& f) -> StyleResult { return RegionResult{Region::roundRect(-2 * f.W, -5, 2 * f.X, f.H + 5, 2 * f.W, 2 * f.W)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{Region::roundRect(f.W - 2 * f.X, -5, 3 * f.W, f.H + 5, 2 * f.W, 2 * f.W)}; },
        // 60..63 double strips: from the right, from the left, left then right, right then left
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(2 * f.X, 0, f.W, f.H, f.K, 1, 0)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(2 * f.X, 0, f.W, f.H, f.K, 2, 0)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(2 * f.X, 0, f.W, f.H, f.K, 4, 0)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(2 * f.X, 0, f.W, f.H, f.K, 5, 0)}; },
        // 64 comb strips
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(f.X, 0, f.W, f.H, 0, 3, 0)}; },
        // 65..68 jagged wipes: right to left, left to right, split from the centre, close to it
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, 0, f.W, f.H, 1, 0, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, 0, f.W, f.H, 2, 0, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, 0, f.W, f.H, 3, 0, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, 0, f.W, f.H, 4, 0, f.in.random)}; },
        // 69 round-edge wipe, top to bottom; 70 bottom to top
        [](const Frame& f) -> StyleResult { return RegionResult{Region::roundRect(-5, -2 * f.H, f.W + 5, 2 * f.Y, 2 * f.H, 2 * f.H)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{Region::roundRect(-5, f.H - 2 * f.Y, f.W + 5, 3 * f.H, 2 * f.H, 2 * f.H)}; },
        // 71..74 double columns: from the bottom, from the top, top then bottom, bottom then top
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(0, 2 * f.Y, f.W, f.H, f.K, 0, 1)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(0, 2 * f.Y, f.W, f.H, f.K, 0, 2)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(0, 2 * f.Y, f.W, f.H, f.K, 0, 4)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(0, 2 * f.Y, f.W, f.H, f.K, 0, 5)}; },
        // 75 comb columns
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(0, f.Y, f.W, f.H, 0, 0, 3)}; },
        // 76..79 jagged wipes: bottom to top, top to bottom, split from the middle, close to it
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(0, f.Y, f.W, f.H, 0, 1, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(0, f.Y, f.W, f.H, 0, 2, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(0, f.Y, f.W, f.H, 0, 3, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(0, f.Y, f.W, f.H, 0, 4, f.in.random)}; },
        // 80..83 round corners from the top left, top right, bottom left, bottom right
        [](const Frame& f) -> StyleResult { return RegionResult{Region::roundRect(-2 * f.W, -2 * f.H, 2 * f.X, 2 * f.Y, 2 * f.W, 2 * f.H)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{Region::roundRect(f.W - 2 * f.X, -2 * f.H, 3 * f.W, 2 * f.Y, 2 * f.W, 2 * f.H)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{Region::roundRect(-2 * f.W, f.H - 2 * f.Y, 2 * f.X, 3 * f.H, 2 * f.W, 2 * f.H)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{Region::roundRect(f.W - 2 * f.X, f.H - 2 * f.Y, 3 * f.W, 3 * f.H, 2 * f.H, 2 * f.H)}; },
        // 84 round iris out; 85 round iris in
        [](const Frame& f) -> StyleResult {
            const int cx = div(f.W, 2), cy = div(f.H, 2);
            return RegionResult{
                Region::roundRect(cx - f.X, cy - f.Y, cx + f.X, cy + f.Y, div(9 * f.X, 5), div(9 * f.Y, 5))};
        },
        irisIn,
        // 86..93 double lattices (row kind, column kind)
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(2 * f.X, 2 * f.Y, f.W, f.H, f.K, 1, 1)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(2 * f.X, 2 * f.Y, f.W, f.H, f.K, 1, 2)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(2 * f.X, 2 * f.Y, f.W, f.H, f.K, 2, 1)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(2 * f.X, 2 * f.Y, f.W, f.H, f.K, 2, 2)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(2 * f.X, 2 * f.Y, f.W, f.H, f.K, 4, 4)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(2 * f.X, 2 * f.Y, f.W, f.H, f.K, 4, 5)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(2 * f.X, 2 * f.Y, f.W, f.H, f.K, 5, 4)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(2 * f.X, 2 * f.Y, f.W, f.H, f.K, 5, 5)}; },
        // 94, 95 strips with comb columns; 96, 97 comb strips with columns; 98 comb lattice
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(f.X, f.Y, f.W, f.H, f.K, 1, 3)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(f.X, f.Y, f.W, f.H, f.K, 2, 3)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(f.X, f.Y, f.W, f.H, f.K, 3, 1)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(f.X, f.Y, f.W, f.H, f.K, 3, 2)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{StripRegion(f.X, f.Y, f.W, f.H, 0, 3, 3)}; },
        // 99 crossed double lattice
        crossedLattice,
        // 100..109 jagged lattices and splits (row kind, column kind)
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, f.Y, f.W, f.H, 1, 1, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, f.Y, f.W, f.H, 1, 2, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, f.Y, f.W, f.H, 2, 1, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, f.Y, f.W, f.H, 2, 2, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, f.Y, f.W, f.H, 1, 3, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, f.Y, f.W, f.H, 2, 3, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, f.Y, f.W, f.H, 3, 1, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, f.Y, f.W, f.H, 3, 2, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, f.Y, f.W, f.H, 3, 3, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{JaggedRegion(f.X, f.Y, f.W, f.H, 4, 4, f.in.random)}; },
        // 110..113 diagonal wipes from the top left, top right, bottom left, bottom right
        [](const Frame& f) -> StyleResult { return RegionResult{TriangleRegion(0, 0, 2 * f.X, 0, 0, 2 * f.Y)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{TriangleRegion(f.W, 0, f.W - 2 * f.X, 0, f.W, 2 * f.Y)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{TriangleRegion(0, f.H, 2 * f.X, f.H, 0, f.H - 2 * f.Y)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{TriangleRegion(f.W, f.H, f.W - 2 * f.X, f.H, f.W, f.H - 2 * f.Y)}; },
        // 114 double fan, left and right; 115 top and bottom
        [](const Frame& f) -> StyleResult {
            return RegionResult{TriangleRegion(0, f.H, 0, 0, f.X, f.H) | TriangleRegion(f.W, f.H, f.W, 0, f.W - f.X, 0)};
        },
        [](const Frame& f) -> StyleResult {
            return RegionResult{TriangleRegion(f.W, 0, 0, 0, f.W, f.Y) | TriangleRegion(f.W, f.H, 0, f.H, 0, f.H - f.Y)};
        },
        // 116 four-blade sweep; 117 triangle grid
        fourBladeSweep,
        triangleGrid,
        // 118 cross-fade
        crossFade,
        // 119..122 swings in from above, the left, the right, below
        swing<Corner::Near, Corner::Near>,
        swing<Corner::Near, Corner::Far>,
        swing<Corner::Far, Corner::Near>,
        swing<Corner::Far, Corner::Far>,
        // 123..126 noise wipes: right to left, left to right, bottom to top, top to bottom
        [](const Frame& f) -> StyleResult { return RegionResult{NoiseRegion(f.X, f.Y, f.W, f.H, 1, 0, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{NoiseRegion(f.X, f.Y, f.W, f.H, 2, 0, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{NoiseRegion(f.X, f.Y, f.W, f.H, 0, 1, f.in.random)}; },
        [](const Frame& f) -> StyleResult { return RegionResult{NoiseRegion(f.X, f.Y, f.W, f.H, 0, 2, f.in.random)}; },
        // 127 random blocks
        [](const Frame& f) -> StyleResult { return RegionResult{BlockRegion(f.W, f.H, f.P, f.in.random)}; },
    }};
    return table;
}

} // namespace vistrel
