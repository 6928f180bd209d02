#pragma once

#include "picshow/PicShow.h"
#include "platform/files/AtomicWriter.h"
#include "platform/raster/Bitmap.h"
#include "platform/raster/Picture.h"
#include "platform/raster/Random.h"
#include "tools/render/RenderOptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vistrel {

// Loads a picture; throws naming the file (once) when it cannot be read or is empty.
Picture loadPicture(const std::string& path);

// The picture cropped to the proportions of width x height, centred, and scaled to it
// (Lanczos-3); throws as loadPicture does.
Picture loadCellPicture(const std::string& path, int width, int height);

// A transition of one style from `oldPic` to `newPic` (the same size, both outliving
// this), run by the component off screen and held, so that its frames are composed
// one by one as the run steps them; the random styles draw from `random`.
class StyleRun {
public:
    StyleRun(const Picture& oldPic, const Picture& newPic, int style, int step, Random& random);
    ~StyleRun();
    StyleRun(const StyleRun&) = delete;
    StyleRun& operator=(const StyleRun&) = delete;

    // The frame at `progress`; later calls move the held run on from where it is.
    Bitmap24 frameAt(int progress);

private:
    class Host;
    std::unique_ptr<Host> host_;
    TCustomPicShow show_;
    const Picture& newPic_;
    bool started_ = false;
};

// The frame of `style` at `progress` from `oldPic` to `newPic` (the same size).
Bitmap24 composeStyleFrame(const Picture& oldPic, const Picture& newPic, int style, int progress,
                           int step, Random& random);

// The generator of a run: seeded with the seed asked for, else as the component's own.
Random renderRandom(const RenderOptions& options);

// Loads the two pictures and composes the frame. Throws with a text a user understands
// (unreadable picture, sizes differ).
Bitmap24 renderFrame(const RenderOptions& options);

// The picture encoded as 24-bit BMP, lossless PNG or lossless WebP (not GIF, which
// cannot hold it whole); std::runtime_error when the encoder fails.
std::vector<std::uint8_t> encodeFrame(const Bitmap24& frame, ImageFormat format);

// Writes `frame` in the format its name asks for (encodeFrame) as writeWhole does; any
// other name is refused.
void writeFrame(const Bitmap24& frame, const std::string& path);

// Writes `bytes` as the whole file of `out`, which replaces its path only once all is
// written and flushed: a failed write keeps the previous file. FileError names the path.
void writeWhole(AtomicWriter& out, const std::vector<std::uint8_t>& bytes);

} // namespace vistrel
