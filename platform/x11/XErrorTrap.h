#pragma once

#include <cstddef>
#include <vector>

struct _XDisplay;

namespace vistrel {

// Records the X errors of one connection instead of letting Xlib's default handler end
// the process: a foreign window may vanish between any two requests, and that is an
// event of the show, not a fault. Errors of other connections go to the handler that
// was in place before. Xlib has one error handler per process, so the traps share it;
// the last trap to go restores the previous one.
class XErrorTrap {
public:
    struct Error {
        unsigned char code = 0;     // BadWindow, BadAccess...
        unsigned char request = 0;  // the major opcode of the failed request
        unsigned long resource = 0; // the id the request named
    };

    explicit XErrorTrap(_XDisplay* display);
    ~XErrorTrap();
    XErrorTrap(const XErrorTrap&) = delete;
    XErrorTrap& operator=(const XErrorTrap&) = delete;

    // The errors recorded so far, oldest first; take() also forgets them.
    std::size_t count() const;
    std::vector<Error> take();

private:
    friend class XErrorTrapRegistry;

    _XDisplay* display_;
    std::vector<Error> errors_;
};

} // namespace vistrel
