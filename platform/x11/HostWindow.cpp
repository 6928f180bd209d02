/*
 * Finds the X window a hosted show draws into, trying the most explicit source first: the id in
 * the request, then the screensaver variable's text, then a search of the display. Text is parsed
 * strictly, and a rejection throws with its source and reason. The search reads a property from
 * the root's children and falls back to the root itself.
 */
#include "platform/x11/HostWindow.h"

#include "platform/x11/XErrorTrap.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cassert>
#include <stdexcept>
#include <string>

namespace vistrel {

namespace {

[[noreturn]] void reject(std::string_view text, std::string_view source, const char* reason)
{
    throw std::invalid_argument(std::string(source) + ": \"" + std::string(text) + "\" " + reason);
}

// The value of a digit in `base` (10 or 16), or -1.
int digitValue(char c, int base)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (base == 16 && c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (base == 16 && c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The property's window when `window` carries __SWM_VROOT, else 0. The child may be
// gone by now: its BadWindow is caught by the caller's trap.
WindowId vrootOf(Display* display, Window window, Atom vroot)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    WindowId found = 0;
    // Asks for one 32-bit item from offset 0. Other clients can store anything under this name, so
    // type, format and count are checked before the cast.
    if (XGetWindowProperty(display, window, vroot, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        found = *reinterpret_cast<const Window*>(data); // format 32 arrives as longs
    // Xlib may hand back a buffer even when the checks above fail, so it is freed outside that
    // branch.
    if (data)
        XFree(data);
    return found;
}

} // namespace

WindowId parseWindowId(std::string_view text, std::string_view source)
{
    if (text.empty())
        reject(text, source, "is empty; a window id is hexadecimal with 0x, or decimal");
    int base = 10;
    std::string_view digits = text;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        base = 16;
        digits.remove_prefix(2);
        if (digits.empty())
            reject(text, source, "has no digits after 0x");
    }
    for (const char c : digits)
        if (digitValue(c, base) < 0)
            reject(text, source, "is not a window id: hexadecimal with 0x, or decimal");
    WindowId value = 0;
    for (const char c : digits) {
        const auto digit = WindowId(digitValue(c, base));
        // Tested before multiplying, so value cannot pass the limit or overflow. For 0x20000000
        // the last digit meets value 0x2000000, which exceeds 0x1fffffff / 16 = 0x1ffffff, and the
        // text is rejected.
        if (value > (kMaxWindowId - digit) / WindowId(base))
            reject(text, source, "is too large for a window id (at most 0x1fffffff)");
        value = value * WindowId(base) + digit;
    }
    if (value == 0)
        reject(text, source, "is zero, which names no window");
    return value;
}

WindowId virtualRootWindow(Display* display)
{
    const Window root = DefaultRootWindow(display);
    // True looks the atom up without creating it, so None spares the walk over the children.
    const Atom vroot = XInternAtom(display, "__SWM_VROOT", True);
    if (vroot == None)
        return root; // no client ever named the property
    XSync(display, False); // the errors of earlier requests are not the search's
    const XErrorTrap trap(display);
    Window rootReturn = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    WindowId found = 0;
    if (XQueryTree(display, root, &rootReturn, &parent, &children, &count)) {
        // XQueryTree lists children from bottom to top, so the lowest one carrying the property
        // wins.
        for (unsigned i = 0; i < count && !found; ++i)
            found = vrootOf(display, children[i], vroot);
        if (children)
            XFree(children);
    }
    return found ? found : root;
}

WindowId chooseHostWindow(const HostRequest& request, const char* screensaverWindow, Display* display)
{
    assert(request.isHosted());
    if (request.windowId)
        return *request.windowId;
    if (screensaverWindow && *screensaverWindow)
        return parseWindowId(screensaverWindow, "XSCREENSAVER_WINDOW");
    return virtualRootWindow(display);
}

} // namespace vistrel
