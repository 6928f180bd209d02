#pragma once

class QWidget;

namespace vistrel {

// How a window of fixed geometry makes room for texts longer than its design.
enum class TextRoom {
    // Each control grows over the free space beside it; nothing moves. The Chinese
    // windows, whose texts the design was made for.
    InPlace,
    // Each control grows to its text and the controls to its right on the same row
    // move by as much; a container grows by what its contents then need, up to the
    // window. Controls in one column (the same left edge and width, on different rows)
    // grow together.
    MoveNeighbours,
};

// The room for the language the windows speak: Chinese, the design's, fits in place;
// English moves the neighbours.
TextRoom RoomForTexts();

// The width `control`'s text needs: its caption or title (a list's longest item)
// measured in its font, with the style's margins around it; 0 for a control without a
// caption.
int TextWidthNeeded(const QWidget& control);

// Widens the controls of `window` to their texts by `room` and returns how much wider
// the window's client area must become (0 for InPlace); resizing it is the caller's.
// Labels are taken to have the room up to the control after them on their row.
int MakeRoomForTexts(QWidget& window, TextRoom room);

} // namespace vistrel
