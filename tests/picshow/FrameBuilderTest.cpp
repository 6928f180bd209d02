#include "picshow/FrameBuilder.h"
#include "picshow/PicShow.h"
#include "picshow/StillFrame.h"

#include "tests/picshow/EngineTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace vistrel {
namespace {

using test::sameBitmap;

TEST(FrameNotation, ExtentsFollowTheLongerSide)
{
    struct Case {
        int w, h, p, step;
        int x, y, l, k;
    };
    const Case cases[] = {
        {400, 300, 50, 4, 200, 150, 400, 18},
        {300, 400, 50, 4, 150, 200, 400, 18},
        {256, 256, 33, 4, 84, 84, 256, 11},
        {400, 300, 0, 4, 0, 0, 400, 18},
        {300, 400, 100, 100, 300, 400, 400, 444},
        {7, 3, 50, 4, 4, 2, 7, 0}, // halves round away from zero: 3.5 -> 4, 1.71 -> 2
    };
    for (const Case& c : cases) {
        const FrameNotation f = frameNotation(c.w, c.h, c.p, c.step);
        EXPECT_EQ((std::array{f.W, f.H, f.P, f.X, f.Y, f.L, f.K}),
                  (std::array{c.w, c.h, c.p, c.x, c.y, c.l, c.k}))
            << c.w << "x" << c.h << " P " << c.p;
    }
}

class UpdateFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.show = &show;
        show.SetAutoSize(false);
        show.SetBounds(0, 0, 200, 100);
        show.OnAfterNewFrame = [this](TCustomPicShow& sender, const Bitmap24&, Bitmap24&) {
            EXPECT_EQ(&sender, &show);
            ++afterFrames;
        };
    }

    // The frame of `style` at `progress` from oldPic to newPic, held; what is recorded
    // is that frame's alone.
    void compose(int style, int progress)
    {
        show.SetStyle(TShowStyle(style));
        ShowAsOldImage(show, oldPicture);
        host.invalidated.clear();
        afterFrames = 0;
        HoldTransitionAt(show, newPicture, progress);
    }

    test::EngineTestHost host;
    TCustomPicShow show{host};
    const Picture oldPicture = test::codedPicture(64, 48, 1);
    const Picture newPicture = test::codedPicture(64, 48, 2);
    const Bitmap24& oldPic = oldPicture.bitmap();
    const Bitmap24& newPic = newPicture.bitmap();
    int afterFrames = 0;
};

bool isRegionStyle(int style) { return (style >= 58 && style <= 117) || style >= 123; }

TEST_F(UpdateFrameTest, EveryStyleEndsOnTheWholeNewPicture)
{
    for (int style = 0; style <= 127; ++style) {
        compose(style, 100);
        ASSERT_TRUE(sameBitmap(show.Screen(), newPic)) << "style " << style;
        EXPECT_EQ(afterFrames, 1) << "style " << style;
    }
}

TEST_F(UpdateFrameTest, RegionStylesShowOnlyTheOldPictureAtZero)
{
    for (int style = 58; style <= 127; ++style) {
        if (!isRegionStyle(style))
            continue;
        compose(style, 0);
        ASSERT_TRUE(sameBitmap(show.Screen(), oldPic)) << "style " << style;
    }
}

// Between the ends every pixel comes from one of the two pictures (the cross-fade and
// the other direct-drawing styles mix them and are left out).
TEST_F(UpdateFrameTest, MidFramesTakeEveryPixelFromOneOfThePictures)
{
    for (int style = 1; style <= 127; ++style) {
        if (style >= 118 && style <= 122)
            continue;
        for (int progress : {1, 37, 99}) {
            compose(style, progress);
            const Bitmap24& screen = show.Screen();
            for (int y = 0; y < screen.height(); ++y)
                for (int x = 0; x < screen.width(); ++x) {
                    const std::uint8_t tag = screen.pixel(x, y).b;
                    ASSERT_TRUE(tag == 1 || tag == 2) << "style " << style << " P " << progress << " at " << x << "," << y;
                    if (isRegionStyle(style)) {
                        ASSERT_EQ(screen.pixel(x, y).r, x) << "style " << style << " moved a pixel";
                    }
                }
        }
    }
}

// A region frame invalidates only where its region lies, and the last frame's area where
// it no longer does: painting just that keeps the client showing Screen, frame by frame,
// while a growing region's early frames repaint less than the whole picture.
TEST_F(UpdateFrameTest, RegionFramesRepaintOnlyTheirRegionYetTheClientShowsEachWhole)
{
    for (int style = 58; style <= 127; ++style) {
        if (!isRegionStyle(style))
            continue;
        compose(style, 1);
        int narrowFrames = 0;
        for (int progress = 1; progress <= 100; progress += progress < 99 ? 7 : 1) {
            if (progress > 1) {
                host.invalidated.clear();
                show.SetProgress(std::min(progress, 100));
            }
            const Rect whole = show.PicRect();
            narrowFrames += std::none_of(host.invalidated.begin(), host.invalidated.end(),
                                         [&](const Rect& r) { return IntersectRect(r, whole) == whole; });
            const Bitmap24& screen = show.Screen();
            for (int y = 0; y < screen.height(); ++y)
                for (int x = 0; x < screen.width(); ++x)
                    ASSERT_EQ(test::xrgbPixel(show.PaintBuffer(), whole.left + x, whole.top + y), screen.pixel(x, y))
                        << "style " << style << " P " << progress << " at " << x << "," << y;
        }
        if (style == 58 || style == 65) { // regions that start small
            EXPECT_GT(narrowFrames, 0) << "style " << style;
        }
    }
}

TEST_F(UpdateFrameTest, BeforeFrameDrawingStaysUnderAZeroFrame)
{
    show.OnBeforeNewFrame = [](TCustomPicShow&, const Bitmap24&, Bitmap24& screen) {
        screen.setPixel(3, 4, {9, 9, 9});
    };
    compose(60, 0);
    Bitmap24 expected = oldPic.clone();
    expected.setPixel(3, 4, {9, 9, 9});
    EXPECT_TRUE(sameBitmap(show.Screen(), expected));
}

// The cross-fade blends over what a before-frame handler drew, not over OldPic.
TEST_F(UpdateFrameTest, CrossFadeBlendsOverWhatTheBeforeFrameHandlerDrew)
{
    show.OnBeforeNewFrame = [](TCustomPicShow&, const Bitmap24&, Bitmap24& screen) {
        screen.setPixel(3, 4, {200, 200, 200});
    };
    compose(118, 37);
    const auto blended = [](std::uint8_t from, std::uint8_t to) { return std::uint8_t(from * 63 / 100 + to * 37 / 100); };
    for (const auto& [x, y] : {std::pair{3, 4}, std::pair{10, 20}}) {
        const Rgb from = x == 3 ? Rgb{200, 200, 200} : oldPic.pixel(x, y), to = newPic.pixel(x, y);
        EXPECT_EQ(show.Screen().pixel(x, y), (Rgb{blended(from.r, to.r), blended(from.g, to.g), blended(from.b, to.b)}))
            << x << "," << y;
    }
}

// Style and Step set by a before-frame handler apply to that very frame: it is the frame
// composed with them from the start, invalidation included.
TEST_F(UpdateFrameTest, StyleAndStepSetBeforeTheFrameApplyToIt)
{
    struct Case {
        int style, step, setStyle, setStep;
    };
    const Case cases[] = {{5, 4, 6, 4},   {60, 4, 60, 30}, {60, 4, 6, 4},
                          {5, 4, 61, 30}, {118, 4, 5, 4},  {6, 4, 118, 4}};
    for (const Case& c : cases) {
        show.OnBeforeNewFrame = nullptr;
        show.SetStep(std::uint16_t(c.setStep));
        compose(c.setStyle, 37);
        const Bitmap24 expected = show.Screen().clone();
        const std::vector<Rect> expectedInvalid = host.invalidated;

        show.SetStep(std::uint16_t(c.step));
        show.OnBeforeNewFrame = [&](TCustomPicShow& sender, const Bitmap24&, Bitmap24& screen) {
            EXPECT_TRUE(sameBitmap(screen, oldPic));
            sender.SetStyle(TShowStyle(c.setStyle));
            sender.SetStep(std::uint16_t(c.setStep));
        };
        compose(c.style, 37);
        const std::string name = "style " + std::to_string(c.style) + " to " + std::to_string(c.setStyle) +
                                 ", step " + std::to_string(c.step) + " to " + std::to_string(c.setStep);
        EXPECT_TRUE(sameBitmap(show.Screen(), expected)) << name;
        EXPECT_EQ(host.invalidated, expectedInvalid) << name;
    }
}

TEST_F(UpdateFrameTest, CustomDrawComposesTheFrameAndTheWholeAreaIsInvalidated)
{
    std::vector<int> seen;
    show.OnCustomDraw = [&](TCustomPicShow& sender, const Bitmap24& picture, Bitmap24& screen) {
        EXPECT_TRUE(sameBitmap(screen, oldPic)); // Screen holds OldPic when the handler runs
        EXPECT_TRUE(sameBitmap(picture, newPic));
        seen.push_back(sender.Progress());
        for (int x = 0; x < 10; ++x)
            screen.setPixel(x, 0, {0, 0, 7});
    };
    compose(0, 40);
    Bitmap24 expected = oldPic.clone();
    for (int x = 0; x < 10; ++x)
        expected.setPixel(x, 0, {0, 0, 7});
    EXPECT_TRUE(sameBitmap(show.Screen(), expected));
    EXPECT_EQ(host.invalidated, (std::vector<Rect>{{0, 0, 64, 48}}));
    EXPECT_EQ(seen, (std::vector<int>{40}));

    compose(0, 100); // the last frame is the whole new picture whatever the handler drew
    EXPECT_TRUE(sameBitmap(show.Screen(), newPic));
}

TEST_F(UpdateFrameTest, InstantStyleJumpsToTheEndOfItsDirection)
{
    struct Case {
        bool reverse;
        int endProgress;
    };
    const Case cases[] = {{false, 100}, {true, 0}};
    for (const Case& c : cases) {
        show.SetReverse(c.reverse);
        show.SetManual(true);
        Picture picture;
        picture.setBitmap(newPic.clone());
        show.SetPicture(&picture);
        show.SetStyle(0);
        show.Execute(); // the start frame, unless Progress already holds the start value
        show.SetProgress(50);
        EXPECT_EQ(show.Progress(), c.endProgress) << "reverse " << c.reverse;
        show.Stop();
        show.SetManual(false);
    }
}

TEST_F(UpdateFrameTest, StyleAboveTheCatalogueComposesNothing)
{
    compose(200, 50);
    EXPECT_TRUE(sameBitmap(show.Screen(), oldPic));
    EXPECT_TRUE(host.invalidated.empty());
    EXPECT_EQ(afterFrames, 0);
    EXPECT_EQ(host.updates, 0);
}

// A component of its own on a 200 x 100 client, showing `style`.
struct StyleShow {
    explicit StyleShow(int style)
    {
        host.show = &show;
        show.SetAutoSize(false);
        show.SetBounds(0, 0, 200, 100);
        show.SetStyle(TShowStyle(style));
    }
    test::EngineTestHost host;
    TCustomPicShow show{host};
};

// The component tells each frame what the last one drew over OldPic, so that OldPic is
// restored only there: every frame of a run, and of a run started while the last one
// was midway, is the frame composed alone. Styles that draw no random numbers: with
// pieces, mirrored, in one pass, a region, the whole frame.
TEST(UpdateFrameRun, EachFrameOfARunIsTheFrameComposedAlone)
{
    const Picture oldPicture = test::codedPicture(64, 48, 1);
    const Picture newPicture = test::codedPicture(64, 48, 2);
    auto heldFrame = [&](int style, int progress) {
        StyleShow alone(style);
        ShowAsOldImage(alone.show, oldPicture);
        HoldTransitionAt(alone.show, newPicture, progress);
        return alone.show.Screen().clone();
    };
    for (int style : {5, 10, 13, 14, 16, 53, 56, 60, 84, 118}) {
        StyleShow run(style);
        const std::vector<int> forwards{4, 8, 12, 40, 60}, backAndForth{8, 72, 30, 96};
        for (const std::vector<int>& progresses : {forwards, backAndForth}) {
            ShowAsOldImage(run.show, oldPicture);
            HoldTransitionAt(run.show, newPicture, progresses.front());
            for (int progress : progresses) {
                run.show.SetProgress(progress);
                ASSERT_TRUE(sameBitmap(run.show.Screen(), heldFrame(style, progress)))
                    << "style " << style << ", P " << progress;
            }
        }
    }
}

} // namespace
} // namespace vistrel
