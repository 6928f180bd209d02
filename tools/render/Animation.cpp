#include "tools/render/Animation.h"

#include "tools/render/FrameRender.h"
#include "tools/vips/VipsPicture.h"

#include <memory>
#include <stdexcept>

namespace vistrel {

namespace {

// How long a picture stands once a transition has brought it.
constexpr int kStandMs = 1000;

// The progress of each frame of a run: Step apart, ending at 100.
std::vector<int> runProgress(int step)
{
    std::vector<int> progress;
    for (int p = step; p < 100; p += step)
        progress.push_back(p);
    progress.push_back(100);
    return progress;
}

} // namespace

Animation renderAnimation(const RenderOptions& options)
{
    const Picture first = loadCellPicture(options.oldPath, options.cellWidth, options.cellHeight);
    const Picture second = loadCellPicture(options.newPath, options.cellWidth, options.cellHeight);
    // One sequence across the transitions, as a show draws it.
    Random random = renderRandom(options);
    Animation animation;
    animation.frames.push_back(first.bitmap().clone());
    animation.delays.push_back(kStandMs);
    for (std::size_t i = 0; i < options.styles.size(); ++i) {
        const bool back = i % 2 == 1;
        StyleRun run(back ? second : first, back ? first : second, options.styles[i], options.step, random);
        for (int progress : runProgress(options.step)) {
            animation.frames.push_back(run.frameAt(progress));
            animation.delays.push_back(progress == 100 ? kStandMs : options.delay);
        }
    }
    return animation;
}

std::vector<std::uint8_t> encodeAnimation(const Animation& animation, ImageFormat format)
{
    if (format != ImageFormat::Webp && format != ImageFormat::Gif)
        throw std::runtime_error("an animation is written as WebP or GIF");
    StartVips(0);
    // The frames one below the other, as libvips keeps the pages of an animation.
    std::vector<VipsPicture> frames;
    std::vector<VipsImage*> images;
    for (const Bitmap24& frame : animation.frames) {
        frames.push_back(VipsPicture::fromBitmap(frame));
        images.push_back(frames.back().get());
    }
    VipsPicture pages;
    CheckVips(vips_arrayjoin(images.data(), pages.receive(), int(images.size()), "across", 1, nullptr),
              "the frames cannot be joined");
    vips_image_set_int(pages.get(), "page-height", animation.frames.front().height());
    vips_image_set_array_int(pages.get(), "delay", animation.delays.data(), int(animation.delays.size()));
    vips_image_set_int(pages.get(), "loop", 0);
    void* buffer = nullptr;
    std::size_t size = 0;
    const int result = format == ImageFormat::Webp
                           ? vips_webpsave_buffer(pages.get(), &buffer, &size, "Q", 85, "effort", 6, nullptr)
                           : vips_gifsave_buffer(pages.get(), &buffer, &size, nullptr);
    CheckVips(result, "the animation cannot be encoded");
    const std::unique_ptr<void, decltype(&g_free)> owned(buffer, g_free);
    return {static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + size};
}

void writeAnimation(const RenderOptions& options)
{
    writeOutput(encodeAnimation(renderAnimation(options), *imageFormatOf(options.outPath)), options.outPath);
}

} // namespace vistrel
