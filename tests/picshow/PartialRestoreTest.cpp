// The frame builder restores OldPic only where a style will not paint anyway, and, told
// where the last frame drew over it, only there. Whatever the style, nothing of what
// Screen held before a frame may show through that.
#include "tests/picshow/RectangleStyleHarness.h"

#include "picshow/FrameBuilder.h"
#include "picshow/StyleCatalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <vector>

namespace vistrel::testing {
namespace {

// A frame composed over a Screen still holding something else (bytes of 0xFF, which
// decode as no pixel of either picture). With `wholeOldPicture` a before-frame handler
// is set, which has OldPic restored whole; the handler checks that it was. The random
// styles draw the same numbers either way.
Bitmap24 composeOverStaleScreen(int style, int w, int h, int progress, bool wholeOldPicture)
{
    const Bitmap24 oldPic = codedPicture(w, h, false);
    const Bitmap24 newPic = codedPicture(w, h, true);
    Bitmap24 screen(w, h);
    std::memset(screen.bits(), 0xFF, screen.stride() * std::size_t(h));
    std::function<void(const Bitmap24&, Bitmap24&)> seesOldPicture;
    if (wholeOldPicture)
        seesOldPicture = [&](const Bitmap24&, Bitmap24& shown) {
            EXPECT_TRUE(sameFrame(shown, oldPic)) << "style " << style << ", P " << progress;
        };
    Random random(7);
    const FrameInputs in{.Screen = screen,
                         .OldPic = oldPic,
                         .NewPic = newPic,
                         .random = random,
                         .style = style,
                         .step = 4,
                         .invalidateArea = {},
                         .onBeforeNewFrame = seesOldPicture,
                         .onCustomDraw = {},
                         .onAfterNewFrame = {}};
    ComposeFrame(in, progress);
    return screen;
}

TEST(PartialRestore, FrameIsTheSameAsWithOldPictureRestoredWhole)
{
    const std::pair<int, int> sizes[] = {{1, 1}, {1, 6}, {7, 5}, {5, 7}, {21, 20}, {40, 3}, {64, 48}};
    for (const auto& [w, h] : sizes)
        for (int style = 1; style <= kLastStyle; ++style)
            for (int p = 0; p <= 100; ++p)
                ASSERT_TRUE(sameFrame(composeOverStaleScreen(style, w, h, p, false),
                                      composeOverStaleScreen(style, w, h, p, true)))
                    << "style " << style << " at " << w << "x" << h << ", P " << p;
}

// One frame of `style` on `screen`, told where `screen` differs from OldPic when that is
// known (null: restored whole); returns where the frame drew over OldPic.
Region composeOn(Bitmap24& screen, const Bitmap24& oldPic, const Bitmap24& newPic, Random& random, int style,
                 int progress, const Region* differsFromOldPic)
{
    Region drawnOver;
    const FrameInputs in{.Screen = screen,
                         .OldPic = oldPic,
                         .NewPic = newPic,
                         .random = random,
                         .style = style,
                         .invalidateArea = {},
                         .onBeforeNewFrame = {},
                         .onCustomDraw = {},
                         .onAfterNewFrame = {},
                         .differsFromOldPic = differsFromOldPic,
                         .drawnOver = &drawnOver};
    EXPECT_TRUE(ComposeFrame(in, progress)) << "style " << style << ", P " << progress;
    return drawnOver;
}

// Each frame of a run composed on the Screen the last one left, told what that one drew
// over OldPic, against the same frame composed over a stale Screen and restored whole:
// runs forwards a step at a time, and back and forth.
TEST(PartialRestore, FrameAfterTheLastIsTheSameAsWithOldPictureRestoredWhole)
{
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 5}, {5, 7}, {21, 20}, {64, 48}};
    std::vector<int> forwards;
    for (int p = 0; p <= 100; p += 4)
        forwards.push_back(p);
    const std::vector<int> backAndForth{50, 20, 80, 79, 3, 0, 64, 100, 40, 41};
    for (const auto& [w, h] : sizes)
        for (int style = 1; style <= kLastStyle; ++style)
            for (const std::vector<int>& run : {forwards, backAndForth}) {
                const Bitmap24 oldPic = codedPicture(w, h, false);
                const Bitmap24 newPic = codedPicture(w, h, true);
                Bitmap24 screen(w, h), fresh(w, h);
                Random random(7), freshRandom(7);
                std::optional<Region> differs;
                for (int p : run) {
                    differs = composeOn(screen, oldPic, newPic, random, style, p, differs ? &*differs : nullptr);
                    std::memset(fresh.bits(), 0xFF, fresh.stride() * std::size_t(h));
                    composeOn(fresh, oldPic, newPic, freshRandom, style, p, nullptr);
                    ASSERT_TRUE(sameFrame(screen, fresh)) << "style " << style << " at " << w << "x" << h << ", P "
                                                          << p << (run == forwards ? " forwards" : " back and forth");
                }
            }
}

} // namespace
} // namespace vistrel::testing
