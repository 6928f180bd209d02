#pragma once

#include <vector>

namespace vistrel {

class ShowController;

// The controllers of a show whose screens all show the same picture at the same time.
// The first to join leads: its timer paces them all, and each transition it starts
// starts theirs in the same style. When it leaves, the next one leads. All on one
// thread.
class ShowLockstep {
public:
    void join(ShowController& controller);
    void leave(ShowController& controller);

    bool leads(const ShowController& controller) const;
    bool follows(const ShowController& controller) const;
    // Those the leader takes along.
    std::vector<ShowController*> followers() const;

private:
    std::vector<ShowController*> controllers_;
};

} // namespace vistrel
