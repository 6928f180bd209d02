#include "picshow/FourPartStyles.h"

#include "picshow/ExtraPiece.h"
#include "platform/raster/Arith.h"

#include <array>

namespace vistrel {

namespace {

struct Piece {
    Rect to;   // in Screen
    Rect from; // in NewPic
};

// Pieces in drawing order; the last one becomes the final Dst and Src.
RectangleResult fourPieces(const std::array<Piece, 4>& pieces)
{
    RectangleResult r{.Dst = pieces[3].to, .Src = pieces[3].from, .pieces = {}};
    for (int i = 0; i < 3; ++i)
        addExtraPiece(r, pieces[i].to, pieces[i].from);
    return r;
}

// Pieces copied in place: each from the same rectangle of NewPic.
Piece inPlace(const Rect& r) { return {r, r}; }

// Cuts the part of a natural-size piece whose source lies outside `picture`, together
// with the matching part of its destination. Only the pinwheel needs it: on a picture
// one pixel wide (high) a quadrant's source starts one column (row) before the picture,
// and that column (row) would land outside Screen anyway.
Piece withinPicture(Piece p, const Bitmap24& picture)
{
    if (p.from.left < 0) {
        p.to.left -= p.from.left;
        p.from.left = 0;
    }
    if (p.from.top < 0) {
        p.to.top -= p.from.top;
        p.from.top = 0;
    }
    if (p.from.right > picture.width()) {
        p.to.right -= p.from.right - picture.width();
        p.from.right = picture.width();
    }
    if (p.from.bottom > picture.height()) {
        p.to.bottom -= p.from.bottom - picture.height();
        p.from.bottom = picture.height();
    }
    return p;
}

} // namespace

// Four bands grow from the edges, X / 2 and Y / 2 thick; for odd W and H the centre
// pixel stays old until the last frame.
StyleResult frameClosingIn(const Frame& f)
{
    const int W = f.W, H = f.H, X = f.X, Y = f.Y;
    const Rect top{0, 0, W, div(Y, 2)};
    const Rect bottom{0, H - div(Y, 2), W, H};
    const Rect left{0, 0, div(X, 2), H};
    const Rect right{W - div(X, 2), 0, W, H};
    // All four bands are NewPic in place, so where they cross any of them paints the
    // same pixels: each band skips what a later one paints, and late in the transition
    // a frame copies every pixel once instead of half of them twice.
    RectangleResult r{.Dst = right, .Src = right, .pieces = {}};
    addPartOfInPlacePiece(r, top, {0, 0, right.left, top.bottom});
    addPartOfInPlacePiece(r, bottom, {0, bottom.top, right.left, H});
    addPartOfInPlacePiece(r, left, {0, top.bottom, left.right, bottom.top});
    return r;
}

// Four corner rectangles, each X / 2 + 1 by Y / 2 + 1, uncover the picture in place.
StyleResult fourCornersIn(const Frame& f)
{
    const int W = f.W, H = f.H, X = f.X, Y = f.Y;
    return fourPieces({
        inPlace({0, 0, div(X, 2) + 1, div(Y, 2) + 1}),                   // top-left
        inPlace({0, H - div(Y, 2) - 1, div(X, 2) + 1, H}),               // bottom-left
        inPlace({W - div(X, 2) - 1, H - div(Y, 2) - 1, W, H}),           // bottom-right
        inPlace({W - div(X, 2) - 1, 0, W, div(Y, 2) + 1}),               // top-right
    });
}

// Each quadrant squeezed into a rectangle growing from its own corner. The quadrants
// divide NewPic at column W / 2 + 1 and row H / 2 + 1; the right and bottom
// destinations are X / 2 and Y / 2 in size, the left and top ones one pixel more.
StyleResult fourSqueezedQuadrants(const Frame& f)
{
    const int W = f.W, H = f.H, X = f.X, Y = f.Y;
    const int halfW = div(W, 2), halfH = div(H, 2);
    return fourPieces({{
        // to (Screen)                                   from (NewPic)
        {{0, 0, div(X, 2) + 1, div(Y, 2) + 1},           {0, 0, halfW + 1, halfH + 1}}, // top-left
        {{0, H - div(Y, 2), div(X, 2) + 1, H},           {0, halfH + 1, halfW + 1, H}}, // bottom-left
        {{W - div(X, 2), H - div(Y, 2), W, H},           {halfW + 1, halfH + 1, W, H}}, // bottom-right
        {{W - div(X, 2), 0, W, div(Y, 2) + 1},           {halfW + 1, 0, W, halfH + 1}}, // top-right
    }});
}

// Each quadrant slides in at about its natural size from a different edge, turning
// clockwise; later pieces cover earlier ones where they overlap.
StyleResult pinwheel(const Frame& f)
{
    const int W = f.W, H = f.H, X = f.X, Y = f.Y;
    const int halfW = div(W, 2), halfH = div(H, 2);
    const std::array<Piece, 4> pieces{{
        // to (Screen)                                           from (NewPic)
        // top-left, slides in from the left edge
        {{div(X - W, 2), 0, div(X, 2) + 1, halfH + 1},           {0, 0, halfW + 1, halfH + 1}},
        // top-right, slides down from the top edge
        {{halfW - 1, div(Y - H, 2), W, div(Y, 2) + 1},           {halfW - 1, 0, W, halfH + 1}},
        // bottom-right, slides in from the right edge
        {{W - div(X, 2), halfH - 1, W + div(W - X, 2), H},       {halfW + 1, halfH - 1, W, H}},
        // bottom-left, slides up from the bottom edge (the final Dst and Src)
        {{0, H - div(Y, 2), halfW + 1, H + div(H - Y, 2)},       {0, halfH + 1, halfW + 1, H}},
    }};
    const Bitmap24& picture = f.in.NewPic;
    return fourPieces({withinPicture(pieces[0], picture), withinPicture(pieces[1], picture),
                       withinPicture(pieces[2], picture), withinPicture(pieces[3], picture)});
}

} // namespace vistrel
