/*
 * Keeps unowned pointers in joining order and reads the leader from the front position, so
 * removing the front controller passes leadership on.
 */
#include "show/ShowLockstep.h"

#include "show/ShowController.h"

#include <algorithm>

namespace vistrel {

void ShowLockstep::join(ShowController& controller)
{
    controllers_.push_back(&controller);
}

void ShowLockstep::leave(ShowController& controller)
{
    // Asked before the erase, since afterwards the answer would be false even for the leader.
    const bool led = leads(controller);
    std::erase(controllers_, &controller);
    if (led && !controllers_.empty())
        controllers_.front()->lead();
}

bool ShowLockstep::leads(const ShowController& controller) const
{
    return !controllers_.empty() && controllers_.front() == &controller;
}

bool ShowLockstep::follows(const ShowController& controller) const
{
    // A controller that has not joined neither leads nor follows.
    return !leads(controller) && std::ranges::find(controllers_, &controller) != controllers_.end();
}

std::vector<ShowController*> ShowLockstep::followers() const
{
    // begin() + 1 below needs at least one element.
    if (controllers_.empty())
        return {};
    return {controllers_.begin() + 1, controllers_.end()};
}

} // namespace vistrel
