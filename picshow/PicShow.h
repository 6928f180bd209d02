#pragma once

#include "picshow/PicShowHost.h"
#include "picshow/ThreadServices.h"
#include "platform/raster/Bitmap.h"
#include "platform/raster/Color.h"
#include "platform/raster/Picture.h"
#include "platform/raster/Random.h"
#include "platform/raster/Rect.h"
#include "platform/raster/Region.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vistrel {

class TAnimateThread;
class TCustomPicShow;

using TShowStyle = std::uint8_t;
enum TBackgroundMode { bmNone, bmTiled, bmStretched, bmCentered };
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

using TNotifyEvent = std::function<void(TCustomPicShow& sender)>;
// Picture is the incoming picture (NewPic), Screen the frame being composed.
using TCustomDrawEvent =
    std::function<void(TCustomPicShow& sender, const Bitmap24& picture, Bitmap24& screen)>;

// A windowless picture control: shows Screen over a background on its host's surface
// and changes to `Picture` by an animated transition. Everything runs on the main
// thread; a threaded run only paces its frames on a worker (TAnimateThread).
class TCustomPicShow {
public:
    explicit TCustomPicShow(PicShowHost& host);
    virtual ~TCustomPicShow();
    TCustomPicShow(const TCustomPicShow&) = delete;
    TCustomPicShow& operator=(const TCustomPicShow&) = delete;

    // The owned pictures. Loading into them or assigning raises the change handling.
    vistrel::Picture& Picture() { return picture_; }
    const vistrel::Picture& Picture() const { return picture_; }
    void SetPicture(const vistrel::Picture* value); // nullptr clears the graphic
    vistrel::Picture& BgPicture() { return bgPicture_; }
    const vistrel::Picture& BgPicture() const { return bgPicture_; }
    void SetBgPicture(const vistrel::Picture* value);

    TBackgroundMode BgMode() const { return bgMode_; }
    void SetBgMode(TBackgroundMode value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool StretchFine() const { return stretchFine_; }
    void SetStretchFine(bool value);
    bool Threaded() const { return threaded_; }
    void SetThreaded(bool value) { threaded_ = value; }
    TThreadPriority ThreadPriority() const { return threadPriority_; }
    void SetThreadPriority(TThreadPriority value) { threadPriority_ = value; }
    bool Manual() const { return manual_; }
    void SetManual(bool value);
    TShowStyle Style() const { return style_; }
    void SetStyle(TShowStyle value) { style_ = value; }
    std::uint16_t Step() const { return step_; }
    void SetStep(std::uint16_t value); // 0 becomes 1, above 100 becomes 100
    std::uint16_t Delay() const { return delay_; }
    void SetDelay(std::uint16_t value) { delay_ = value; }
    bool Reverse() const { return reverse_; }
    void SetReverse(bool value) { reverse_ = value; }
    // What the random styles draw from: the component's own generator (seeded 1) unless
    // another is given, which must then outlive the component or be replaced first.
    void SetRandom(Random& value) { random_ = &value; }

    // Position of the running transition, 0..100; writing it composes a frame.
    std::uint8_t Progress() const { return progress_; }
    void SetProgress(int value);
    // A transition is under way (from Execute until it completes or is stopped).
    bool Busy() const { return busy_; }

    // What the platform's control carries: the position in the parent, alignment and
    // the colour painted under everything.
    int Left() const { return bounds_.left; }
    int Top() const { return bounds_.top; }
    int Width() const { return bounds_.width(); }
    int Height() const { return bounds_.height(); }
    Rect BoundsRect() const { return bounds_; }
    Rect ClientRect() const { return {0, 0, Width(), Height()}; }
    // Moves or resizes the control; a size change runs the size handling.
    void SetBounds(int left, int top, int width, int height);
    TAlign Align() const { return align_; }
    void SetAlign(TAlign value) { align_ = value; }
    Rgb Color() const { return color_; }
    void SetColor(Rgb value);

    void Execute();
    void Stop();
    void Clear();

    // The frame the control shows, and where it shows it at natural size.
    const Bitmap24& Screen() const { return screen_; }
    const Rect& PicRect() const { return picRect_; }
    // Whether the incoming picture of a transition (NewPic) is held; OldPic's memory is
    // kept for the next transition.
    bool HoldsTransitionBitmaps() const { return !newPic_.isEmpty(); }
    // The client area as last painted (the display's pixel format).
    const BitmapXrgb& PaintBuffer() const;

    // Messages from the platform's control, main thread.
    // Paints the invalid rectangles (client coordinates) and presents them.
    void WMPaint(std::span<const Rect> invalid);
    void WMMouseEnter();
    void WMMouseLeave();

    TNotifyEvent OnChange;
    TNotifyEvent OnProgress;
    TNotifyEvent OnComplete;
    TCustomDrawEvent OnCustomDraw;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TCustomDrawEvent OnBeforeNewFrame;
    TCustomDrawEvent OnAfterNewFrame;

protected:
    virtual void PictureChanged();
    void BgPictureChanged();
    // Marks `area` (picture coordinates) invalid on the host, mapped as Paint shows it.
    void InvalidateArea(Rect area);
    void CalcPicRect();
    void AdjustClientSize();
    void Paint(std::span<const Rect> invalid);
    void UpdateFrame();

    void PrepareTransition();
    void Animate();
    void StepProgress();
    void AnimationComplete();
    bool EndReached() const;

private:
    friend class TAnimateThread;

    void invalidateWhole();
    void sizeChanged();
    void freeTransitionBitmaps();
    // Runs `code` of a transition; should it fail, the transition ends (unless a handler
    // destroyed the component) and the failure goes on to the caller.
    void runOrEndTransition(const std::function<void()>& code);
    // The area of the client where Screen is drawn (PicRect, fitted or whole client).
    Rect screenTarget() const;
    // Where Paint draws Screen, empty when there is none.
    Rect screenDrawnArea() const;
    // The host's buffer when it gives one, else the component's own, the client's size.
    BitmapXrgb& paintTarget();
    // Colour and background picture within `limit` of `buffer`.
    void paintBackground(BitmapXrgb& buffer, const Rect& limit);
    // Invalidates what the last frame drew outside `drawn`, this frame's areas, and
    // keeps `drawn` for the next frame.
    void invalidateUndrawn(std::vector<Rect>& drawn);
    void runLoop();
    void workerEnded(const std::string* failure);
    void endWorkerForGood();

    PicShowHost& host_;
    vistrel::Picture picture_;
    vistrel::Picture bgPicture_;
    TBackgroundMode bgMode_ = bmTiled;
    bool autoSize_ = true;
    bool center_ = false;
    bool stretch_ = false;
    bool stretchFine_ = false;
    bool threaded_ = true;
    TThreadPriority threadPriority_ = tpNormal;
    std::atomic<bool> manual_ = false;
    TShowStyle style_ = 51;
    std::uint16_t step_ = 4;
    std::atomic<std::uint16_t> delay_ = 40;
    std::atomic<std::uint8_t> progress_ = 0;
    std::atomic<bool> reverse_ = false;
    bool busy_ = false;
    Random ownRandom_;
    Random* random_ = &ownRandom_;

    Rect bounds_{0, 0, 100, 100};
    TAlign align_ = alNone;
    Rgb color_{255, 255, 255};

    Bitmap24 screen_;
    Rect picRect_;
    std::shared_ptr<TAnimateThread> animThread_;
    bool painting_ = false;
    BitmapXrgb paintBuffer_; // unused while the host gives its own
    std::atomic<bool> stopping_ = false;
    bool destroying_ = false;
    Bitmap24 oldPic_;
    vistrel::Picture newPic_; // shares the graphic of Picture at Execute
    std::vector<Rect> lastFrameDrawn_; // picture areas the last frame invalidated
    // Where Screen may differ from OldPic after the last frame of this transition;
    // empty until a frame has been composed on it.
    std::optional<Region> screenDiffersFromOldPic_;

    // Expires with the component: a driver that called a handler checks it before it
    // touches the component again, as the handler may have destroyed it.
    const std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);

    // Identifies the transition of each Execute, so that a loop or worker of an earlier
    // one never drives or completes a later one.
    std::uint64_t transitionId_ = 0;
    std::uint64_t loopTransition_ = 0; // the transition a message-pumping loop drives
};

// The component with its properties published; nothing to add in C++.
class TPicShow : public TCustomPicShow {
public:
    using TCustomPicShow::TCustomPicShow;
};

} // namespace vistrel
