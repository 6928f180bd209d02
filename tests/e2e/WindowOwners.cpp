/*
 * Finds the windows a process shows by matching X resource ids, since a window's id carries the
 * range the server gave to the connection that created it. ViewableWindowsOf opens a connection of
 * its own and checks for the X-Resource extension. It then has clientsOf turn the pid into id
 * ranges, and collect walks the window tree from the root and keeps the viewable windows within
 * them.
 */
#include "tests/e2e/WindowOwners.h"

#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>

#include <memory>
#include <stdexcept>

namespace vistrel::test {

namespace {

// An id belongs to the connection when its bits outside the mask equal the base: with base
// 0x400000 and mask 0x1fffff, window 0x400007 gives 0x400000 and matches.
struct Client {
    XID base;
    XID mask;
};

// The id ranges of the connections the server traces to `pid`.
std::vector<Client> clientsOf(Display* display, int pid)
{
    // A client of None asks about all connections at once; the pid filter comes afterwards, in the
    // loop.
    XResClientIdSpec all{None, XRES_CLIENT_ID_PID_MASK};
    long count = 0;
    XResClientIdValue* ids = nullptr;
    std::vector<XID> owned;
    if (XResQueryClientIds(display, 1, &all, &count, &ids) == Success) {
        for (long i = 0; i < count; ++i)
            if (XResGetClientPid(&ids[i]) == pid)
                owned.push_back(ids[i].spec.client);
        XResClientIdsDestroy(count, ids);
    }
    int clientCount = 0;
    XResClient* clients = nullptr;
    std::vector<Client> found;
    // The pid query yields ids but no masks, so a second query supplies the ranges to match them
    // with.
    if (XResQueryClients(display, &clientCount, &clients)) {
        for (int i = 0; i < clientCount; ++i)
            for (XID id : owned)
                if ((id & ~clients[i].resource_mask) == clients[i].resource_base)
                    found.push_back({clients[i].resource_base, clients[i].resource_mask});
        XFree(clients);
    }
    return found;
}

// Goes into children whether or not they match, because a process's window may sit inside another
// client's, such as a window manager's frame. A window that vanishes during the walk fails its
// query and is left out; that needs an error handler that returns, as XServer::start installs,
// since Xlib's default one exits.
void collect(Display* display, Window window, const std::vector<Client>& clients, std::vector<WindowId>& out)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return;
    for (unsigned i = 0; i < count; ++i) {
        XWindowAttributes attributes;
        for (const Client& client : clients)
            if ((children[i] & ~client.mask) == client.base && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state == IsViewable)
                out.push_back(children[i]);
        collect(display, children[i], clients, out);
    }
    if (children)
        XFree(children);
}

} // namespace

std::vector<WindowId> ViewableWindowsOf(const std::string& display, int pid)
{
    const std::unique_ptr<Display, int (*)(Display*)> connection(XOpenDisplay(display.c_str()), XCloseDisplay);
    if (!connection)
        throw std::runtime_error("cannot connect to " + display);
    int event = 0, error = 0;
    if (!XResQueryExtension(connection.get(), &event, &error))
        throw std::runtime_error(display + " has no X-Resource extension");
    std::vector<WindowId> windows;
    collect(connection.get(), DefaultRootWindow(connection.get()), clientsOf(connection.get(), pid), windows);
    return windows;
}

} // namespace vistrel::test
