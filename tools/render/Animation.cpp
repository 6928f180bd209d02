#include "tools/render/Animation.h"

#include "tools/render/FrameRender.h"
#include "tools/vips/VipsPicture.h"

#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>

namespace vistrel {

namespace {

// How long a picture stands once a transition has brought it.
constexpr int kStandMs = 1000;

// What encoding holds for each pixel of a cell, measured (WebP at 1024 x 1024 and
// 2048 x 2048): the pictures, the component's bitmaps, the frames in flight and the
// encoder's canvases. Cells are bounded so that this stays within kMemoryLimit.
constexpr std::int64_t kBytesPerCellPixel = 64;
constexpr std::int64_t kMemoryLimit = std::int64_t(512) << 20;
constexpr std::int64_t kMaxCellPixels = kMemoryLimit / kBytesPerCellPixel;

// The progress of each frame of a run: Step apart, ending at 100.
std::vector<int> runProgress(int step)
{
    std::vector<int> progress;
    for (int p = step; p < 100; p += step)
        progress.push_back(p);
    progress.push_back(100);
    return progress;
}

// The animation as one libvips image of its frames one below the other, as libvips keeps
// the pages of an animation, whose pixels are made when the encoder asks for them: each
// frame is made once, when its first row is wanted, and dropped once every pixel of it
// has been handed over. The encoder walks the image top to bottom, so only the frames
// its threads' strips reach are held.
class FramePages {
public:
    FramePages(AnimationFrames& frames, const FrameProgress& progress) : frames_(frames), progress_(progress) {}

    VipsPicture image()
    {
        VipsPicture pages(vips_image_new());
        vips_image_init_fields(pages.get(), frames_.width(), frames_.height() * int(frames_.count()), 3,
                               VIPS_FORMAT_UCHAR, VIPS_CODING_NONE, VIPS_INTERPRETATION_sRGB, 1.0, 1.0);
        CheckVips(vips_image_pipelinev(pages.get(), VIPS_DEMAND_STYLE_THINSTRIP, nullptr),
                  "the frames cannot be handed to the encoder");
        CheckVips(vips_image_generate(pages.get(), nullptr, &FramePages::generate, nullptr, this, nullptr),
                  "the frames cannot be handed to the encoder");
        vips_image_set_int(pages.get(), "page-height", frames_.height());
        vips_image_set_array_int(pages.get(), "delay", frames_.delays().data(), int(frames_.delays().size()));
        vips_image_set_int(pages.get(), "loop", 0);
        return pages;
    }

    // What went wrong while making a frame, raised in place of the encoder's error.
    void rethrowFailure() const
    {
        if (!failure_)
            return;
        vips_error_clear();
        std::rethrow_exception(failure_);
    }

private:
    struct Held {
        Bitmap24 frame;
        std::int64_t pixelsLeft; // not yet handed to the encoder
    };

    static int generate(VipsRegion* region, void*, void* self, void*, gboolean*)
    {
        return static_cast<FramePages*>(self)->fill(region) ? 0 : -1;
    }

    bool fill(VipsRegion* region)
    {
        const std::lock_guard lock(mutex_);
        if (failure_)
            return false;
        try {
            const VipsRect area = region->valid;
            const int height = frames_.height();
            for (int y = area.top; y < area.top + area.height; ++y) {
                Held& held = frameAt(std::size_t(y / height));
                const std::uint8_t* bgr = held.frame.row(y % height) + 3 * std::size_t(area.left);
                auto* rgb = reinterpret_cast<std::uint8_t*>(VIPS_REGION_ADDR(region, area.left, y));
                for (int x = 0; x < area.width; ++x, bgr += 3, rgb += 3) {
                    rgb[0] = bgr[2];
                    rgb[1] = bgr[1];
                    rgb[2] = bgr[0];
                }
                held.pixelsLeft -= area.width;
            }
            dropDone();
            return true;
        } catch (...) {
            failure_ = std::current_exception();
            return false;
        }
    }

    Held& frameAt(std::size_t index)
    {
        if (index < firstHeld_)
            throw std::logic_error("the encoder asked for a frame it had already taken");
        while (firstHeld_ + held_.size() <= index) {
            held_.push_back({frames_.next(), std::int64_t(frames_.width()) * frames_.height()});
            if (progress_)
                progress_(firstHeld_ + held_.size(), frames_.count());
        }
        return held_[index - firstHeld_];
    }

    void dropDone()
    {
        while (!held_.empty() && held_.front().pixelsLeft == 0) {
            held_.pop_front();
            ++firstHeld_;
        }
    }

    AnimationFrames& frames_;
    const FrameProgress& progress_;
    std::mutex mutex_;
    std::deque<Held> held_;
    std::size_t firstHeld_ = 0;
    std::exception_ptr failure_;
};

} // namespace

void checkAnimationSize(const RenderOptions& options)
{
    const std::string cell = std::to_string(options.cellWidth) + "x" + std::to_string(options.cellHeight);
    const std::int64_t pixels = std::int64_t(options.cellWidth) * options.cellHeight;
    if (pixels > kMaxCellPixels)
        throw UsageError("--animate with cells of " + cell + " would take about " +
                         std::to_string(pixels * kBytesPerCellPixel >> 20) + " MB of memory; cells of at most " +
                         std::to_string(kMaxCellPixels) + " pixels (3840x2160, say) stay within " +
                         std::to_string(kMemoryLimit >> 20) + " MB");
    // The encoder takes the frames as one image, one below the other.
    const std::int64_t frames =
        1 + std::int64_t(options.styles.size()) * std::int64_t(runProgress(options.step).size());
    if (frames * options.cellHeight > VIPS_MAX_COORD)
        throw UsageError("--animate of " + std::to_string(frames) + " frames of " + cell +
                         " is more than the encoder takes: at most " + std::to_string(VIPS_MAX_COORD) +
                         " rows of frames in all (fewer styles, a larger --step or lower cells)");
}

AnimationFrames::AnimationFrames(const RenderOptions& options)
    : styles_(options.styles),
      step_(options.step),
      first_(loadCellPicture(options.oldPath, options.cellWidth, options.cellHeight)),
      second_(loadCellPicture(options.newPath, options.cellWidth, options.cellHeight)),
      random_(renderRandom(options)),
      progress_(runProgress(options.step))
{
    delays_.push_back(kStandMs);
    for (std::size_t i = 0; i < styles_.size(); ++i)
        for (int progress : progress_)
            delays_.push_back(progress == 100 ? kStandMs : options.delay);
}

AnimationFrames::~AnimationFrames() = default;

Bitmap24 AnimationFrames::next()
{
    if (made_ == count())
        throw std::logic_error("no frame is left to make");
    if (made_++ == 0)
        return first_.bitmap().clone();
    if (!run_) {
        const bool back = runIndex_ % 2 == 1;
        run_ = std::make_unique<StyleRun>(back ? second_ : first_, back ? first_ : second_, styles_[runIndex_],
                                          step_, random_);
    }
    Bitmap24 frame = run_->frameAt(progress_[runFrame_++]);
    if (runFrame_ == progress_.size()) {
        run_.reset();
        ++runIndex_;
        runFrame_ = 0;
    }
    return frame;
}

std::vector<std::uint8_t> encodeAnimation(AnimationFrames& frames, ImageFormat format, const FrameProgress& progress)
{
    if (format != ImageFormat::Webp && format != ImageFormat::Gif)
        throw std::runtime_error("an animation is written as WebP or GIF");
    StartVips(0);
    FramePages source(frames, progress);
    const VipsPicture pages = source.image();
    void* buffer = nullptr;
    std::size_t size = 0;
    const int result = format == ImageFormat::Webp
                           ? vips_webpsave_buffer(pages.get(), &buffer, &size, "Q", 85, "effort", 6, nullptr)
                           : vips_gifsave_buffer(pages.get(), &buffer, &size, nullptr);
    if (result != 0)
        source.rethrowFailure();
    CheckVips(result, "the animation cannot be encoded");
    const std::unique_ptr<void, decltype(&g_free)> owned(buffer, g_free);
    return {static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + size};
}

} // namespace vistrel
