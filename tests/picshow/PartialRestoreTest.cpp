// The frame builder restores OldPic only where a style will not paint anyway. Whatever
// the style, nothing of what Screen held before a frame may show through that.
#include "tests/picshow/RectangleStyleHarness.h"

#include "picshow/FrameBuilder.h"
#include "picshow/StyleCatalogue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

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

} // namespace
} // namespace vistrel::testing
