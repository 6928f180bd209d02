#pragma once

namespace vistrel {

// The cursor display count of the program: the mouse cursor is blank over every
// window of the program while the count is below zero. Main thread only.
class CursorDisplay {
public:
    // Lowers the count by one; returns the new count.
    static int hide();
    // Raises the count by one; returns the new count.
    static int show();
    static int count();
};

} // namespace vistrel
