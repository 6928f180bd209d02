/*
 * Runs an X server as a child process for a test and drives it over one Xlib connection. One
 * constructor starts Xvfb with a single screen; the other starts Xorg on its dummy driver and
 * arranges several monitors with xrandr. Both go through start, which returns once the server has
 * named its display and the connection is open, so the window and pixel methods can rely on
 * display_. The destructor leaves the cleanup to stop.
 */
#include "tests/e2e/XServer.h"

#include "tests/e2e/ChildProcess.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>

namespace vistrel::test {

namespace {

namespace fs = std::filesystem;

// X errors (a window that is gone) are answered by the test's own checks.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

// The dummy driver offers modes up to 1024 × 768 unless its monitor takes any rate.
std::string xorgConfig(int width, int height)
{
    std::ostringstream text;
    // Virtual is the size of the whole desktop, so it must hold the full layout that placeMonitors
    // applies later.
    text << "Section \"ServerFlags\"\n"
            "  Option \"AutoAddDevices\" \"false\"\n"
            "EndSection\n"
            "Section \"Device\"\n"
            "  Identifier \"card\"\n"
            "  Driver \"dummy\"\n"
            "  VideoRam 256000\n"
            "EndSection\n"
            "Section \"Monitor\"\n"
            "  Identifier \"monitor\"\n"
            "  HorizSync 5.0-1000.0\n"
            "  VertRefresh 5.0-200.0\n"
            "EndSection\n"
            "Section \"Screen\"\n"
            "  Identifier \"screen\"\n"
            "  Device \"card\"\n"
            "  Monitor \"monitor\"\n"
            "  DefaultDepth 24\n"
            "  SubSection \"Display\"\n"
            "    Depth 24\n"
            "    Virtual "
         << width << " " << height
         << "\n"
            "  EndSubSection\n"
            "EndSection\n";
    return text.str();
}

// Equal sizes give equal names, which is how placeMonitors notices that a mode already exists.
std::string modeName(const Monitor& m)
{
    return "vistrel" + std::to_string(m.width) + "x" + std::to_string(m.height);
}

// A 60 Hz mode line for xrandr --newmode: the clock in MHz, then the horizontal and
// vertical timings. The dummy driver shows nothing, so any plausible blanking does.
std::vector<std::string> modeLine(const Monitor& m)
{
    const int hTotal = m.width + 160, vTotal = m.height + 30;
    char clock[32];
    // For 1280 × 720 the totals are 1440 and 750, and 1440 × 750 × 60 / 1e6 gives "64.80". The
    // cast to double keeps the product from overflowing an int.
    std::snprintf(clock, sizeof clock, "%.2f", hTotal * double(vTotal) * 60 / 1e6);
    std::vector<std::string> line{clock};
    // Each direction lists its visible size, sync start, sync end and total: 1280 1328 1360 1440,
    // then 720 723 730 750.
    for (int v : {m.width, m.width + 48, m.width + 80, hTotal, m.height, m.height + 3, m.height + 10, vTotal})
        line.push_back(std::to_string(v));
    return line;
}

// Needs at least two arguments, as the message quotes argv[1].
void runOrThrow(const std::vector<std::string>& argv, const std::string& display)
{
    if (runTool(argv, display) != 0)
        throw std::runtime_error(argv[0] + " " + argv[1] + " failed on " + display);
}

// The lines of an Xorg log that tell of errors, for a server that failed.
std::string errorsOfLog(const std::string& file)
{
    std::ifstream in(file);
    std::string errors;
    for (std::string line; std::getline(in, line);)
        if (line.find("(EE)") != std::string::npos)
            errors += line + "\n";
    return errors;
}

} // namespace

XServer::XServer(int width, int height) : width_(width), height_(height), monitors_{{width, height}}
{
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    // Here -wr makes the root white, which the Xorg constructor leaves to whitenRoot. With
    // -noreset the server keeps its state when its last client disconnects.
    start({"Xvfb", "-screen", "0", screen, "-wr", "-nolisten", "tcp", "-noreset"}, "Xvfb");
}

XServer::XServer(const std::vector<Monitor>& sizes)
{
    for (const Monitor& size : sizes) {
        // Monitors stand in a row with their tops at 0; a left or top given by the caller is
        // ignored. From a width_ of 0, sizes 1280 × 720 and 1024 × 768 land at x = 0 and 1280, on
        // a desktop of 2304 × 768.
        monitors_.push_back({size.width, size.height, width_, 0});
        width_ += size.width;
        height_ = std::max(height_, size.height);
    }
    char pattern[] = "/tmp/vistrel-xorg-XXXXXX";
    if (!mkdtemp(pattern))
        throw std::runtime_error("no folder for Xorg");
    folder_ = pattern;
    std::ofstream(folder_ + "/xorg.conf") << xorgConfig(width_, height_);
    try {
        // No virtual terminal of its own: tests run side by side and need no console.
        start({"Xorg", "-config", folder_ + "/xorg.conf", "-logfile", folder_ + "/xorg.log", "-nolisten", "tcp",
               "-noreset", "-keeptty", "-novtswitch", "-sharevts"},
              "Xorg", true);
        placeMonitors();
    } catch (const std::exception& error) {
        // The log has to be read before stop removes its folder. The stop call is needed because a
        // constructor that throws gets no destructor call.
        const std::string log = errorsOfLog(folder_ + "/xorg.log");
        stop();
        throw std::runtime_error(error.what() + ("\n" + log));
    }
    whitenRoot();
}

XServer::~XServer()
{
    stop();
}

void XServer::start(std::vector<std::string> argv, const std::string& what, bool quiet)
{
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    // The server picks a free display itself and reports it through the pipe, whose write end it
    // inherits across exec.
    argv.push_back("-displayfd");
    argv.push_back(std::to_string(pipeFds[1]));
    pid_ = fork();
    if (pid_ == 0) {
        close(pipeFds[0]);
        if (quiet)
            dup2(open("/dev/null", O_WRONLY), 2);
        std::vector<char*> args;
        for (std::string& a : argv)
            args.push_back(a.data());
        args.push_back(nullptr);
        execvp(args[0], args.data());
        // Leaves without running the test process's exit handlers in the child. Its end of the
        // pipe closes too, so the parent reads no number and throws.
        _exit(127);
    }
    // While the parent held this end open, its read would never see the end of the pipe if the
    // server died.
    close(pipeFds[1]);
    // The server writes its display number to the descriptor once it accepts clients.
    std::string number;
    char c;
    while (read(pipeFds[0], &c, 1) == 1 && c != '\n')
        number += c;
    close(pipeFds[0]);
    if (number.empty())
        throw std::runtime_error(what + " did not start");
    name_ = ":" + number;
    // The handler applies to the whole process, not just this connection. Xlib's default would end
    // the test on the first X error.
    XSetErrorHandler(ignoreError);
    display_ = XOpenDisplay(name_.c_str());
    if (!display_)
        throw std::runtime_error("cannot connect to " + name_);
}

void XServer::placeMonitors()
{
    // The dummy driver's outputs are DUMMY0, DUMMY1, ...; each gets a mode of its size.
    std::set<std::string> made;
    std::vector<std::string> layout{"xrandr"};
    for (std::size_t i = 0; i < monitors_.size(); ++i) {
        const Monitor& m = monitors_[i];
        const std::string output = "DUMMY" + std::to_string(i);
        // Two monitors of 1280 × 720 share one mode: creating a name twice would fail, while
        // adding the mode is still needed for each output.
        if (made.insert(modeName(m)).second) {
            std::vector<std::string> newMode{"xrandr", "--newmode", modeName(m)};
            for (const std::string& v : modeLine(m))
                newMode.push_back(v);
            runOrThrow(newMode, name_);
        }
        runOrThrow({"xrandr", "--addmode", output, modeName(m)}, name_);
        layout.insert(layout.end(), {"--output", output, "--mode", modeName(m), "--pos",
                                     std::to_string(m.left) + "x" + std::to_string(m.top)});
        if (i == 0)
            layout.push_back("--primary");
    }
    // One call sets the complete layout, with the first monitor as primary.
    runOrThrow(layout, name_);
}

void XServer::whitenRoot()
{
    const Window root = DefaultRootWindow(display_);
    XSetWindowBackground(display_, root, WhitePixel(display_, DefaultScreen(display_)));
    // A new background shows only once the window is repainted.
    XClearWindow(display_, root);
    XSync(display_, False);
}

// May be called again: the connection and pid are reset, and removing a folder that is gone does
// nothing.
void XServer::stop()
{
    // Closed while the server still runs, because Xlib ends the process when a connection breaks
    // under it.
    if (display_)
        XCloseDisplay(display_);
    display_ = nullptr;
    // A failed fork leaves -1, which kill would take as nearly every process.
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // Waits for the server to end, so that it no longer writes to the folder removed below.
        waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
    if (!folder_.empty())
        fs::remove_all(folder_);
}

// Returns 0xRRGGBB values row by row, so the pixel at (col, row) of the area is at row * width +
// col. Window 0 means the root, and x and y count from the window's corner. The result is empty
// when the server refuses, for instance for an area reaching outside the screen.
std::vector<std::uint32_t> XServer::grab(WindowId window, int x, int y, int width, int height) const
{
    if (!window)
        window = DefaultRootWindow(display_);
    XImage* image = XGetImage(display_, window, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return {};
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(width) * height);
    // XGetPixel copes with the image's byte order and row padding; the mask drops the bits above
    // the 24 of colour.
    for (int row = 0; row < height; ++row)
        for (int col = 0; col < width; ++col)
            pixels.push_back(std::uint32_t(XGetPixel(image, col, row)) & 0xFFFFFF);
    XDestroyImage(image);
    return pixels;
}

WindowId XServer::createWindow(int x, int y, int width, int height, std::uint32_t rgb)
{
    // The server's 24-bit TrueColor visual takes 0xRRGGBB as its pixel value.
    const Window window = XCreateSimpleWindow(display_, DefaultRootWindow(display_), x, y, unsigned(width),
                                              unsigned(height), 0, 0, rgb);
    XMapWindow(display_, window);
    // Waits until the server has handled the requests, so other connections can find the window
    // from here on.
    XSync(display_, False);
    return window;
}

void XServer::destroyWindow(WindowId window)
{
    XDestroyWindow(display_, window);
    XSync(display_, False);
}

} // namespace vistrel::test
