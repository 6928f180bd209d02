// The transition run of TCustomPicShow: Execute, the frames, the two drivers (worker
// and message-pumping loop), completion and Stop.
#include "picshow/PicShow.h"

#include "picshow/AnimateThread.h"
#include "picshow/FrameBuilder.h"
#include "picshow/PaintSnapshot.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace vistrel {

namespace {

// Sets a flag of the component for the lifetime of a scope and restores the old value
// whatever happens, unless a handler destroyed the component meanwhile.
template <typename Flag, typename Value>
class ScopedValue {
public:
    ScopedValue(Flag& flag, Value value, std::weak_ptr<const int> alive)
        : flag_(flag), old_(flag), alive_(std::move(alive))
    {
        flag_ = value;
    }
    ~ScopedValue()
    {
        if (!alive_.expired())
            flag_ = old_;
    }
    ScopedValue(const ScopedValue&) = delete;
    ScopedValue& operator=(const ScopedValue&) = delete;

private:
    Flag& flag_;
    Value old_;
    std::weak_ptr<const int> alive_;
};

} // namespace

void TCustomPicShow::Execute()
{
    if (busy_ || picture_.isEmpty())
        return;
    busy_ = true;
    ++transitionId_;
    runOrEndTransition([this] {
        PrepareTransition();
        if (!manual_)
            Animate();
    });
}

void TCustomPicShow::runOrEndTransition(const std::function<void()>& code)
{
    const std::weak_ptr<const int> alive = lifetime_;
    try {
        code();
    } catch (...) {
        if (!alive.expired()) {
            freeTransitionBitmaps();
            busy_ = false;
        }
        throw;
    }
}

void TCustomPicShow::PrepareTransition()
{
    const int w = picture_.width(), h = picture_.height();
    // OldPic's memory is kept from the last transition of the same size: fresh
    // frame-sized memory costs mostly page faults.
    if (oldPic_.width() == w && oldPic_.height() == h)
        oldPic_.fill(oldPic_.rect(), color_);
    else
        oldPic_ = Bitmap24(w, h, color_);
    screen_.resize(w, h, color_);
    CalcPicRect();
    SnapshotScaled(oldPic_, PaintBuffer(), screenTarget());
    // The picture's graphic is immutable: sharing it keeps NewPic as it was even when
    // Picture changes during the run, without a frame-sized copy.
    newPic_.assign(picture_);
    lastFrameDrawn_.clear();
    screenDiffersFromOldPic_.reset();
    SetProgress(reverse_ ? 100 : 0);
}

void TCustomPicShow::SetProgress(int value)
{
    value = std::clamp(value, 0, 100);
    if (!busy_ || value == progress_)
        return;
    if (value < progress_ && !painting_)
        InvalidateArea(screen_.rect());
    progress_ = std::uint8_t(value);
    UpdateFrame();
    if (OnProgress && !destroying_)
        OnProgress(*this);
}

void TCustomPicShow::UpdateFrame()
{
    auto event = [this](const TCustomDrawEvent& handler) {
        std::function<void(const Bitmap24&, Bitmap24&)> call;
        if (handler)
            call = [this, &handler](const Bitmap24& picture, Bitmap24& screen) {
                handler(*this, picture, screen);
            };
        return call;
    };
    // The frame's own share of NewPic: a handler may stop the run and change Picture,
    // dropping every other share while the frame still reads it.
    const vistrel::Picture newPic = newPic_;
    std::vector<Rect> drawn;
    // Taken out of the component: a before-frame handler may start another transition.
    const std::optional<Region> differsFromOldPic = std::exchange(screenDiffersFromOldPic_, std::nullopt);
    Region drawnOver;
    FrameInputs in{
        .Screen = screen_,
        .OldPic = oldPic_,
        .NewPic = newPic.bitmap(),
        .random = *random_,
        .style = style_,
        .step = step_,
        .reverse = reverse_,
        .invalidateArea =
            [this, &drawn](const Rect& area) {
                drawn.push_back(area);
                InvalidateArea(area);
            },
        .onBeforeNewFrame = {},
        .onCustomDraw = event(OnCustomDraw),
        .onAfterNewFrame = event(OnAfterNewFrame),
        .differsFromOldPic = differsFromOldPic ? &*differsFromOldPic : nullptr,
        .drawnOver = &drawnOver,
    };
    if (OnBeforeNewFrame)
        in.onBeforeNewFrame = [this, &in](const Bitmap24& picture, Bitmap24& screen) {
            OnBeforeNewFrame(*this, picture, screen);
            // What the handler set applies to the frame it is in.
            in.style = style_;
            in.step = step_;
        };
    int progress = progress_;
    const bool composed = ComposeFrame(in, progress);
    progress_ = std::uint8_t(progress);
    // A frame that ended early may have had Screen resized for another transition.
    if (!composed)
        return;
    screenDiffersFromOldPic_ = std::move(drawnOver);
    invalidateUndrawn(drawn);
    if (!painting_ && !destroying_)
        host_.updateNow();
}

void TCustomPicShow::invalidateUndrawn(std::vector<Rect>& drawn)
{
    // What the frame before drew and this one did not shows OldPic again (a fold strip
    // that narrows, say), so it changed too.
    for (const Rect& area : lastFrameDrawn_) {
        const auto covers = [&](const Rect& r) { return IntersectRect(r, area) == area; };
        if (!area.isEmpty() && std::none_of(drawn.begin(), drawn.end(), covers))
            InvalidateArea(area);
    }
    lastFrameDrawn_ = std::move(drawn);
}

void TCustomPicShow::StepProgress()
{
    if (!reverse_)
        SetProgress(progress_ + step_);
    else if (progress_ < step_)
        SetProgress(0);
    else
        SetProgress(progress_ - step_);
}

bool TCustomPicShow::EndReached() const
{
    return reverse_ ? progress_ == 0 : progress_ == 100;
}

void TCustomPicShow::Animate()
{
    // A loop further up the stack still drives this transition (Manual was set and
    // cleared inside one of its message handlers): it simply carries on.
    if (loopTransition_ == transitionId_)
        return;
    // A worker that saw Manual set may still be on its way out; it must neither drive
    // nor complete the resumed transition.
    if (animThread_) {
        animThread_->Terminate();
        animThread_->Detach();
        animThread_.reset();
    }
    if (threaded_)
        animThread_ = TAnimateThread::Start(*this, host_.threads(), threadPriority_);
    else
        runLoop();
}

void TCustomPicShow::runLoop()
{
    ThreadServices& threads = host_.threads();
    const std::uint64_t id = transitionId_;
    const std::weak_ptr<const int> alive = lifetime_;
    ScopedValue<std::uint64_t, std::uint64_t> driving(loopTransition_, id, alive);
    // A handler may stop this transition, start another one or destroy the component.
    auto stillDriving = [&] {
        return !alive.expired() && busy_ && !manual_ && !stopping_ && transitionId_ == id;
    };
    bool finished = false;
    do {
        const std::uint32_t t0 = threads.tickCount();
        StepProgress();
        if (alive.expired())
            return;
        finished = EndReached();
        if (!finished) {
            do
                threads.processMessages();
            while (stillDriving() && threads.tickCount() - t0 <= delay_);
        }
    } while (!finished && stillDriving());
    if (finished && busy_ && transitionId_ == id)
        AnimationComplete();
}

void TCustomPicShow::AnimationComplete()
{
    animThread_.reset();
    if (!stopping_ && manual_)
        return;
    busy_ = false;
    freeTransitionBitmaps();
    if (OnComplete && !destroying_ && !stopping_)
        OnComplete(*this);
}

void TCustomPicShow::workerEnded(const std::string* failure)
{
    if (!failure) {
        const std::weak_ptr<const int> alive = lifetime_;
        const auto handlerFailure = FailureOf([this] { AnimationComplete(); });
        // Said like a failed frame, unless the completion handler destroyed the component.
        if (handlerFailure && !alive.expired())
            host_.reportFailure(*handlerFailure);
        return;
    }
    // A frame failed under the worker: end the transition cleanly and say why.
    animThread_.reset();
    busy_ = false;
    freeTransitionBitmaps();
    if (!destroying_)
        host_.reportFailure(*failure);
}

void TCustomPicShow::Stop()
{
    if (!busy_ || stopping_)
        return;
    ScopedValue<std::atomic<bool>, bool> stopping(stopping_, true, lifetime_);
    if (animThread_)
        endWorkerForGood();
    else
        AnimationComplete();
}

void TCustomPicShow::endWorkerForGood()
{
    std::shared_ptr<TAnimateThread> worker = animThread_;
    worker->Terminate();
    if (worker->InStep()) {
        // Called from a handler of the worker's own step: the worker waits for this
        // very call, so waiting for it would never end. Cut it off and complete here.
        worker->Detach();
        AnimationComplete();
        return;
    }
    // Its pending step sees Stopping (or the component going) and does nothing; its
    // completion runs AnimationComplete.
    host_.threads().waitServing([&] { return worker->Ended(); });
}

void TCustomPicShow::freeTransitionBitmaps()
{
    // OldPic's memory stays for the next transition of the same size.
    newPic_.clear();
}

} // namespace vistrel
