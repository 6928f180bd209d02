/*
 * Runs ShowController without a window, a display or a real timer. RecordingSurface holds a real
 * picture show whose transitions run to their end inside the call that starts them, and
 * ManualTimer only remembers what it is told, so a test moves the show on by calling create() or
 * prepare(), then activated(), then timerFired(). The fixture writes an archive and a settings
 * file into a temporary folder, builds controllers on them and collects the reports and the record
 * shown by each completed transition. Pictures are told apart by their width. Decoding still
 * happens on other threads, which some tests hold back or wait for.
 */
#include "show/ShowController.h"

#include "picshow/PicShowHost.h"
#include "tests/archive/ArchiveFixture.h"
#include "tests/common/TestFiles.h"
#include "tests/platform/raster/PictureTestEncoder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

// Everything on the calling thread: transitions run to their end inside Execute.
class InlineThreads : public ThreadServices {
public:
    bool isMainThread() const override { return true; }
    void runOnMainThread(const std::function<void()>& code) override { code(); }
    void waitServing(const std::function<bool()>&) override {}
    void processMessages() override {}
    std::uint32_t tickCount() const override { return ticks_++; }
    void setCurrentThreadPriority(TThreadPriority) override {}

private:
    mutable std::uint32_t ticks_ = 0;
};

// A surface without a display that records what the show asks of it.
class RecordingSurface : public ShowSurface, private PicShowHost {
public:
    RecordingSurface() : show_(*this)
    {
        // Unthreaded, a transition is over when the call that started it returns; the tests read
        // their results right after such calls.
        show_.SetThreaded(false);
        show_.SetBounds(0, 0, 160, 120);
    }

    TCustomPicShow& picShow() override { return show_; }
    void paintNow() override { ++paints; }
    void showTitle(const std::string& title) override { titles.push_back(title); }
    void endShow() override { ++ends; }

    std::vector<std::string> titles;
    int paints = 0;
    int ends = 0;

private:
    void invalidate(const Rect&) override {}
    void updateNow() override {}
    void present(const BitmapXrgb&, std::span<const Rect>) override {}
    void boundsChanged(const Rect&) override {}
    void reportFailure(const std::string& message) override { ADD_FAILURE() << message; }
    ThreadServices& threads() override { return threads_; }

    // Declared before show_, so it exists when the show is built on this host and is destroyed
    // after it.
    InlineThreads threads_;
    TPicShow show_;
};

// Never fires by itself: tests read the interval and the enabled state, and call timerFired() in
// its place.
class ManualTimer : public IntervalTimer {
public:
    int interval() const override { return interval_; }
    void setInterval(int ms) override { interval_ = ms; }
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }

private:
    // Neither starting value is one the controller is expected to leave: the tests look for 2000
    // or 300 here, and for a timer that was switched off.
    int interval_ = -1;
    bool enabled_ = true;
};

// Record i is 10 + i pixels wide, so a width tells which record is shown; record 0 is
// the background.
constexpr int kBaseWidth = 10;

class ShowControllerTest : public testing::Test {
protected:
    void SetUp() override { start_ = fs::current_path(); }
    void TearDown() override { fs::current_path(start_); }

    // An archive of `records` pictures, the `damaged` ones overwritten after their header.
    void archive(int records, const std::vector<int>& damaged = {})
    {
        test::ArchiveFixture fixture;
        fixture.titleGb = "Title";
        for (int i = 0; i < records; ++i)
            fixture.pictures.push_back(test::MakeJpeg(kBaseWidth + i, 8));
        // The damage comes after the header, so the picture's size can still be read and the
        // failure shows only in the decode. An empty result means that it could not be damaged;
        // the assertion then leaves this helper, not the test that called it.
        for (int i : damaged) {
            std::vector<std::uint8_t>& picture = fixture.pictures[std::size_t(i)];
            picture = test::DamageJpegAfterHeader(std::move(picture), 8);
            ASSERT_FALSE(picture.empty()) << "record " << i;
        }
        test::WriteBytes(dir_.file("show.scr"), fixture.build());
    }

    // Writes the settings file anew and replaces the fixture's controller. The new one is built
    // before the old one is destroyed, and a reference returned by an earlier call is no longer
    // valid afterwards.
    ShowController& controller(const std::string& settings)
    {
        test::WriteText(dir_.file("show.ini"), "[Setup]\n" + settings);
        controller_ = makeController(surface, timer, shown, pictures);
        return *controller_;
    }

    // A controller of the settings file on `on`, recording into `record` the record each
    // completed transition showed; those given one `pictures` take turns in it.
    std::unique_ptr<ShowController> makeController(RecordingSurface& on, ManualTimer& paced, std::vector<int>& record,
                                                   std::shared_ptr<SharedPictureSource> pictures = nullptr,
                                                   std::shared_ptr<ShowLockstep> lockstep = nullptr,
                                                   std::uint32_t seed = 7)
    {
        ShowEnvironment environment;
        environment.files = {archiveFile_, dir_.file("show.ini")};
        // Overrides, default pictures and the functions below are handed over here, so a test sets
        // them before it asks for a controller.
        environment.overrides = overrides;
        environment.defaultPictures = defaultPictures;
        environment.report = [this](const Message& message) { reports.push_back(message.english()); };
        environment.captureDesktop = captureDesktop;
        // The clock is what seeds a controller: with the same number two controllers draw the same
        // random styles and shuffles, with different ones they need not.
        environment.clock = [seed] { return seed; };
        environment.ending = ending;
        environment.pictures = std::move(pictures);
        environment.lockstep = std::move(lockstep);
        auto made = std::make_unique<ShowController>(std::move(environment), on, paced);
        TCustomPicShow& show = on.picShow();
        // Wraps the handler found once the controller has been built. The width is recorded first
        // because that handler may already put the next picture in place; it still has to be
        // called, or the show would not go on. `record` is held by reference and must live as long
        // as transitions can complete.
        show.OnComplete = [&record, original = show.OnComplete](TCustomPicShow& sender) {
            record.push_back(sender.Picture().width() - kBaseWidth);
            original(sender);
        };
        return made;
    }

    TCustomPicShow& show() { return surface.picShow(); }

    test::TempDir dir_;
    // Needs dir_, so it is declared after it.
    std::string archiveFile_ = dir_.file("show.scr");
    fs::path start_;
    ShowOverrides overrides;
    std::optional<DefaultPictures> defaultPictures;
    RecordingSurface surface;
    ManualTimer timer;
    std::function<Bitmap24()> captureDesktop;
    std::function<bool()> ending;
    std::shared_ptr<SharedPictureSource> pictures;
    std::vector<std::string> reports;
    std::vector<int> shown;
    // Last of the members, so it is destroyed first, while the surface and the timer it works on
    // still exist.
    std::unique_ptr<ShowController> controller_;
};

// A timer interval of 300 that differs from the designed 2000, so a test can tell that the
// settings were read. UseBkBmp=0 leaves out the background picture; tests about backgrounds write
// out the other three lines without it.
const std::string kFast = "TxStep=100\nTxDelay=0\nTxTimer=300\nUseBkBmp=0\n";

TEST_F(ShowControllerTest, RunsTheArchiveInRecordOrderOnEachTimerWithoutAWindow)
{
    archive(4);
    // TxRandomStyle=0 takes the styles in turn, going on from TxStyle, and 126 is close enough to
    // the last one to see the numbering start again.
    ShowController& c = controller(kFast + "TxRandomStyle=0\nTxStyle=126\nTxClearOldImage=0\n");
    EXPECT_EQ(timer.interval(), 2000) << "the designed interval until the settings are read";
    ASSERT_TRUE(c.create());
    EXPECT_EQ(surface.titles, std::vector<std::string>{"Title"});
    EXPECT_EQ(timer.interval(), 300);
    EXPECT_FALSE(timer.enabled()) << "the show starts at the first activation";
    // create() has already loaded record 1, the first after the background, though no transition
    // has run.
    EXPECT_EQ(show().Picture().width(), kBaseWidth + 1);

    c.activated();
    c.activated();
    EXPECT_EQ(shown, std::vector<int>{1}) << "only the first activation starts a transition";
    EXPECT_EQ(show().Style(), 127);
    EXPECT_TRUE(timer.enabled());
    for (int i = 0; i < 4; ++i)
        c.timerFired();
    // Five transitions, one from the activation and four from the timer: after record 3 the round
    // starts again at 1, never at the background record 0.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 1, 2}));
    // The style moves on before each transition: 126 gives 127 for the first, then the numbering
    // starts again with 1, 2, 3 and 4 for the fifth.
    EXPECT_EQ(show().Style(), 4);
    EXPECT_EQ(surface.paints, 1) << "the old picture is cleared before the first transition only";
    // The text after << is evaluated only if the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(ShowControllerTest, ControllersOfOneShowTakeTurnsInOneSequenceOfPictures)
{
    // One controller per monitor: each shows the next picture of the one sequence.
    archive(5);
    fs::create_directories(dir_.path() / "pics");
    // Files 1 to 4 have the widths of records 1 to 4, so both cases can be counted in the same
    // way.
    for (int i = 1; i < 5; ++i)
        test::WriteBytes(dir_.file("pics/" + std::to_string(i) + ".jpg"), test::MakeJpeg(kBaseWidth + i, 8));
    const struct {
        const char* what;
        std::string settings;
    } cases[] = {
        {"archive", kFast + "TxRandomStyle=0\n"},
        {"shuffled folder", kFast + "UseDirPic=1\nDirShuffle=1\nDirPic=" + dir_.file("pics") + "\n"},
    };
    for (const auto& c : cases) {
        test::WriteText(dir_.file("show.ini"), "[Setup]\n" + c.settings);
        const auto pictures = std::make_shared<SharedPictureSource>();
        // The second screen has a surface and a timer of its own; what the two controllers share
        // is `pictures` alone.
        RecordingSurface secondSurface;
        ManualTimer secondTimer;
        std::vector<int> onFirst, onSecond;
        const auto first = makeController(surface, timer, onFirst, pictures);
        const auto second = makeController(secondSurface, secondTimer, onSecond, pictures);
        ASSERT_TRUE(first->create() && second->create()) << c.what;
        first->activated();
        second->activated();
        for (int i = 0; i < 3; ++i) {
            first->timerFired();
            second->timerFired();
        }
        // One activation and three timer calls make four transitions on each screen.
        ASSERT_EQ(onFirst.size(), 4u) << c.what;
        ASSERT_EQ(onSecond.size(), 4u) << c.what;
        // Each took 6 pictures of the one sequence: the 4 it showed, the one it holds and
        // the one it decodes; the 12 are three passes (or rounds). Each decodes on a
        // thread of its own, so which screen gets which picture depends on their timing,
        // but no picture is shown more often than three passes give it.
        std::map<int, int> times;
        for (const std::vector<int>* shown : {&onFirst, &onSecond})
            for (int picture : *shown)
                ++times[picture];
        for (const auto& [picture, count] : times)
            EXPECT_LE(count, 3) << c.what << ": picture " << picture;
        // Both controllers have the same seed, so with a sequence each they would show the same
        // pictures in the same order, shuffled or not.
        EXPECT_NE(onFirst, onSecond) << c.what << ": one sequence, not one each";
        EXPECT_TRUE(reports.empty()) << c.what << ": " << reports.front();
        fs::current_path(start_); // the folder's scan entered it
    }
}

TEST_F(ShowControllerTest, WithTheSamePictureTheFirstControllerLeadsTheOthersInPictureStyleAndTime)
{
    archive(4);
    test::WriteText(dir_.file("show.ini"), "[Setup]\n" + kFast + "SamePicture=1\n");
    // Prepared, as on Wayland, the screens take their first pictures as they start.
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "created");
        // Starts without a source, so the pictures come from the archive named in the environment,
        // as one sequence for both controllers.
        const auto pictures = std::make_shared<SharedPictureSource>(SharedPictureSource{nullptr, 2});
        const auto lockstep = std::make_shared<ShowLockstep>();
        RecordingSurface secondSurface;
        ManualTimer secondTimer;
        std::vector<int> onFirst, onSecond;
        auto first = makeController(surface, timer, onFirst, pictures, lockstep);
        // Seeded apart, so that only the lead makes their styles the same.
        const auto second = makeController(secondSurface, secondTimer, onSecond, pictures, lockstep, 8);
        if (prepared)
            ASSERT_TRUE(first->prepare() && second->prepare());
        else
            ASSERT_TRUE(first->create() && second->create());

        // The follower is activated first on purpose: it has to hold back until the leader starts,
        // which the next check sees in its empty record.
        second->activated();
        EXPECT_TRUE(onSecond.empty()) << "the second screen starts with the first";
        first->activated();
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(timer.enabled());
            EXPECT_FALSE(secondTimer.enabled()) << "the first screen's timer paces both";
            EXPECT_EQ(secondSurface.picShow().Style(), show().Style()) << "transition " << i;
            // Only the leader's timer is called. The follower's transitions are started through
            // the lockstep, which is why its record below can equal the leader's.
            first->timerFired();
        }
        EXPECT_EQ(onFirst, (std::vector<int>{1, 2, 3, 1, 2}));
        EXPECT_EQ(onSecond, onFirst);

        // The first screen gone, the second paces itself.
        first.reset();
        EXPECT_TRUE(secondTimer.enabled());
        second->timerFired();
        EXPECT_EQ(onSecond.back(), 3);
        EXPECT_TRUE(reports.empty()) << reports.front();
    }
}

TEST_F(ShowControllerTest, AFailingPictureIsReportedOnceAndTheShowGoesOnWithoutIt)
{
    // A background and four pictures, the third of them damaged after its header: it is
    // decoded ahead, fails, and is never taken again however often the archive comes round.
    archive(5, {3});
    ShowController& c = controller(kFast);
    ASSERT_TRUE(c.create());
    c.activated();
    for (int i = 0; i < 8; ++i)
        c.timerFired();
    // One activation and eight timer calls make nine transitions, three rounds of the three good
    // pictures. Record 3 leaves no gap and no repeated picture where it would have been.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 4, 1, 2, 4, 1, 2, 4}));
    ASSERT_EQ(reports.size(), 1u) << reports.back();
    // The space after the number keeps a longer one, such as 30, from matching.
    EXPECT_NE(reports[0].find("picture 3 "), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("bad Huffman code"), std::string::npos) << reports[0];

    // Without an archive, creation stops at once and the designed interval stays.
    reports.clear();
    fs::remove(dir_.file("show.scr"));
    ShowController& broken = controller(kFast);
    EXPECT_FALSE(broken.create());
    EXPECT_EQ(reports.size(), 1u);
    // This timer stood at 300 after the controller before, so 2000 shows that building a
    // controller sets the designed interval and that the failed create() did not change it.
    EXPECT_EQ(timer.interval(), 2000);
}

TEST_F(ShowControllerTest, TransparentPartsOfAPictureShowTheBackgroundColour)
{
    // A drawing whose left half is transparent, shown fitted and at natural size over a
    // background colour.
    archive(2);
    // 40 by 30 pixels of four bytes, each byte 20. The loop then sets the fourth, the alpha, to 0
    // for columns 0 to 19 and to 255 for columns 20 to 39.
    test::RgbaPicture drawing{40, 30, std::vector<std::uint8_t>(40 * 30 * 4, 20)};
    for (int y = 0; y < drawing.height; ++y)
        for (int x = 0; x < drawing.width; ++x)
            drawing.at(x, y)[3] = x < 20 ? 0 : 255;
    fs::create_directories(dir_.path() / "pics");
    test::PngOptions withAlpha;
    withAlpha.alpha = true;
    test::WriteBytes(dir_.file("pics/drawing.png"), test::EncodeTestPng(drawing, withAlpha));
    constexpr Rgb kColour{200, 40, 90};
    const std::string settings = kFast + "UseDirPic=1\nDirPic=" + dir_.file("pics") + "\nBkColor="
                               + std::to_string(kColour.toColorRef()) + "\n";
    for (const char* autoSize : {"0", "1"}) {
        ASSERT_TRUE(controller(settings + "AutoSize=" + autoSize + "\n").create()) << autoSize;
        const Bitmap24& shown = show().Picture().bitmap();
        // Both points lie near the outer edges at half height, away from the border in the middle,
        // where scaling may mix the two halves.
        EXPECT_EQ(shown.pixel(2, shown.height() / 2), kColour) << "AutoSize=" << autoSize;
        EXPECT_EQ(shown.pixel(shown.width() - 3, shown.height() / 2), (Rgb{20, 20, 20})) << "AutoSize=" << autoSize;
        EXPECT_TRUE(reports.empty()) << reports.front();
        fs::current_path(start_);
    }
}

TEST_F(ShowControllerTest, DesktopBackgroundOnlyWhereTheEnvironmentCapturesOne)
{
    archive(3);
    const struct {
        const char* what;
        bool captures;
        int backgroundWidth;
    } cases[] = {
        {"captured", true, 33},
        {"hosted: nothing to capture", false, kBaseWidth}, // the archive's record 0
    };
    for (const auto& c : cases) {
        // With no function set there is no desktop to capture, which is how a hosted show looks to
        // the controller.
        captureDesktop = nullptr;
        // 33 pixels is a width that no record here has: the three records are 10, 11 and 12 wide.
        if (c.captures)
            captureDesktop = [] { return Bitmap24(33, 22); };
        // The settings are left empty because kFast would switch the background picture off.
        ASSERT_TRUE(controller("").create()) << c.what;
        EXPECT_EQ(show().BgPicture().width(), c.backgroundWidth) << c.what;
        EXPECT_EQ(show().Picture().width(), kBaseWidth + 1) << c.what;
    }
}

// Pictures 100, 101, ... (the record a width tells), recording the threads that decode them.
class CountingPictures : public PictureSource {
public:
    std::vector<std::thread::id> decoders() const
    {
        const std::lock_guard hold(mutex_);
        return decoders_;
    }

private:
    int triesPerCall() const override { return 1; }
    std::optional<Entry> take() override { return Entry{100 + taken_++, {}}; }
    std::span<const std::uint8_t> read(const Entry&, ReadBuffer&) const override { return {}; }
    Bitmap24 decode(const Entry& entry, const PictureLoad&, ReadBuffer&) const override
    {
        const std::lock_guard hold(mutex_);
        decoders_.push_back(std::this_thread::get_id());
        return Bitmap24(kBaseWidth + entry.index, 8);
    }
    void failed(const Entry&) override {}

    int taken_ = 0;
    mutable std::mutex mutex_;
    mutable std::vector<std::thread::id> decoders_;
};

TEST_F(ShowControllerTest, TakesTheSharedSourceAndDecodesTheNextPictureOnAThreadOnceATransitionEnds)
{
    archive(2);
    auto source = std::make_shared<CountingPictures>();
    // A source that is already there is used as it is, so the pictures come from it and not from
    // the archive.
    pictures = std::make_shared<SharedPictureSource>(SharedPictureSource{source});
    ShowController& c = controller(kFast);
    ASSERT_TRUE(c.create());
    EXPECT_EQ(show().Picture().width(), kBaseWidth + 100) << "the first picture is there before the show starts";
    c.activated();
    // The first transition has run to 101; 102 decodes in the pause, before the timer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (source->decoders().size() < 3 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // 100 was shown, 101 is in place for the next transition and 102 was decoded during the pause,
    // before any timer call.
    EXPECT_EQ(source->decoders().size(), 3u);
    for (int i = 0; i < 3; ++i)
        c.timerFired();
    EXPECT_EQ(shown, (std::vector<int>{100, 101, 102, 103}));
    const std::vector<std::thread::id> decoders = source->decoders();
    // At least four and not an exact number: the four shown have been decoded, while those after
    // them may still be at work.
    ASSERT_GE(decoders.size(), 4u);
    for (std::size_t i = 0; i < decoders.size(); ++i)
        EXPECT_NE(decoders[i], std::this_thread::get_id()) << "picture " << 100 + i;
}

// Pictures 100, 101, ...; those from `firstHeld` on held in their decode until let go.
class HeldPictures : public PictureSource {
public:
    explicit HeldPictures(int firstHeld = 101) : firstHeld_(firstHeld) {}


    void letGo()
    {
        {
            // The flag is set under the mutex that the waiting decode checks it with, so the
            // wake-up cannot fall between its check and its wait.
            const std::lock_guard hold(mutex_);
            released_ = true;
        }
        released.notify_all();
    }

private:
    int triesPerCall() const override { return 1; }
    std::optional<Entry> take() override { return Entry{100 + taken_++, {}}; }
    std::span<const std::uint8_t> read(const Entry&, ReadBuffer&) const override { return {}; }
    Bitmap24 decode(const Entry& entry, const PictureLoad&, ReadBuffer&) const override
    {
        std::unique_lock hold(mutex_);
        // Waiting gives up the mutex, so letGo() can take it. The condition also covers a decode
        // that begins after letGo(): it does not wait at all.
        if (entry.index >= firstHeld_)
            released.wait(hold, [this] { return released_; });
        return Bitmap24(kBaseWidth + entry.index, 8);
    }
    void failed(const Entry&) override {}

    const int firstHeld_;
    int taken_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable released;
    bool released_ = false;
};

TEST_F(ShowControllerTest, PreparedTheShowWaitsForItsFirstPictureOnlyAtTheFirstActivation)
{
    // A window that opens on prepare() shows its background while the first picture
    // decodes; here that decode is held until the show has been prepared.
    archive(2);
    // Holds from 100 on, that is, from the very first picture.
    auto source = std::make_shared<HeldPictures>(100);
    pictures = std::make_shared<SharedPictureSource>(SharedPictureSource{source});
    ShowController& c = controller(kFast + "BkColor=255\n");
    // Runs on another thread, so that a prepare() that waits for the picture shows up as a timeout
    // and not as a test that never ends.
    auto prepared = std::async(std::launch::async, [&] { return c.prepare(); });
    const bool returned = prepared.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Checked without leaving the test: the future's destructor waits for the call, which could
    // not end if letGo() below were never reached.
    EXPECT_TRUE(returned) << "prepare() waited for the first picture";
    EXPECT_TRUE(show().Picture().isEmpty());
    EXPECT_FALSE(c.firstPictureReady());
    source->letGo();
    ASSERT_TRUE(prepared.get());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Letting go only allows the decode to finish on its own thread, so readiness has to be polled
    // for.
    while (!c.firstPictureReady() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(c.firstPictureReady());
    EXPECT_EQ(timer.interval(), 300) << "the settings are applied";
    // BkColor has red in its lowest byte, so 255 is pure red.
    EXPECT_EQ(show().Color(), (Rgb{255, 0, 0})) << "the background is there";
    EXPECT_FALSE(timer.enabled()) << "the show starts at the first activation";

    c.activated();
    EXPECT_EQ(shown, std::vector<int>{100});
    c.timerFired();
    EXPECT_EQ(shown, (std::vector<int>{100, 101}));
    EXPECT_TRUE(reports.empty()) << reports.front();
}

TEST_F(ShowControllerTest, AShowEndedWhileAPictureDecodesNeitherWaitsForItNorTakesIt)
{
    archive(2);
    // By default 100 decodes freely, so create() can finish, and 101 is the first to be held.
    auto source = std::make_shared<HeldPictures>();
    pictures = std::make_shared<SharedPictureSource>(SharedPictureSource{source});
    // Set here and read through `ending` on the thread that runs activated(), hence atomic.
    std::atomic<bool> endingNow = false;
    ending = [&endingNow] { return endingNow.load(); };
    ShowController& c = controller(kFast);
    ASSERT_TRUE(c.create());
    // The first transition runs to 100 at once; its completion finds 101 still decoding.
    endingNow = true;
    // Both steps are timed together, since either could wait for the held picture: the completion
    // of the first transition, and the destruction of the controller.
    auto ended = std::async(std::launch::async, [&] {
        c.activated();
        controller_.reset();
    });
    const bool inTime = ended.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    // Let go before get(): if the end did wait for the decode, the call could not finish
    // otherwise, and the test would hang instead of failing.
    source->letGo();
    ended.get();
    EXPECT_TRUE(inTime) << "the end waited for the decode";
    EXPECT_EQ(shown, std::vector<int>{100});
    // The picture in place is still the one shown: 101 was neither waited for nor put in its
    // place.
    EXPECT_EQ(show().Picture().width(), kBaseWidth + 100) << "the held picture was taken";
}

TEST_F(ShowControllerTest, InputEndsTheShowAndAPointerMovementOfThreePixels)
{
    archive(2);
    // The first position is only noted, and later ones are measured from it and not from the one
    // before: steps of one pixel end the show at 103, three from 100, while two pixels each way do
    // not. Upwards counts as well, from 100 to 97.
    const struct {
        std::vector<std::pair<int, int>> moves;
        int ends;
    } cases[] = {
        {{{100, 100}}, 0},
        {{{100, 100}, {102, 98}}, 0},
        {{{100, 100}, {101, 101}, {102, 102}, {103, 102}}, 1},
        {{{100, 100}, {100, 97}}, 1},
    };
    for (const auto& c : cases) {
        // The surface counts over the whole test, so each case starts from zero.
        surface.ends = 0;
        ShowController& show = controller("");
        for (const auto& [x, y] : c.moves)
            show.pointerMoved(x, y);
        EXPECT_EQ(surface.ends, c.ends) << c.moves.size() << " moves";
    }
    surface.ends = 0;
    controller("").inputReceived();
    EXPECT_EQ(surface.ends, 1);
}

TEST_F(ShowControllerTest, OverridesApplyOverTheFileForThisRun)
{
    archive(3);
    // Added before the controller is made, since makeController() hands the overrides over as they
    // are then.
    overrides.add([](ShowSettings& s) { s.txTimer = 900; });
    overrides.add([](ShowSettings& s) { s.fixedStyle = 42; });
    ShowController& c = controller(kFast + "TxRandomStyle=1\n");
    ASSERT_TRUE(c.create());
    // The file says 300 and the override wins.
    EXPECT_EQ(timer.interval(), 900);
    c.activated();
    EXPECT_EQ(show().Style(), 42);
    c.timerFired();
    EXPECT_EQ(show().Style(), 42) << "a fixed style, not a random one";
    // The file still holds exactly what was written: overrides are not saved into it.
    EXPECT_EQ(test::ReadText(dir_.file("show.ini")), "[Setup]\n" + kFast + "TxRandomStyle=1\n");
}

// The widths of the next `count` pictures the show takes, starting it first.
std::vector<int> widthsShown(ShowController& c, TCustomPicShow& show, int count)
{
    std::vector<int> widths;
    for (int i = 0; i < count; ++i) {
        // Read before the step, as the picture waiting to be shown; a show without one gives 0.
        // create() must have run already. A count of 3 means one activation and two timer calls.
        widths.push_back(show.Picture().width());
        i == 0 ? c.activated() : c.timerFired();
    }
    return widths;
}

TEST_F(ShowControllerTest, AProgramWithoutArchiveShowsAFolderUnderItsOwnNameOverItsOwnBackground)
{
    const std::string folder = dir_.file("pics");
    fs::create_directories(folder);
    test::WriteBytes(folder + "/a.jpg", test::MakeJpeg(50, 8));
    test::WriteBytes(dir_.file("tile.jpg"), test::MakeJpeg(33, 8));
    archiveFile_.clear(); // the program's own, and the test program carries none
    const struct {
        const char* what;
        std::string settings;
        bool fromCommandLine; // the folder given as --image-dir does
        int backgroundWidth;  // 0: the colour alone
    } cases[] = {
        {"UseDirPic", "UseDirPic=1\nDirPic=" + folder + "\n", false, 0},
        {"--image-dir", "", true, 0},
        {"BkBmp", "UseDirPic=1\nDirPic=" + folder + "\nUseBkDesk=0\nBkBmp=" + dir_.file("tile.jpg") + "\n", false, 33},
    };
    for (const auto& c : cases) {
        // Starts each case without the folder that the command line case adds.
        overrides = {};
        if (c.fromCommandLine)
            overrides.add([&](ShowSettings& s) {
                s.useDirPic = true;
                s.dirPic = folder;
            });
        reports.clear();
        this->show().SetBgPicture(nullptr); // the surface outlives each controller
        // Written out without UseBkBmp=0, so that the BkBmp case can load its tile. The local name
        // hides the fixture's show(), hence this->show() for the picture show.
        ShowController& show = controller("TxStep=100\nTxDelay=0\nTxTimer=300\nBkColor=255\n" + c.settings);
        ASSERT_TRUE(show.create()) << c.what << ": " << (reports.empty() ? "" : reports.front());
        EXPECT_EQ(surface.titles.back(), "Vistrel") << c.what;
        EXPECT_EQ(this->show().BgPicture().width(), c.backgroundWidth) << c.what;
        EXPECT_EQ(this->show().Color(), (Rgb{255, 0, 0})) << c.what;
        // The folder holds one picture, which comes round each time.
        EXPECT_EQ(widthsShown(show, this->show(), 3), (std::vector<int>{50, 50, 50})) << c.what;
        EXPECT_TRUE(reports.empty()) << c.what << ": " << reports.front();
        fs::current_path(start_);
    }

    // A file named as the bundle that holds no archive is named as such.
    overrides = {};
    // A picture file stands in for the bundle. Unlike an empty name, a name without an archive
    // behind it stops creation, even though the settings give a folder with a picture.
    archiveFile_ = dir_.file("tile.jpg");
    reports.clear();
    EXPECT_FALSE(controller("UseDirPic=1\nDirPic=" + folder + "\n").create());
    EXPECT_EQ(reports, (std::vector<std::string>{"\"" + archiveFile_ + "\" holds no picture archive"}));
}

TEST_F(ShowControllerTest, AFolderWithNothingToShowIsReportedOnceAndTheArchiveShowsInstead)
{
    archive(3);
    fs::create_directories(dir_.file("empty"));
    fs::create_directories(dir_.file("broken"));
    // One file with no bytes and one with the wrong contents: both have a picture's suffix, so the
    // scan takes them and only loading them fails.
    test::WriteText(dir_.file("broken/zero.jpg"), "");
    test::WriteText(dir_.file("broken/text.jpg"), "not a picture");
    const struct {
        const char* what;
        std::string folder;
        const char* says;
        std::size_t failures; // reported before it, one each
    } folders[] = {
        {"missing", dir_.file("missing"), "cannot be opened", 0},
        {"empty", dir_.file("empty"), "holds no picture that can be shown", 0},
        {"only broken files", dir_.file("broken"), "holds no picture that can be shown", 2},
    };
    for (const auto& f : folders)
        for (const bool withArchive : {true, false}) {
            SCOPED_TRACE(std::string(f.what) + (withArchive ? ", with an archive" : ", without"));
            archiveFile_ = withArchive ? dir_.file("show.scr") : "";
            reports.clear();
            ShowController& show = controller(kFast + "UseDirPic=1\nDirPic=" + f.folder + "\n");
            ASSERT_TRUE(show.create()) << (reports.empty() ? "" : reports.front());
            const std::vector<int> widths = widthsShown(show, this->show(), 3);
            // Read after three pictures were asked for, so a folder tried again on the way would
            // show as extra reports. For the broken folder it is 2 + 1: one for each file, then
            // the one about the folder, which comes last.
            ASSERT_EQ(reports.size(), f.failures + 1) << testing::PrintToString(reports);
            const std::string& told = reports.back();
            EXPECT_NE(told.find("\"" + f.folder + "\" " + f.says), std::string::npos) << told;
            if (withArchive) {
                EXPECT_NE(told.find("the program's own pictures are shown instead"), std::string::npos) << told;
                // The archive's records 1 and 2 in turn; record 0 is its background.
                EXPECT_EQ(widths, (std::vector<int>{11, 12, 11}));
                EXPECT_EQ(surface.titles.back(), "Title");
            } else {
                EXPECT_EQ(told.find("instead"), std::string::npos) << told;
                EXPECT_EQ(widths, (std::vector<int>{0, 0, 0})) << "the background alone";
            }
            fs::current_path(start_);
        }
}

TEST_F(ShowControllerTest, ABackgroundThatFailsIsReportedOnceAndThePicturesGoOnOverTheColour)
{
    archive(3);
    // A readable file that is no picture and has no picture's name, beside a second one that
    // differs by having the name.
    test::WriteText(dir_.file("passwd"), "root:x:0:0:root:/root:/bin/bash\n");
    test::WriteText(dir_.file("text.jpg"), "not a picture");
    const struct {
        const char* what;
        std::string file;
        int backgroundWidth; // 0: the colour alone
    } cases[] = {
        {"not a picture", dir_.file("passwd"), 0},
        {"a text named .jpg", dir_.file("text.jpg"), 0},
        {"no such file: the archive's record 0", dir_.file("missing.jpg"), kBaseWidth},
    };
    for (const auto& c : cases) {
        reports.clear();
        show().SetBgPicture(nullptr); // the surface outlives each controller
        ShowController& show = controller("TxStep=100\nTxDelay=0\nTxTimer=300\nUseBkDesk=0\nBkBmp=" + c.file +
                                          "\nBkColor=255\n");
        // A failed background does not stop creation, and that holds for all three cases.
        ASSERT_TRUE(show.create()) << c.what << ": " << (reports.empty() ? "" : reports.front());
        // Only the file that does not exist falls back to the archive's record 0, 10 pixels wide;
        // one that is there but cannot be decoded leaves the colour alone.
        EXPECT_EQ(this->show().BgPicture().width(), c.backgroundWidth) << c.what;
        EXPECT_EQ(this->show().Color(), (Rgb{255, 0, 0})) << c.what;
        EXPECT_EQ(timer.interval(), 300) << c.what << ": the settings after it apply";
        EXPECT_EQ(widthsShown(show, this->show(), 3), (std::vector<int>{11, 12, 11})) << c.what;
        // Checked after the transitions, so the background is not tried and reported again as the
        // show goes on.
        ASSERT_EQ(reports.size(), 1u) << c.what;
        EXPECT_NE(reports[0].find("background"), std::string::npos) << reports[0];
        EXPECT_NE(reports[0].find("\"" + c.file + "\""), std::string::npos) << reports[0];
    }
}

TEST_F(ShowControllerTest, AnInstalledProgramWithoutArchiveShowsThePicturesFolderThenTheSample)
{
    archive(3); // the sample archive: records 1 and 2 are 11 and 12 pixels wide
    const std::string pictures = dir_.file("Pictures");
    fs::create_directories(pictures + "/trip");
    fs::create_directories(pictures + "/.cache");
    fs::create_directories(dir_.file("empty"));
    // Each picture has a width of its own: 50 is the one expected, while 60 or 70 would mean that
    // a hidden file or a hidden folder was read.
    test::WriteBytes(pictures + "/trip/a.jpg", test::MakeJpeg(50, 8));
    test::WriteBytes(pictures + "/.hidden.jpg", test::MakeJpeg(60, 8));
    test::WriteBytes(pictures + "/.cache/b.jpg", test::MakeJpeg(70, 8));
    // Lies beside the Pictures folder and tells the case with a folder set: 80 twice, and no 50,
    // shows that subfolders are not entered there.
    test::WriteBytes(dir_.file("own.jpg"), test::MakeJpeg(80, 8));
    struct Case {
        const char* what;
        std::string archive;     // named; empty: the program's own, and the test has none
        std::string folder;      // the pictures folder xdg-user-dir gives
        std::string settings;    // empty: kFast
        bool installed;
        bool created;
        std::vector<int> widths; // of the pictures shown in turn
        int foldersAsked;
        std::string title;
        int backgroundWidth = 0; // 0: the colour alone
    };
    // A background picture without a desktop to capture: the archive's record 0, if any.
    const std::string background = "TxStep=100\nTxDelay=0\nTxTimer=300\n";
    // A folder set or an archive named comes first, and the pictures folder is then not even asked
    // for. Otherwise it is asked for once, and the sample archive steps in if there is none or
    // nothing in it. With the pictures folder in use the sample lends neither its title nor its
    // background.
    const Case cases[] = {
        {"pictures folder, subfolders, no hidden ones", "", pictures, "", true, true, {50, 50, 50}, 1, "Vistrel"},
        {"pictures folder, nothing of the sample behind", "", pictures, background, true, true, {50}, 1, "Vistrel"},
        {"no pictures folder", "", "", "", true, true, {11, 12, 11}, 1, "Title"},
        {"no pictures folder, the sample's background", "", "", background, true, true, {11}, 1, "Title", kBaseWidth},
        {"no picture in it", "", dir_.file("empty"), "", true, true, {11, 12, 11}, 1, "Title"},
        {"a folder set", "", pictures, kFast + "UseDirPic=1\nDirPic=" + dir_.path().string() + "\n", true, true,
         {80, 80}, 0, "Vistrel"},
        {"an archive named", dir_.file("show.scr"), pictures, "", true, true, {11, 12}, 0, "Title"},
        {"not installed", "", pictures, "", false, false, {}, 0, ""},
    };
    for (const Case& c : cases) {
        int foldersAsked = 0;
        // Left unset, this stands for a program that is not installed: no pictures folder, no
        // sample, and creation fails.
        defaultPictures.reset();
        // Counts the calls, since the lookup should happen at most once in a start.
        if (c.installed)
            defaultPictures = DefaultPictures{[&] { ++foldersAsked; return c.folder; }, dir_.file("show.scr")};
        archiveFile_ = c.archive;
        reports.clear();
        this->show().SetBgPicture(nullptr); // the surface outlives each controller
        ShowController& show = controller(c.settings.empty() ? kFast : c.settings);
        ASSERT_EQ(show.create(), c.created) << c.what;
        EXPECT_EQ(foldersAsked, c.foldersAsked) << c.what;
        if (!c.created) {
            ASSERT_EQ(reports.size(), 1u) << c.what;
            EXPECT_NE(reports[0].find("no picture archive"), std::string::npos) << reports[0];
            // Nothing was created here, so there is no picture to step through and no folder was
            // entered.
            continue;
        }
        EXPECT_EQ(surface.titles.back(), c.title) << c.what;
        EXPECT_EQ(this->show().BgPicture().width(), c.backgroundWidth) << c.what;
        std::vector<int> widths;
        // As many steps as widths expected: a single one means the activation alone.
        for (std::size_t i = 0; i < c.widths.size(); ++i) {
            widths.push_back(this->show().Picture().width());
            i == 0 ? show.activated() : show.timerFired();
        }
        EXPECT_EQ(widths, c.widths) << c.what;
        EXPECT_TRUE(reports.empty()) << c.what << ": " << reports.front();
        fs::current_path(start_);
    }
}

} // namespace
} // namespace vistrel
