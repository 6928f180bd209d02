/*
 * Drives a picture control through its public setters and direct WMPaint calls, then checks what
 * it drew and what it reported. A test host stands in for the parent and keeps lists of the
 * rectangles invalidated, the rectangles presented and the bounds seen; the drawn pixels are read
 * back from PaintBuffer. Coded pictures give pixels recognisable colours, so a buffer pixel can be
 * traced to its source position. The lists only grow, so tests clear them just before the action
 * they count. Invalidated rectangles are in parent coordinates, while PicRect and the paint
 * rectangles are in client coordinates.
 */
#include "picshow/PicShow.h"

#include "picshow/PicShowGeometry.h"
#include "picshow/StillFrame.h"
#include "tests/picshow/EngineTestHost.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <thread>
#include <vector>

namespace vistrel {
namespace {

using test::codedBitmap;
using test::codedPicture;
using test::xrgbPixel;

// The source pixel nearest to the centre of destination pixel d.
int nearest(int d, int sourceSize, int destinationSize)
{
    // The centre of d lies at (d + 1/2) * source / destination; doubling both sides keeps it in
    // integers. With 160 source pixels on 400, d = 367 gives 735 * 160 / 800 = 147 exactly, while
    // 366 gives 146. At equal sizes the result is d itself, so natural-size pictures need no
    // separate formula. d must not be negative, as the division truncates towards zero.
    return (2 * d + 1) * sourceSize / (2 * destinationSize);
}

// Shows `picture` as the finished frame of a transition that has ended.
void showFinished(TCustomPicShow& show, const Picture& picture)
{
    HoldTransitionAt(show, picture, 100);
    // Ends the transition the line above leaves held, so the control is idle while later paints
    // still draw the last frame.
    show.Stop();
}

// Republishes InvalidateArea so that a test can hand it an area directly, without running a style,
// and inherits the constructors so that it is built from a host like its base.
class ProbePicShow : public TCustomPicShow {
public:
    using TCustomPicShow::InvalidateArea;
    using TCustomPicShow::TCustomPicShow;
};

// GoogleTest builds a new fixture for each test, so no setting or recorded rectangle passes from
// one test to another. Tests that loop over a table of cases make their own host and control
// inside the loop for the same reason.
class PicShowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.show = &show;
        // With AutoSize on, setting a picture resizes the control to it and would undo the bounds
        // given by place().
        show.SetAutoSize(false);
        show.SetThreaded(false);
    }

    void place(int left, int top, int width, int height) { show.SetBounds(left, top, width, height); }

    // Starts a transition held by Manual: Screen takes the picture's size.
    void holdTransitionTo(const Picture& picture)
    {
        show.SetPicture(&picture);
        show.SetManual(true);
        show.Execute();
        // A fatal assertion in a helper leaves only the helper: the test is marked as failed, but
        // its body runs on.
        ASSERT_TRUE(show.Busy());
    }

    void paintAll()
    {
        const Rect all = show.ClientRect();
        show.WMPaint({&all, 1});
    }

    // Declared before show because show is constructed from it; members are destroyed in reverse,
    // so the host also outlives the control.
    test::EngineTestHost host;
    ProbePicShow show{host};
};

TEST_F(PicShowTest, StepIsKeptWithinOneToHundred)
{
    // Both limits are tried from each side. 65535 is the largest 16-bit value: read as signed it
    // would be -1 and end up at 1 instead of 100.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {50, 50}, {100, 100}, {101, 100}, {250, 100}, {65535, 100}};
    for (auto [set, expected] : cases) {
        show.SetStep(std::uint16_t(set));
        EXPECT_EQ(show.Step(), expected) << "set " << set;
    }
}

TEST_F(PicShowTest, PicRectIsCentredAndCroppedEvenly)
{
    struct Case {
        int w, h;
        bool center;
        Rect expected;
    };
    // Centring halves the spare room: (500 - 200) / 2 = 150 and (400 - 100) / 2 = 150. A larger
    // picture makes it negative, (500 - 600) / 2 = -50, so equal parts hang over opposite sides.
    // Without centring the picture starts at the client's corner.
    const Case cases[] = {
        {200, 100, true, {150, 150, 350, 250}},
        {600, 500, true, {-50, -50, 550, 450}},
        {200, 100, false, {0, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        test::EngineTestHost h;
        TCustomPicShow s(h);
        s.SetAutoSize(false);
        s.SetBounds(0, 0, 500, 400);
        s.SetCenter(c.center);
        const Picture picture = codedPicture(c.w, c.h, 1);
        s.SetPicture(&picture);
        s.SetManual(true);
        s.Execute();
        EXPECT_EQ(s.PicRect(), c.expected) << c.w << "x" << c.h << " center " << c.center;
    }
}

TEST_F(PicShowTest, CenterToggleRecomputesPicRectAndInvalidatesWhole)
{
    // An origin other than (0, 0) tells the two coordinate systems apart: PicRect must ignore the
    // 5 and 6, while the invalidated rectangle must include them.
    place(5, 6, 500, 400);
    holdTransitionTo(codedPicture(200, 100, 1));
    host.invalidated.clear();
    show.SetCenter(true);
    EXPECT_EQ(show.PicRect(), (Rect{150, 150, 350, 250}));
    ASSERT_EQ(host.invalidated.size(), 1u);
    EXPECT_EQ(host.invalidated.back(), (Rect{5, 6, 505, 406}));
}

TEST_F(PicShowTest, InvalidateAreaMapsPictureAreaToParent)
{
    struct Case {
        const char* name;
        int pw, ph, cw, ch;
        bool stretch, fine, center;
        Rect area, expected; // expected in client coordinates
    };
    // Plain stretch scales each axis by itself, here by 2 and 3, so y 20 to 80 becomes 60 to 240.
    // The fitted case scales both by 2, giving a height of 200 and a top margin of 50, so y
    // becomes 90 to 210. Centred at natural size only shifts by 150. An area is cut to the picture
    // but not to the client, as the last case shows with its negative corner.
    const Case cases[] = {
        {"stretch", 200, 100, 400, 300, true, false, false, {50, 20, 150, 80}, {100, 60, 300, 240}},
        {"stretch fine", 200, 100, 400, 300, true, true, false, {50, 20, 150, 80}, {100, 90, 300, 210}},
        // Column 147 lands on 367.5: client column 367 is the first one drawn from it.
        {"stretch, edge on a half", 160, 100, 400, 250, true, false, false, {147, 0, 160, 100}, {367, 0, 400, 250}},
        {"centred", 200, 100, 500, 400, false, false, true, {50, 20, 150, 80}, {200, 170, 300, 230}},
        {"clipped to picture", 200, 100, 500, 400, false, false, false, {150, 50, 250, 150}, {150, 50, 200, 100}},
        {"larger than client", 600, 500, 500, 400, false, false, true, {0, 0, 600, 500}, {-50, -50, 550, 450}},
    };
    for (const Case& c : cases) {
        test::EngineTestHost h;
        ProbePicShow s(h);
        s.SetAutoSize(false);
        s.SetBounds(10, 20, c.cw, c.ch);
        s.SetStretch(c.stretch);
        s.SetStretchFine(c.fine);
        s.SetCenter(c.center);
        const Picture picture = codedPicture(c.pw, c.ph, 1);
        s.SetPicture(&picture);
        s.SetManual(true);
        s.Execute();
        h.invalidated.clear();
        s.InvalidateArea(c.area);
        ASSERT_EQ(h.invalidated.size(), 1u) << c.name;
        EXPECT_EQ(h.invalidated[0], c.expected.translated(10, 20)) << c.name;
    }
}

// Paint against a per-pixel reference of what the client should show.
TEST_F(PicShowTest, PaintShowsBackgroundAndScreenAsPlaced)
{
    struct Case {
        const char* name;
        TBackgroundMode mode;
        bool stretch, fine, center;
    };
    const Case cases[] = {
        {"tiled, natural", bmTiled, false, false, false},
        {"none, centred", bmNone, false, false, true},
        {"stretched bg, stretched", bmStretched, true, false, false},
        {"centred bg, fitted", bmCentered, true, true, false},
    };
    const int cw = 300, ch = 160;
    const Bitmap24 bg = codedBitmap(70, 50, 200);
    const Picture picture = codedPicture(60, 40, 100);
    const Rgb color{1, 2, 3};
    for (const Case& c : cases) {
        test::EngineTestHost h;
        TCustomPicShow s(h);
        h.show = &s;
        s.SetAutoSize(false);
        s.SetBounds(0, 0, cw, ch);
        s.SetColor(color);
        Picture bgPicture;
        // The control gets a clone because the reference below still reads bg.
        bgPicture.setBitmap(bg.clone());
        s.SetBgPicture(&bgPicture);
        s.SetBgMode(c.mode);
        s.SetStretch(c.stretch);
        s.SetStretchFine(c.fine);
        s.SetCenter(c.center);
        s.SetPicture(&picture);
        showFinished(s, picture);
        h.presented.clear();
        const Rect all{0, 0, cw, ch};
        s.WMPaint({&all, 1});

        // Natural size uses PicRect as it is. Plain stretch fills the client, 5 times as wide and
        // 4 times as high. Fitting takes the smaller factor, 4, for both axes: 240 x 160 at x =
        // 30, with a bar of 30 columns left on each side.
        const Rect target = !c.stretch ? s.PicRect() : c.fine ? FitRect(s.PicRect(), all) : all;
        // Looks the layers up from front to back: the picture wherever it lands, then the
        // background according to its mode, then the plain colour.
        auto expected = [&](int x, int y) {
            if (target.contains(x, y))
                return picture.bitmap().pixel(nearest(x - target.left, 60, target.width()),
                                              nearest(y - target.top, 40, target.height()));
            switch (c.mode) {
            case bmTiled: return bg.pixel(x % 70, y % 50);
            case bmStretched: return bg.pixel(nearest(x, 70, cw), nearest(y, 50, ch));
            case bmCentered: {
                // The background starts at (115, 55), so bx and by are negative to the left of it
                // and above it; both ends of the range have to be tested before the pixel is read.
                const int bx = x - (cw - 70) / 2, by = y - (ch - 50) / 2;
                return bx >= 0 && bx < 70 && by >= 0 && by < 50 ? bg.pixel(bx, by) : color;
            }
            case bmNone: return color;
            }
            return color;
        };
        const BitmapXrgb& buffer = s.PaintBuffer();
        ASSERT_EQ(buffer.width(), cw);
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x)
                ASSERT_EQ(xrgbPixel(buffer, x, y), expected(x, y)) << c.name << " at " << x << "," << y;
        ASSERT_EQ(h.presented.size(), 1u);
        EXPECT_EQ(h.presented[0], all);
    }
}

TEST_F(PicShowTest, CentredBackgroundLargerThanClientIsCroppedEvenly)
{
    place(0, 0, 100, 60);
    Picture bg;
    bg.setBitmap(codedBitmap(140, 100, 50));
    show.SetBgPicture(&bg);
    show.SetBgMode(bmCentered);
    paintAll();
    // The background exceeds the client by 40 on each axis, so 20 are cut from each side: client
    // (0, 0) shows (20, 20), and (99, 59) shows (119, 79).
    EXPECT_EQ(xrgbPixel(show.PaintBuffer(), 0, 0), bg.bitmap().pixel(20, 20));
    EXPECT_EQ(xrgbPixel(show.PaintBuffer(), 99, 59), bg.bitmap().pixel(119, 79));
}

TEST_F(PicShowTest, PaintComposesOnlyTheInvalidRectangles)
{
    place(0, 0, 400, 300);
    showFinished(show, codedPicture(200, 100, 9));
    show.SetColor({10, 10, 10});
    paintAll();
    // The second colour marks what the next paint composes: rows 200 to 229 turn to 20, and the
    // others keep the 10 left in the buffer by the first paint. Column 399 is read because the
    // picture ends at column 200.
    show.SetColor({20, 20, 20});
    const Rect strip{0, 200, 400, 230};
    show.WMPaint({&strip, 1});
    const BitmapXrgb& buffer = show.PaintBuffer();
    for (int y = 0; y < 300; ++y) {
        const Rgb expected = strip.contains(0, y) ? Rgb{20, 20, 20} : Rgb{10, 10, 10};
        ASSERT_EQ(xrgbPixel(buffer, 399, y), expected) << y;
    }
    // Lies outside the strip, so this picture pixel has survived from the first paint.
    EXPECT_EQ(xrgbPixel(buffer, 5, 6), (Rgb{5, 6, 9}));
}

// Areas asked for that overlap (a closing frame's bands at their corners) or reach past
// the client are painted and presented as rectangles within the client that do not
// overlap and cover exactly what was asked.
TEST_F(PicShowTest, OverlappingAreasArePaintedAndPresentedOnce)
{
    place(0, 0, 400, 300);
    showFinished(show, codedPicture(200, 100, 9));
    host.presented.clear();
    // The bands share their corners, (0, 0) to (60, 40) for one, and the last reaches 20 rows
    // below the client. Presenting them as asked would count the corner pixels twice.
    const Rect asked[] = {{0, 0, 400, 40}, {0, 0, 60, 300}, {340, 0, 400, 300}, {0, 260, 400, 320}};
    show.WMPaint(asked);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const bool wanted = std::any_of(std::begin(asked), std::end(asked),
                                            [&](const Rect& r) { return r.contains(x, y); });
            const auto covering = std::count_if(host.presented.begin(), host.presented.end(),
                                                [&](const Rect& r) { return r.contains(x, y); });
            ASSERT_EQ(covering, wanted ? 1 : 0) << x << "," << y;
        }
    // The pixel loop looks only inside the client; this catches a presented rectangle that sticks
    // out of it, since such a rectangle differs from its intersection.
    for (const Rect& r : host.presented)
        EXPECT_EQ(IntersectRect(r, show.ClientRect()), r);
}

TEST_F(PicShowTest, PaintFromAnotherThreadIsIgnored)
{
    place(0, 0, 50, 50);
    // Joined before the checks, so the paint call has returned and its effects, if there were any,
    // are visible here.
    std::thread([&] { paintAll(); }).join();
    EXPECT_TRUE(host.presented.empty());
    EXPECT_TRUE(show.PaintBuffer().isEmpty());
}

TEST_F(PicShowTest, SettersInvalidateOnlyWhenSomethingIsShown)
{
    place(0, 0, 100, 100);
    show.SetBgMode(bmCentered); // no background picture
    show.SetStretch(true);      // nothing shown yet
    EXPECT_TRUE(host.invalidated.empty());

    Picture bg;
    bg.setBitmap(codedBitmap(10, 10, 1));
    show.SetBgPicture(&bg);
    EXPECT_EQ(host.invalidated.size(), 1u);
    show.SetBgMode(bmTiled);
    EXPECT_EQ(host.invalidated.size(), 2u);
    show.SetBgMode(bmTiled); // unchanged
    EXPECT_EQ(host.invalidated.size(), 2u);

    showFinished(show, codedPicture(20, 20, 1));
    host.invalidated.clear();
    // Stretch was switched on above while nothing was shown, so this is a real change; setting a
    // value it already had would invalidate nothing.
    show.SetStretch(false);
    show.SetStretchFine(true);
    EXPECT_EQ(host.invalidated.size(), 2u);
}

TEST_F(PicShowTest, AutoSizeFollowsPictureUnlessAligned)
{
    int changes = 0;
    show.OnChange = [&](TCustomPicShow&) { ++changes; };
    place(7, 8, 10, 10);
    show.SetAutoSize(true);
    const Picture picture = codedPicture(64, 48, 1);
    show.SetPicture(&picture);
    // The corner stays and only the size follows the picture: 7 + 64 = 71 and 8 + 48 = 56.
    EXPECT_EQ(show.BoundsRect(), (Rect{7, 8, 71, 56}));
    EXPECT_EQ(host.boundsSeen.back(), show.BoundsRect());
    EXPECT_EQ(changes, 1);

    // Once the control is aligned, a picture of another size leaves the bounds alone, but OnChange
    // still fires, as it does for a null picture, which empties the property.
    show.SetAlign(alClient);
    const Picture other = codedPicture(30, 30, 1);
    show.SetPicture(&other);
    EXPECT_EQ(show.BoundsRect(), (Rect{7, 8, 71, 56}));
    EXPECT_EQ(changes, 2);
    show.SetPicture(nullptr);
    EXPECT_TRUE(show.Picture().isEmpty());
    EXPECT_EQ(changes, 3);
}

TEST_F(PicShowTest, ManualWhileIdlePutsProgressAtTheStartValue)
{
    // A reversed transition counts down from 100, so that is its start value; forwards it is 0.
    // The direction is set before Manual so that it is already in force when Manual changes.
    show.SetReverse(true);
    show.SetManual(true);
    EXPECT_EQ(show.Progress(), 100);
    show.SetReverse(false);
    show.SetManual(false);
    EXPECT_EQ(show.Progress(), 0);
}

TEST_F(PicShowTest, ClearDropsScreenOnlyWhenIdle)
{
    place(0, 0, 100, 100);
    holdTransitionTo(codedPicture(20, 20, 1));
    // While the transition is held, Clear must leave Screen alone; the same call after Stop
    // empties it and invalidates the whole client.
    show.Clear();
    EXPECT_FALSE(show.Screen().isEmpty());
    show.Stop();

    host.invalidated.clear();
    show.Clear();
    EXPECT_TRUE(show.Screen().isEmpty());
    ASSERT_EQ(host.invalidated.size(), 1u);
    EXPECT_EQ(host.invalidated[0], (Rect{0, 0, 100, 100}));
}

// Paint leaves out the background under Screen only where Screen covers a whole
// invalid rectangle: pieces inside, across and outside its edges paint what a whole
// paint does.
TEST_F(PicShowTest, PaintInPiecesMatchesAWholePaint)
{
    const int cw = 200, ch = 120;
    const Picture picture = codedPicture(60, 40, 100);
    test::EngineTestHost h;
    TCustomPicShow s(h);
    h.show = &s;
    s.SetAutoSize(false);
    s.SetBounds(0, 0, cw, ch);
    s.SetColor({1, 2, 3});
    Picture background, otherBackground;
    background.setBitmap(codedBitmap(70, 50, 200));
    otherBackground.setBitmap(codedBitmap(70, 50, 30));
    s.SetBgPicture(&background);
    s.SetStretch(true);
    s.SetStretchFine(true); // Screen fitted to 180 x 120, centred
    s.SetPicture(&picture);
    showFinished(s, picture);
    const Rect all{0, 0, cw, ch};
    s.WMPaint({&all, 1});
    // Copied out because the paints below overwrite the same buffer.
    const std::vector<std::uint32_t> whole(s.PaintBuffer().bits(), s.PaintBuffer().bits() + cw * ch);

    // Another background left in the buffer shows wherever one is wrongly skipped.
    s.SetBgPicture(&otherBackground);
    s.WMPaint({&all, 1});
    s.SetBgPicture(&background);
    // The fitted picture covers columns 10 to 189. The pieces lie inside it, cross one or both of
    // its side edges, or begin or end exactly on column 190. Together they cover the whole client,
    // which the comparison needs: a gap in the side bars would still hold the other background.
    const Rect pieces[] = {{20, 10, 180, 110}, {0, 0, 30, 120},   {185, 50, 200, 60}, {190, 0, 200, 120},
                           {30, 0, 190, 10},   {0, 110, 200, 120}, {180, 10, 190, 110}};
    s.WMPaint(pieces);
    const std::uint32_t* painted = s.PaintBuffer().bits();
    for (int i = 0; i < cw * ch; ++i)
        ASSERT_EQ(painted[i], whole[std::size_t(i)]) << i % cw << "," << i / cw;
}

// A frame repaints only what it invalidated, so that must hold every client pixel the
// frame changed. Each case puts picture edges on exact halves of client pixels (2.5 and
// 0.75 times, and the show window's fitted 256 x 160 in 192 x 108), where the first
// client pixel drawn from a source column is easy to miss. Every rectangle style is
// stepped through every Progress; after each frame the client as partly repainted must
// equal a whole repaint.
TEST(PicShowRepaint, PartialRepaintMatchesAWholeRepaintForEveryRectangleStyle)
{
    struct Case {
        int pw, ph, cw, ch;
        bool stretch, fine, center;
    };
    // The last two cases are at natural size: one leaves 19 spare columns, an odd number that
    // cannot be split evenly, and the other has a picture larger than the client.
    const Case cases[] = {
        {16, 10, 40, 25, true, false, false},
        {16, 10, 40, 25, true, false, true},
        {32, 20, 24, 15, true, false, false},
        {20, 16, 50, 30, true, true, false},
        {20, 16, 50, 30, true, true, true},
        {256, 160, 192, 108, true, true, false},
        {16, 10, 35, 24, false, false, true},
        {16, 10, 12, 8, false, false, false},
    };
    for (const Case& c : cases) {
        test::EngineTestHost h;
        TCustomPicShow s(h);
        h.show = &s;
        s.SetAutoSize(false);
        s.SetThreaded(false);
        s.SetBounds(0, 0, c.cw, c.ch);
        s.SetStretch(c.stretch);
        s.SetStretchFine(c.fine);
        s.SetCenter(c.center);
        const Picture pictures[] = {codedPicture(c.pw, c.ph, 1), codedPicture(c.pw, c.ph, 2)};
        const Rect all = s.ClientRect();
        s.WMPaint({&all, 1}); // the background around a fitted picture
        for (int style = 1; style <= 57; ++style) {
            // Alternating the two pictures makes the old and new frames differ; with the same
            // picture twice, a pixel that was not repainted would look correct.
            s.SetPicture(&pictures[style % 2]);
            s.SetStyle(TShowStyle(style));
            s.SetManual(true);
            s.Execute();
            // Leaves the buffer holding the complete frame for 0, so the comparison at 1 judges
            // that step alone.
            s.SetProgress(1);
            s.SetProgress(0); // backwards: the whole picture is repainted
            for (int p = 1; p <= 100; ++p) {
                s.SetProgress(p);
                const BitmapXrgb& buffer = s.PaintBuffer();
                // No paint is requested between SetProgress and this copy, so it holds what the
                // step itself repainted. The copy is needed because the whole repaint goes into
                // the same buffer; that repaint also clears up any stale pixel, so a mismatch
                // belongs to the step that reports it.
                const std::vector<std::uint32_t> partial(buffer.bits(), buffer.bits() + c.cw * c.ch);
                s.WMPaint({&all, 1});
                for (int i = 0; i < c.cw * c.ch; ++i)
                    ASSERT_EQ(partial[std::size_t(i)], buffer.bits()[i])
                        << "style " << style << ", P " << p << ", " << c.pw << "x" << c.ph << " in "
                        << c.cw << "x" << c.ch << (c.fine ? " fitted" : c.stretch ? " stretched" : " centred")
                        << ", stale at " << i % c.cw << "," << i / c.cw;
            }
            // Makes the control idle again before the next style sets its picture and executes.
            s.Stop();
        }
    }
}

} // namespace
} // namespace vistrel
