/*
 * Passes names from one thread to another through a list guarded by a mutex. add appends to the
 * list, take empties it, and both add and finish wake a waiting take.
 */
#include "platform/files/FoundFiles.h"

#include <iterator>

namespace vistrel {

void FoundFiles::add(std::vector<std::string> names)
{
    if (names.empty())
        return;
    {
        std::lock_guard lock(mutex_);
        if (names_.empty())
            names_ = std::move(names);
        else
            names_.insert(names_.end(), std::make_move_iterator(names.begin()),
                          std::make_move_iterator(names.end()));
    }
    // Notified after the lock is released, so the woken thread need not wait for it again.
    changed_.notify_all();
}

void FoundFiles::finish()
{
    {
        std::lock_guard lock(mutex_);
        finished_ = true;
    }
    changed_.notify_all();
}

bool FoundFiles::take(std::vector<std::string>& into, bool wait)
{
    std::unique_lock lock(mutex_);
    // The condition is tested under the lock, so names added before the wait, or a wake-up without
    // cause, are handled.
    if (wait)
        changed_.wait(lock, [this] { return finished_ || !names_.empty(); });
    into.insert(into.end(), std::make_move_iterator(names_.begin()), std::make_move_iterator(names_.end()));
    names_.clear();
    return finished_;
}

} // namespace vistrel
