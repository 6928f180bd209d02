#include "picshow/PicShow.h"

#include "tests/picshow/EngineTestHost.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

namespace vistrel {
namespace {

using test::codedPicture;
using test::sameBitmap;

// A component on a test host with its events recorded. The runs use a Delay of 1 ms
// so that the threaded ones finish quickly.
class RunTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.show = show.get();
        show->SetAutoSize(false);
        show->SetBounds(0, 0, 80, 60);
        show->SetDelay(1);
        show->SetStyle(0); // custom draw below: a frame is OldPic with a marker
        show->OnCustomDraw = [](TCustomPicShow&, const Bitmap24&, Bitmap24&) {};
        show->OnProgress = [this](TCustomPicShow& s) { progress.push_back(s.Progress()); };
        show->OnAfterNewFrame = [this](TCustomPicShow&, const Bitmap24&, Bitmap24&) { ++frames; };
        show->OnComplete = [this](TCustomPicShow& s) {
            ++completions;
            EXPECT_FALSE(s.Busy());
            EXPECT_FALSE(s.HoldsTransitionBitmaps());
        };
        show->SetPicture(&picture);
    }

    // Main thread: serves the worker until the run is over (or `until` holds).
    void waitForRun(const std::function<bool()>& until = {})
    {
        host.threads().waitServing([&] { return !show->Busy() || (until && until()); });
    }

    void run(bool threaded)
    {
        show->SetThreaded(threaded);
        show->Execute();
        waitForRun();
    }

    test::EngineTestHost host;
    std::unique_ptr<TCustomPicShow> show = std::make_unique<TCustomPicShow>(host);
    const Picture picture = codedPicture(40, 30, 2);
    std::vector<int> progress;
    int frames = 0;
    int completions = 0;
};

class RunBothWays : public RunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RunBothWays, StepsReachTheEndValueExactly)
{
    struct Case {
        bool reverse;
        int step;
        std::vector<int> expected;
    };
    std::vector<int> fours;
    for (int p = 4; p <= 100; p += 4)
        fours.push_back(p);
    const Case cases[] = {
        {false, 4, fours},
        {false, 30, {30, 60, 90, 100}},
        {true, 30, {70, 40, 10, 0}},
    };
    for (const Case& c : cases) {
        progress.clear();
        completions = 0;
        show->SetReverse(c.reverse);
        show->SetManual(true); // idle: puts Progress at the start value, so no start frame
        show->SetManual(false);
        show->SetStep(std::uint16_t(c.step));
        run(GetParam());
        EXPECT_EQ(progress, c.expected) << "step " << c.step << " reverse " << c.reverse;
        EXPECT_EQ(completions, 1);
    }
}

TEST_P(RunBothWays, FirstForwardRunComposesNoStartFrame)
{
    show->SetStep(30);
    run(GetParam());
    EXPECT_EQ(frames, 4); // 30, 60, 90, 100: no frame at 0
    EXPECT_TRUE(sameBitmap(show->Screen(), picture.bitmap()));
}

TEST_P(RunBothWays, InstantStyleCompletesAfterOneFrame)
{
    show->OnCustomDraw = nullptr;
    for (bool reverse : {false, true}) {
        frames = 0;
        completions = 0;
        progress.clear();
        show->SetReverse(reverse);
        run(GetParam());
        EXPECT_EQ(completions, 1) << "reverse " << reverse;
        EXPECT_EQ(show->Progress(), reverse ? 0 : 100);
        EXPECT_EQ(frames, 1) << "reverse " << reverse;
    }
}

TEST_P(RunBothWays, StyleAboveTheCatalogueStillCompletes)
{
    show->SetStyle(200);
    show->SetStep(50);
    run(GetParam());
    EXPECT_EQ(progress, (std::vector<int>{50, 100}));
    EXPECT_EQ(frames, 0);
    EXPECT_EQ(completions, 1);
}

TEST_P(RunBothWays, StopFromAHandlerEndsWithoutCompletion)
{
    show->SetThreaded(GetParam());
    show->OnProgress = [this](TCustomPicShow& s) {
        progress.push_back(s.Progress());
        if (s.Progress() == 12)
            s.Stop();
    };
    show->Execute();
    waitForRun();
    EXPECT_EQ(progress, (std::vector<int>{4, 8, 12}));
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(show->HoldsTransitionBitmaps());
    // Screen keeps the last composed frame, and a new run starts normally.
    EXPECT_EQ(show->Screen().width(), 40);
    show->OnProgress = nullptr;
    show->Execute();
    waitForRun();
    EXPECT_EQ(completions, 1);
}

// A handler that stops the run and loads another picture drops the last share of
// NewPic outside the frame; the frame still reads it (here the handler itself, and the
// frame builder after a before-frame handler). Large bitmaps are unmapped as soon as
// they are freed, so a read after that faults at once.
TEST_P(RunBothWays, StopAndNewPictureInsideAFrameLeaveTheFrameItsPicture)
{
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    const Bitmap24 large = test::codedBitmap(1500, 1500, 3); // a copy: the component holds the only share
    const Picture next = codedPicture(1500, 1500, 4);
    show->SetThreaded(GetParam());
    for (const bool beforeFrame : {false, true}) {
        Rgb seen{};
        const TCustomDrawEvent stopAndReplace = [&](TCustomPicShow& s, const Bitmap24& newPic, Bitmap24&) {
            if (s.Progress() != 8)
                return;
            s.Stop();
            s.SetPicture(&next);
            seen = newPic.pixel(1499, 1499);
        };
        show->SetStyle(beforeFrame ? 5 : 0); // 5 wipes NewPic in after the handler
        show->OnBeforeNewFrame = beforeFrame ? stopAndReplace : nullptr;
        show->OnCustomDraw = beforeFrame ? nullptr : stopAndReplace;
        {
            const Picture shared = codedPicture(1500, 1500, 3);
            show->SetPicture(&shared);
        }
        show->Execute();
        waitForRun();
        EXPECT_EQ(seen, large.pixel(1499, 1499)) << "before frame " << beforeFrame;
        const Rgb corner = beforeFrame ? large.pixel(0, 0) : Rgb{255, 255, 255};
        EXPECT_EQ(show->Screen().pixel(0, 0), corner) << "before frame " << beforeFrame;
        EXPECT_EQ(completions, 0);
    }
}

// A handler that starts another transition of a smaller picture resizes Screen under
// the frame it is in; that frame (here a cross-fade over every row of NewPic) is over.
TEST_P(RunBothWays, NewTransitionStartedInsideAFrameEndsThatFrame)
{
    const Picture large = codedPicture(1500, 1500, 3);
    show->SetThreaded(GetParam());
    show->SetStyle(118);
    show->OnCustomDraw = nullptr;
    show->OnBeforeNewFrame = [&](TCustomPicShow& s, const Bitmap24&, Bitmap24&) {
        if (s.Picture().width() != 1500 || s.Progress() != 8)
            return;
        s.Stop();
        s.SetPicture(&picture);
        s.Execute();
    };
    show->SetPicture(&large);
    show->Execute();
    waitForRun();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(sameBitmap(show->Screen(), picture.bitmap()));
}

INSTANTIATE_TEST_SUITE_P(Drivers, RunBothWays, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Threaded" : "Loop"; });

TEST_F(RunTest, SetProgressClampsAndIgnoresTheCurrentValue)
{
    show->SetProgress(50); // idle: ignored
    EXPECT_EQ(show->Progress(), 0);
    show->SetManual(true);
    show->Execute();
    show->SetProgress(150);
    EXPECT_EQ(show->Progress(), 100);
    show->SetProgress(100);
    EXPECT_EQ(progress, (std::vector<int>{100}));
    EXPECT_EQ(frames, 1);
    EXPECT_EQ(completions, 0); // held at the end value
    EXPECT_TRUE(show->Busy());
}

TEST_F(RunTest, MovingBackwardsInvalidatesTheWholePicture)
{
    show->SetManual(true);
    show->Execute();
    show->SetProgress(60);
    host.invalidated.clear();
    show->SetProgress(20);
    ASSERT_FALSE(host.invalidated.empty());
    EXPECT_EQ(host.invalidated.front(), (Rect{0, 0, 40, 30}));
}

TEST_F(RunTest, StopDuringAThreadedRun)
{
    show->SetDelay(5);
    show->Execute();
    waitForRun([&] { return show->Progress() >= 20; });
    ASSERT_TRUE(show->Busy());
    show->Stop();
    EXPECT_FALSE(show->Busy());
    EXPECT_FALSE(show->HoldsTransitionBitmaps());
    EXPECT_EQ(completions, 0);
    const std::size_t seen = progress.size();
    show->Stop(); // idle: nothing
    EXPECT_EQ(progress.size(), seen);
}

TEST_F(RunTest, ManualHoldsAtTheEndUntilCleared)
{
    for (bool threaded : {true, false}) {
        completions = 0;
        show->SetThreaded(threaded);
        show->SetManual(true);
        show->Execute();
        EXPECT_EQ(frames, 0); // only the start frame, and Progress already held 0
        show->SetProgress(100);
        EXPECT_TRUE(show->Busy());
        EXPECT_EQ(completions, 0);
        show->SetManual(false); // resumes: at the end already, so it completes
        waitForRun();
        EXPECT_FALSE(show->Busy());
        EXPECT_EQ(completions, 1) << "threaded " << threaded;
        show->SetReverse(false);
        show->SetManual(true);
        show->SetManual(false); // idle: back to the start value
        frames = 0;
    }
}

TEST_F(RunTest, StopEndsAHeldTransitionWithoutCompletion)
{
    show->SetManual(true);
    show->Execute();
    show->SetProgress(40);
    show->Stop();
    EXPECT_FALSE(show->Busy());
    EXPECT_FALSE(show->HoldsTransitionBitmaps());
    EXPECT_EQ(completions, 0);
}

TEST_F(RunTest, SettingManualWhileRunningHoldsTheTransition)
{
    show->OnProgress = [this](TCustomPicShow& s) {
        progress.push_back(s.Progress());
        if (s.Progress() == 40)
            s.SetManual(true);
    };
    show->Execute();
    waitForRun([&] { return show->Manual() && show->Progress() == 40; });
    // Let the worker see Manual and end; the transition stays held.
    for (int i = 0; i < 20; ++i) {
        host.threads().processMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(show->Busy());
    EXPECT_TRUE(show->HoldsTransitionBitmaps());
    show->SetManual(false);
    waitForRun();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(progress.back(), 100);
}

// Manual cleared again before the worker that saw it set has ended, over and over: at
// most one driver at a time (Progress never repeats or goes back), and the run
// completes exactly once, at the end value.
TEST_F(RunTest, TogglingManualNeverRunsTwoWorkersOrCompletesEarly)
{
    int toggles = 0;
    show->SetStep(1);
    show->OnProgress = [&](TCustomPicShow& s) {
        progress.push_back(s.Progress());
        if (s.Progress() % 3 == 0) {
            s.SetManual(true);
            s.SetManual(false);
            ++toggles;
        }
    };
    show->Execute();
    int round = 0;
    while (show->Busy()) {
        // From the main thread too, between steps.
        host.threads().waitServing([&] { return !show->Busy() || progress.size() % 7 == 0; });
        if (show->Busy() && ++round % 2 == 0) {
            show->SetManual(true);
            host.threads().processMessages();
            show->SetManual(false);
        }
        host.threads().processMessages();
    }
    EXPECT_GT(toggles, 10);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(show->Progress(), 100);
    for (std::size_t i = 1; i < progress.size(); ++i)
        ASSERT_EQ(progress[i], progress[i - 1] + 1) << "at " << i;
    // Whatever workers were cut off must not complete anything later.
    for (int i = 0; i < 50; ++i)
        host.threads().processMessages();
    EXPECT_EQ(completions, 1);
}

TEST_F(RunTest, FailureUnderTheWorkerEndsTheTransitionCleanly)
{
    show->OnProgress = [this](TCustomPicShow& s) {
        progress.push_back(s.Progress());
        if (s.Progress() == 8)
            throw std::runtime_error("handler broke");
    };
    show->Execute();
    waitForRun();
    EXPECT_EQ(host.failures, (std::vector<std::string>{"handler broke"}));
    EXPECT_FALSE(show->HoldsTransitionBitmaps());
    EXPECT_EQ(completions, 0);
    show->OnProgress = nullptr;
    show->Execute(); // not stuck
    waitForRun();
    EXPECT_EQ(completions, 1);
}

// The completion request runs on the main thread for the worker: a failure there is
// reported like a failed frame instead of being handed back to the worker.
TEST_F(RunTest, FailureOfTheCompletionHandlerUnderTheWorkerIsReported)
{
    show->OnComplete = [this](TCustomPicShow&) {
        ++completions;
        throw std::runtime_error("completion broke");
    };
    show->SetStep(50);
    show->Execute();
    waitForRun(); // the completion request has run with the handler
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(host.failures, (std::vector<std::string>{"completion broke"}));
    EXPECT_FALSE(show->HoldsTransitionBitmaps());
    show->OnComplete = nullptr;
    show->Execute(); // not stuck
    waitForRun();
    EXPECT_EQ(show->Progress(), 100);
}

TEST_F(RunTest, FailureInTheLoopReachesTheCaller)
{
    show->SetThreaded(false);
    show->OnProgress = [](TCustomPicShow& s) {
        if (s.Progress() == 8)
            throw std::runtime_error("handler broke");
    };
    EXPECT_THROW(show->Execute(), std::runtime_error);
    EXPECT_FALSE(show->Busy());
    EXPECT_FALSE(show->HoldsTransitionBitmaps());
}

TEST_F(RunTest, FailureInALoopResumedByClearingManualEndsTheTransition)
{
    show->SetThreaded(false);
    show->SetManual(true);
    show->Execute();
    show->OnProgress = [](TCustomPicShow& s) {
        if (s.Progress() == 8)
            throw std::runtime_error("handler broke");
    };
    EXPECT_THROW(show->SetManual(false), std::runtime_error);
    EXPECT_FALSE(show->Busy());
    EXPECT_FALSE(show->HoldsTransitionBitmaps());
    show->OnProgress = nullptr;
    show->Execute(); // not stuck
    EXPECT_EQ(completions, 1);
}

// The loop calls back after every step and at its end; a handler that destroys the
// component there must leave the loop nothing of it to touch.
TEST_F(RunTest, DestructionFromAHandlerOfTheLoop)
{
    struct Case {
        const char* name;
        std::function<void(TCustomPicShow&)> install;
    };
    const auto destroyAt = [this](int progress) {
        return [this, progress](TCustomPicShow& s) {
            s.OnProgress = [this, progress](TCustomPicShow& sender) {
                if (sender.Progress() == progress)
                    show.reset();
            };
        };
    };
    const Case cases[] = {
        {"mid-run step", destroyAt(8)},
        {"last step", destroyAt(100)},
        {"completion", [this](TCustomPicShow& s) { s.OnComplete = [this](TCustomPicShow&) { show.reset(); }; }},
    };
    for (const Case& c : cases) {
        show = std::make_unique<TCustomPicShow>(host);
        SetUp();
        show->SetThreaded(false);
        c.install(*show);
        show->Execute();
        EXPECT_EQ(show, nullptr) << c.name;
    }
}

TEST_F(RunTest, DestructionDuringAThreadedRunWaitsAndRaisesNoCompletion)
{
    show->SetDelay(3);
    show->Execute();
    waitForRun([&] { return show->Progress() >= 12; });
    ASSERT_TRUE(show->Busy());
    show.reset();
    EXPECT_EQ(completions, 0);
    // The worker is gone: nothing more is asked of the main thread.
    const std::size_t seen = progress.size();
    for (int i = 0; i < 20; ++i)
        host.threads().processMessages();
    EXPECT_EQ(progress.size(), seen);
}

TEST_F(RunTest, DestructionFromTheWorkersOwnStepDoesNotHang)
{
    show->OnProgress = [this](TCustomPicShow& s) {
        if (s.Progress() == 8)
            show.reset();
    };
    show->Execute();
    host.threads().waitServing([&] { return !show; });
    EXPECT_EQ(completions, 0);
}

// The snapshot: OldPic is what the control painted where the picture will appear.
TEST_F(RunTest, OldPictureIsTheLastPaintedArea)
{
    show->SetColor({4, 5, 6});
    const Rect all = show->ClientRect();
    show->WMPaint({&all, 1});
    show->SetManual(true);
    show->Execute();
    show->SetProgress(50); // custom draw leaves OldPic as it is
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(show->Screen().pixel(x, y), (Rgb{4, 5, 6}));
}

// OldPic's memory is reused by the next transition of the same size: each transition
// must still start from its own snapshot, with the colour where the buffer has nothing.
TEST_F(RunTest, EachTransitionOfOneSizeStartsFromItsOwnSnapshot)
{
    show->SetColor({4, 5, 6});
    run(true); // from the bare colour to the picture, which is painted at (0, 0)
    const Rect all = show->ClientRect();
    show->WMPaint({&all, 1});

    show->SetManual(true);
    show->Execute();
    show->SetProgress(50); // custom draw leaves OldPic as it is
    EXPECT_TRUE(sameBitmap(show->Screen(), picture.bitmap()));
    show->Stop();

    // Centred in a larger client that was never painted: nothing of the buffer falls
    // under the picture, so OldPic is the colour alone.
    show->SetColor({9, 9, 9});
    show->SetCenter(true);
    show->SetBounds(0, 0, 400, 300);
    show->Execute();
    show->SetProgress(50);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(show->Screen().pixel(x, y), (Rgb{9, 9, 9})) << x << "," << y;
    show->Stop();
}

// NewPic is taken when the transition starts; a new Picture waits for the next one.
TEST_F(RunTest, PictureChangedDuringATransitionLeavesItsFramesAlone)
{
    show->SetManual(true);
    show->Execute();
    const Picture other = codedPicture(40, 30, 9);
    show->SetPicture(&other);
    show->SetProgress(100);
    EXPECT_TRUE(sameBitmap(show->Screen(), picture.bitmap()));
    EXPECT_TRUE(sameBitmap(show->Picture().bitmap(), other.bitmap()));
    show->Stop();
}

} // namespace
} // namespace vistrel
