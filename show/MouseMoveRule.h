#pragma once

namespace vistrel {

// When a mouse movement ends the show: the first report only records where the
// pointer is; any later one that lies 3 pixels or more from that origin on either axis
// ends it. The origin never moves, so small steps add up.
class MouseMoveRule {
public:
    static constexpr int kThreshold = 3;

    // Whether the pointer at (x, y) ends the show.
    bool endsShow(int x, int y);

private:
    bool seen_ = false;
    int originX_ = 0;
    int originY_ = 0;
};

} // namespace vistrel
