// Putting frames into a window through the hosted show's X11 surface, on an Xvfb server
// of the benchmark's own, as ratios to F (bench/common/Floor.h): a whole frame through
// shared memory and through the connection, at 1920 x 1080 and 3840 x 2160. Each put
// is waited for (the server has drawn it), as the next frame's put would. No budget of
// its own: it shows what a frame of the hosted show's pacing spends in the window.
#include "bench/common/Floor.h"
#include "platform/x11/X11Surface.h"
#include "tests/e2e/XServer.h"

#include <X11/Xlib.h>

#include <benchmark/benchmark.h>

namespace vistrel {
namespace {

test::XServer& server()
{
    static test::XServer instance(3840, 2160);
    return instance;
}

void BM_PresentWholeFrame(benchmark::State& state)
{
    const int w = int(state.range(0)), h = int(state.range(1));
    const auto transfer = X11Surface::Transfer(state.range(2));
    Display* display = XOpenDisplay(server().name().c_str());
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, unsigned(w),
                                              unsigned(h), 0, 0, 0);
    XMapWindow(display, window);
    XSync(display, False);
    BitmapXrgb frame(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame.row(y)[x] = std::uint32_t(x * 0x010203 + y * 0x030201) & 0xFFFFFF;
    {
        X11Surface surface(display, window, transfer);
        if (surface.usesSharedMemory() != (transfer == X11Surface::Transfer::Auto))
            state.SkipWithError("the server refused the shared segment");
        // The first put faults in the segment and the server's side of it: a cost of
        // the start, not of each frame.
        surface.present(frame);
        XSync(display, False);
        for (auto _ : state) {
            surface.present(frame);
            XSync(display, False);
        }
    }
    XCloseDisplay(display);
    reportRatio(state, w, h);
}

BENCHMARK(BM_PresentWholeFrame)
    ->ArgNames({"w", "h", "connection"})
    ->ArgsProduct({{1920}, {1080}, {int(X11Surface::Transfer::Auto), int(X11Surface::Transfer::Connection)}})
    ->ArgsProduct({{3840}, {2160}, {int(X11Surface::Transfer::Auto), int(X11Surface::Transfer::Connection)}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
} // namespace vistrel

BENCHMARK_MAIN();
