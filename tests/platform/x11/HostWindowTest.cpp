// Which window a hosted show draws into: the id as hosts write it, the order of the
// window id, $XSCREENSAVER_WINDOW and the root, and the virtual root on a real server.
#include "platform/x11/HostWindow.h"
#include "tests/e2e/XServer.h"

// Before Xlib, whose macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>


#include <stdexcept>
#include <string>

namespace vistrel {
namespace {

// The error of parseWindowId, or "" when it accepted the text.
std::string parseError(const std::string& text, WindowId* value)
{
    try {
        *value = parseWindowId(text, "--window-id");
        return "";
    } catch (const std::invalid_argument& error) {
        return error.what();
    }
}

TEST(HostWindowTest, ParsesWindowIdsAsHostsWriteThem)
{
    struct Row {
        const char* text;
        WindowId expected; // 0: rejected with `reason`
        const char* reason;
    };
    const Row rows[] = {
        {"0x1a00007", 0x1a00007, ""},
        {"0X1A00007", 0x1a00007, ""},
        {"27262983", 27262983, ""},
        {"0x1fffffff", 0x1fffffff, ""},
        {"536870911", 0x1fffffff, ""},
        {"0x00000001", 1, ""},
        {"007", 7, ""},
        {"", 0, "is empty"},
        {"0x", 0, "no digits after 0x"},
        {"12ab", 0, "is not a window id"},
        {"0x5g", 0, "is not a window id"},
        {"-5", 0, "is not a window id"},
        {"+5", 0, "is not a window id"},
        {" 5", 0, "is not a window id"},
        {"5 ", 0, "is not a window id"},
        {"0x-1", 0, "is not a window id"},
        {"1e3", 0, "is not a window id"},
        {"window", 0, "is not a window id"},
        {"0", 0, "is zero"},
        {"0x0", 0, "is zero"},
        {"0x20000000", 0, "too large"},
        {"536870912", 0, "too large"},
        {"18446744073709551617", 0, "too large"}, // 2^64 + 1 wraps to 1 unchecked
        {"0x10000000000000001", 0, "too large"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("\"") + row.text + "\"");
        WindowId value = 0;
        const std::string error = parseError(row.text, &value);
        if (row.expected) {
            EXPECT_EQ(error, "");
            EXPECT_EQ(value, row.expected);
        } else {
            EXPECT_EQ(error.rfind(std::string("--window-id: \"") + row.text + "\"", 0), 0u) << error;
            EXPECT_NE(error.find(row.reason), std::string::npos) << error;
        }
    }
}

// The rows that never reach the server: a null display proves it.
TEST(HostWindowTest, WindowIdComesBeforeTheVariable)
{
    struct Row {
        HostRequest request;
        const char* variable;
        WindowId expected;
    };
    const Row rows[] = {
        {{0x400001, false}, nullptr, 0x400001},
        {{0x400001, false}, "0x500002", 0x400001},
        {{0x400001, true}, "0x500002", 0x400001},
        {{std::nullopt, true}, "0x500002", 0x500002},
        {{std::nullopt, true}, "5242882", 5242882}, // xsecurelock writes decimal
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.variable ? row.variable : "(unset)");
        EXPECT_EQ(chooseHostWindow(row.request, row.variable, nullptr), row.expected);
    }
}

TEST(HostWindowTest, BadVariableIsNamedInTheError)
{
    try {
        chooseHostWindow({std::nullopt, true}, "0xzz", nullptr);
        FAIL() << "accepted";
    } catch (const std::invalid_argument& error) {
        EXPECT_STREQ(error.what(), "XSCREENSAVER_WINDOW: \"0xzz\" is not a window id: hexadecimal with 0x, or decimal");
    }
}

class VirtualRootTest : public testing::Test {
protected:
    VirtualRootTest() : display_(XOpenDisplay(server_.name().c_str()))
    {
        root_ = DefaultRootWindow(display_);
    }
    ~VirtualRootTest() override { XCloseDisplay(display_); }

    Window createChild()
    {
        const Window window = XCreateSimpleWindow(display_, root_, 0, 0, 100, 100, 0, 0, 0);
        XSync(display_, False);
        return window;
    }

    void setWindowProperty(Window window, const char* name, Atom type, unsigned long value)
    {
        XChangeProperty(display_, window, XInternAtom(display_, name, False), type, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&value), 1);
        XSync(display_, False);
    }

    WindowId chooseRoot(const char* variable) { return chooseHostWindow({std::nullopt, true}, variable, display_); }

    test::XServer server_{320, 240};
    Display* display_;
    Window root_ = 0;
};

TEST_F(VirtualRootTest, RootWithoutVariableIsTheRootWindow)
{
    EXPECT_EQ(chooseRoot(nullptr), root_);
    EXPECT_EQ(chooseRoot(""), root_); // an empty variable is no window
}

TEST_F(VirtualRootTest, VirtualRootOfAChildOfTheRootWins)
{
    createChild(); // an ordinary window before the one that carries the property
    const Window other = createChild();
    setWindowProperty(other, "__SWM_VROOT", XA_CARDINAL, 77); // not a window: ignored
    EXPECT_EQ(chooseRoot(nullptr), root_);

    const Window frame = createChild();
    const Window vroot = XCreateSimpleWindow(display_, frame, 0, 0, 50, 50, 0, 0, 0);
    setWindowProperty(frame, "__SWM_VROOT", XA_WINDOW, vroot);
    EXPECT_EQ(chooseRoot(nullptr), vroot);
    EXPECT_EQ(chooseRoot("0x500002"), 0x500002u); // the host's window still comes first
}

} // namespace
} // namespace vistrel
