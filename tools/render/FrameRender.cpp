/*
 * Composes frames of a transition by driving the show component with no window, and does the
 * loading, scaling, encoding and writing around it. StyleRun couples the component with a host
 * whose painting calls do nothing; its first frame starts and holds the transition, later ones
 * only move it. The single-frame functions use a run for one frame and drop it. Finished frames
 * are encoded in memory first and then handed to the writer in one piece.
 */
#include "tools/render/FrameRender.h"

#include "picshow/PlainThreads.h"
#include "picshow/StillFrame.h"
#include "tools/vips/VipsPicture.h"

#include <memory>
#include <stdexcept>

namespace vistrel {

namespace {

std::string sizeText(const Picture& p)
{
    return std::to_string(p.width()) + " x " + std::to_string(p.height());
}

// The component off screen is driven by one thread at a time, though not always the
// same one: an animation's frames are made on the encoder's threads, which take turns.
// Whichever drives it is its main thread (it paints its old image there); a held run
// starts no worker, so nothing waits on another thread.
class DrivingThread : public ThreadServices {
public:
    bool isMainThread() const override { return true; }
    // Runs the code in the caller, so it has finished when this returns.
    void runOnMainThread(const std::function<void()>& code) override { code(); }
    void waitServing(const std::function<bool()>& done) override { PlainThreads::instance().waitServing(done); }
    void processMessages() override { PlainThreads::instance().processMessages(); }
    std::uint32_t tickCount() const override { return PlainThreads::instance().tickCount(); }
    void setCurrentThreadPriority(TThreadPriority) override {}
};

} // namespace

// The component off screen: nothing to invalidate or paint.
class StyleRun::Host : public PicShowHost {
public:
    void invalidate(const Rect&) override {}
    void updateNow() override {}
    void present(const BitmapXrgb&, std::span<const Rect>) override {}
    void boundsChanged(const Rect&) override {}
    void reportFailure(const std::string&) override {}
    ThreadServices& threads() override { return driving_; }

private:
    DrivingThread driving_;
};

// The host is declared before the component in the class, so it exists when the component receives
// its reference and is destroyed after it. Keep that order of members.
StyleRun::StyleRun(const Picture& oldPic, const Picture& newPic, int style, int step, Random& random)
    : host_(std::make_unique<Host>()), show_(*host_), newPic_(newPic)
{
    show_.SetRandom(random);
    show_.SetStyle(TShowStyle(style));
    show_.SetStep(std::uint16_t(step));
    show_.SetPicture(&newPic); // the client takes the pictures' size
    ShowAsOldImage(show_, oldPic);
}

// Defined here because Host is incomplete in the header, and the unique_ptr needs the whole type
// to delete it.
StyleRun::~StyleRun() = default;

Bitmap24 StyleRun::frameAt(int progress)
{
    // Only the first call may start the transition; starting it again would lose the held state.
    // The flag is set after the call, so a start that throws is not taken for a started run.
    if (started_)
        show_.SetProgress(progress);
    else
        HoldTransitionAt(show_, newPic_, progress);
    started_ = true;
    // A copy, since the screen belongs to the component: the next frame is composed there, and
    // composeStyleFrame destroys its run as soon as it has the frame.
    return show_.Screen().clone();
}

Picture loadPicture(const std::string& path)
{
    Picture picture;
    try {
        picture.loadFromFile(path);
    } catch (const PictureError&) {
        throw; // names the file already
    } catch (const std::exception& e) {
        throw std::runtime_error(path + ": " + e.what());
    }
    if (picture.isEmpty())
        throw std::runtime_error(path + ": the picture is empty");
    return picture;
}

Picture loadCellPicture(const std::string& path, int width, int height)
{
    StartVips(0);
    const VipsPicture whole = VipsPicture::fromBitmap(loadPicture(path).bitmap());
    VipsPicture cell;
    // The picture is scaled until it covers the cell, then the excess is cut equally from both
    // sides: 400 x 400 for a cell of 320 x 200 becomes 320 x 320 and loses 60 rows at the top and
    // 60 at the bottom. VIPS_SIZE_BOTH lets small pictures be enlarged too, so the result has the
    // cell's size in either case.
    CheckVips(vips_thumbnail_image(whole.get(), cell.receive(), width, "height", height, "crop",
                                   VIPS_INTERESTING_CENTRE, "size", VIPS_SIZE_BOTH, nullptr),
              path + ": the picture cannot be scaled to " + std::to_string(width) + " x " + std::to_string(height));
    Picture picture;
    picture.setBitmap(cell.toBitmap());
    return picture;
}

Bitmap24 composeStyleFrame(const Picture& oldPic, const Picture& newPic, int style, int progress,
                           int step, Random& random)
{
    // The temporary run lives until the end of this statement, long enough for the frame to be
    // copied out of it.
    return StyleRun(oldPic, newPic, style, step, random).frameAt(progress);
}

Bitmap24 renderFrame(const RenderOptions& options)
{
    const Picture oldPicture = loadPicture(options.oldPath);
    const Picture newPicture = loadPicture(options.newPath);
    // Nothing is scaled on this path, unlike loadCellPicture, so pictures of different sizes have
    // to be refused before a run is built on them.
    if (oldPicture.width() != newPicture.width() || oldPicture.height() != newPicture.height())
        throw std::runtime_error("the pictures differ in size: " + options.oldPath + " is "
                                 + sizeText(oldPicture) + ", " + options.newPath + " is "
                                 + sizeText(newPicture));
    Random random = renderRandom(options);
    return composeStyleFrame(oldPicture, newPicture, options.style, options.progress, options.step, random);
}

Random renderRandom(const RenderOptions& options)
{
    // A seed of 0 counts as given, because the optional is tested and not its value.
    return options.seed ? Random(*options.seed) : Random();
}

std::vector<std::uint8_t> encodeFrame(const Bitmap24& frame, ImageFormat format)
{
    // BMP is encoded without libvips, so it returns before the library is started.
    if (format == ImageFormat::Bmp)
        return EncodeBmp(frame);
    // A GIF frame has a palette of at most 256 colours.
    if (format == ImageFormat::Gif)
        throw std::runtime_error("a frame is not written as GIF: it would lose colours");
    StartVips(0);
    const VipsPicture picture = VipsPicture::fromBitmap(frame);
    void* buffer = nullptr;
    std::size_t size = 0;
    // PNG is lossless at any compression level, so 9 costs only time; WebP is lossy unless told
    // otherwise.
    const int result = format == ImageFormat::Png
                           ? vips_pngsave_buffer(picture.get(), &buffer, &size, "compression", 9, nullptr)
                           : vips_webpsave_buffer(picture.get(), &buffer, &size, "lossless", TRUE, nullptr);
    CheckVips(result, "the picture cannot be encoded");
    // libvips allocates the buffer with GLib, so g_free must release it. The owner is in place
    // before the bytes are copied, so the buffer is released even if the vector cannot be
    // allocated.
    const std::unique_ptr<void, decltype(&g_free)> owned(buffer, g_free);
    return {static_cast<std::uint8_t*>(buffer), static_cast<std::uint8_t*>(buffer) + size};
}

void writeFrame(const Bitmap24& frame, const std::string& path)
{
    const std::optional<ImageFormat> format = imageFormatOf(path);
    // Checked before the writer is made, so a name that is refused never touches the output path.
    if (!format || *format == ImageFormat::Gif)
        throw std::runtime_error(path + ": the output must end in .bmp, .png or .webp");
    AtomicWriter out(path);
    writeWhole(out, encodeFrame(frame, *format));
}

void writeWhole(AtomicWriter& out, const std::vector<std::uint8_t>& bytes)
{
    // Appending comes first: the commit is what puts the new file in place of the old.
    out.append(bytes);
    out.commit(AtomicWriter::Durability::Flushed);
}

} // namespace vistrel
