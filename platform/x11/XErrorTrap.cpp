/*
 * Turns X errors, which Xlib delivers through one callback per process, into a list that each
 * trap's owner can read. A trap registers itself on construction and leaves on destruction; in
 * between, the handler appends matching errors to it. One mutex guards the list of traps, the
 * saved handler and the recorded errors. An error is recorded only once Xlib has read it from the
 * connection, so XSync must come before count() when a request's outcome matters.
 */
#include "platform/x11/XErrorTrap.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <mutex>
#include <utility>

namespace vistrel {

// The traps alive in the process and the handler they replaced. An error goes to the
// newest trap of its connection, so a trap opened for a few requests catches their errors.
class XErrorTrapRegistry {
public:
    static void add(XErrorTrap* trap)
    {
        const std::lock_guard lock(mutex_);
        // Done for the first trap only: a second call would save handle() as its own predecessor,
        // and an error of an untrapped connection would recurse without end.
        if (traps_.empty())
            previous_ = XSetErrorHandler(&XErrorTrapRegistry::handle);
        traps_.push_back(trap);
    }

    static void remove(XErrorTrap* trap)
    {
        const std::lock_guard lock(mutex_);
        std::erase(traps_, trap);
        if (traps_.empty())
            XSetErrorHandler(previous_);
    }

    static std::mutex& mutex() { return mutex_; }

private:
    static int handle(Display* display, XErrorEvent* event)
    {
        XErrorHandler other = nullptr;
        {
            const std::lock_guard lock(mutex_);
            const auto trap = std::find_if(traps_.rbegin(), traps_.rend(),
                                           [display](const XErrorTrap* t) { return t->display_ == display; });
            if (trap != traps_.rend()) {
                (*trap)->errors_.push_back({event->error_code, event->request_code, event->resourceid});
                return 0;
            }
            // Copied so that the call below runs without the lock; the mutex is not recursive, and
            // the other handler may use traps itself.
            other = previous_;
        }
        return other ? other(display, event) : 0;
    }

    static inline std::mutex mutex_;
    static inline std::vector<XErrorTrap*> traps_;
    static inline XErrorHandler previous_ = nullptr;
};

XErrorTrap::XErrorTrap(Display* display) : display_(display)
{
    XErrorTrapRegistry::add(this);
}

XErrorTrap::~XErrorTrap()
{
    XErrorTrapRegistry::remove(this);
}

std::size_t XErrorTrap::count() const
{
    const std::lock_guard lock(XErrorTrapRegistry::mutex());
    return errors_.size();
}

std::vector<XErrorTrap::Error> XErrorTrap::take()
{
    const std::lock_guard lock(XErrorTrapRegistry::mutex());
    return std::exchange(errors_, {});
}

} // namespace vistrel
