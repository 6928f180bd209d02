#include "platform/raster/DecodedPicture.h"

#include "platform/raster/Picture.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include <gif_lib.h>

// The first frame of a GIF through giflib's record-by-record calls (DGifSlurp would
// allocate every frame at the size it claims). The frame is drawn at its place on the
// screen the file declares; what it leaves uncovered and its transparent pixels are
// transparent.

namespace vistrel {

namespace {

struct GifSource {
    std::span<const std::uint8_t> data;
    std::size_t offset = 0;
};

int onRead(GifFileType* gif, GifByteType* to, int size)
{
    auto* source = static_cast<GifSource*>(gif->UserData);
    const std::size_t n = std::min(std::size_t(std::max(size, 0)), source->data.size() - source->offset);
    std::memcpy(to, source->data.data() + source->offset, n);
    source->offset += n;
    return int(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const { DGifCloseFile(gif, nullptr); }
};
using GifFile = std::unique_ptr<GifFileType, GifCloser>;

[[noreturn]] void fail(int error)
{
    if (error == D_GIF_ERR_READ_FAILED || error == D_GIF_ERR_EOF_TOO_SOON)
        throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture is truncated"), {"GIF"}});
    const char* text = GifErrorString(error);
    throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture cannot be decoded: %2"),
                        {"GIF", text ? Message(text) : Message(VISTREL_TEXT("PictureError", "unknown error"))}});
}

void check(GifFileType* gif, int result)
{
    if (result == GIF_ERROR)
        fail(gif->Error);
}

// Reads extensions up to the first image; returns its transparent colour index, or -1.
int transparentIndexBeforeImage(GifFileType* gif)
{
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        check(gif, DGifGetRecordType(gif, &record));
        if (record == IMAGE_DESC_RECORD_TYPE)
            return transparent;
        if (record == TERMINATE_RECORD_TYPE)
            throw PictureError(VISTREL_TEXT("PictureError", "the GIF picture holds no frame"));
        if (record != EXTENSION_RECORD_TYPE)
            throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture is damaged"), {"GIF"}});
        int code = 0;
        GifByteType* block = nullptr;
        check(gif, DGifGetExtension(gif, &code, &block));
        GraphicsControlBlock control;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
            transparent = control.TransparentColor;
        while (block)
            check(gif, DGifGetExtensionNext(gif, &block));
    }
}

// Whether the frame leaves part of the screen uncovered or has a transparent colour.
bool hasTransparency(const GifFileType& gif, int transparent)
{
    const GifImageDesc& frame = gif.Image;
    return transparent != NO_TRANSPARENT_COLOR || frame.Left > 0 || frame.Top > 0
        || frame.Left + frame.Width < gif.SWidth || frame.Top + frame.Height < gif.SHeight;
}

// Draws a row of the frame; where the picture has an alpha plane (all transparent at
// first), what is drawn becomes opaque.
void drawRow(const GifByteType* line, const ColorMapObject& colours, int transparent, const GifImageDesc& frame,
             int y, DecodedPicture& picture)
{
    Bitmap24& canvas = picture.bitmap;
    const int top = frame.Top + y;
    if (top < 0 || top >= canvas.height())
        return;
    std::uint8_t* alpha = picture.alpha.empty() ? nullptr : picture.alpha.data() + std::size_t(top) * canvas.width();
    const int end = std::min(frame.Width, canvas.width() - frame.Left);
    for (int x = std::max(0, -frame.Left); x < end; ++x) {
        const int index = line[x];
        if (index == transparent || index >= colours.ColorCount)
            continue;
        const GifColorType c = colours.Colors[index];
        canvas.setPixel(frame.Left + x, top, {c.Red, c.Green, c.Blue});
        if (alpha)
            alpha[frame.Left + x] = 255;
    }
}

} // namespace

DecodedPicture decodeGif(std::span<const std::uint8_t> data)
{
    GifSource source{data};
    int error = 0;
    const GifFile gif(DGifOpen(&source, onRead, &error));
    if (!gif)
        fail(error);
    checkClaimedPixels(PictureFormat::Gif, std::uint64_t(std::max(gif->SWidth, 0)),
                       std::uint64_t(std::max(gif->SHeight, 0)), data.size());
    const int transparent = transparentIndexBeforeImage(gif.get());
    check(gif.get(), DGifGetImageDesc(gif.get()));
    const GifImageDesc& frame = gif->Image;
    checkClaimedPixels(PictureFormat::Gif, std::uint64_t(std::max(frame.Width, 0)),
                       std::uint64_t(std::max(frame.Height, 0)), data.size());
    const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
    if (!colours)
        throw PictureError(VISTREL_TEXT("PictureError", "the GIF picture has no colour table"));

    DecodedPicture picture;
    picture.bitmap = Bitmap24(gif->SWidth, gif->SHeight);
    if (hasTransparency(*gif, transparent))
        picture.alpha.assign(std::size_t(gif->SWidth) * std::size_t(gif->SHeight), 0);
    std::vector<GifByteType> line(std::size_t(frame.Width));
    // Interlaced rows come in four passes: every 8th from 0, every 8th from 4, every
    // 4th from 2, every 2nd from 1.
    static constexpr int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    const int passes = frame.Interlace ? 4 : 1;
    for (int pass = 0; pass < passes; ++pass)
        for (int y = frame.Interlace ? kStart[pass] : 0; y < frame.Height; y += frame.Interlace ? kStep[pass] : 1) {
            check(gif.get(), DGifGetLine(gif.get(), line.data(), frame.Width));
            drawRow(line.data(), *colours, transparent, frame, y, picture);
        }
    return picture;
}

} // namespace vistrel
