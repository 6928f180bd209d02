/*
 * Decodes a WebP held in memory in two steps over the same bytes. The demuxer checks the container
 * and supplies the canvas size and the colour profile; the animation decoder then composes the
 * first frame, which is copied row by row into the picture. Both libwebp objects refer to `data`
 * without copying it, so it must stay in place until decodeWebp returns.
 */
#include "platform/raster/DecodedPicture.h"

#include "platform/raster/Picture.h"

#include <memory>

#include <webp/demux.h>

// WebP through libwebp's demuxer and animation decoder, which read still pictures as
// one frame: the first frame of an animation is the picture, composed on its canvas.

namespace vistrel {

namespace {

std::vector<std::uint8_t> profileOf(const WebPDemuxer* demux)
{
    WebPChunkIterator chunk;
    std::vector<std::uint8_t> profile;
    // The iterator holds something to release only after a successful get. Its bytes point into
    // the file's data, so the profile is copied out.
    if ((WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) && WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) {
        profile.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    return profile;
}

} // namespace

DecodedPicture decodeWebp(std::span<const std::uint8_t> data)
{
    const WebPData webp{data.data(), data.size()};
    WebPDemuxState state = WEBP_DEMUX_PARSE_ERROR;
    const std::unique_ptr<WebPDemuxer, decltype(&WebPDemuxDelete)> demux(WebPDemuxPartial(&webp, &state),
                                                                         WebPDemuxDelete);
    // The partial demuxer also accepts an incomplete file and reports how far it got, which tells
    // a truncated picture from a damaged one. A demuxer that has only parsed the header is refused
    // too.
    if (!demux || state != WEBP_DEMUX_DONE)
        throw PictureError({state == WEBP_DEMUX_PARSED_HEADER || state == WEBP_DEMUX_PARSING_HEADER
                                ? VISTREL_TEXT("PictureError", "the %1 picture is truncated")
                                : VISTREL_TEXT("PictureError", "the %1 picture is damaged"),
                            {"WebP"}});
    const std::uint32_t width = WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_WIDTH);
    const std::uint32_t height = WebPDemuxGetI(demux.get(), WEBP_FF_CANVAS_HEIGHT);
    // Checked before the decoder and the bitmap take memory for this size.
    checkClaimedPixels(PictureFormat::Webp, width, height, data.size());

    DecodedPicture picture;
    picture.iccProfile = profileOf(demux.get());
    WebPAnimDecoderOptions options;
    WebPAnimDecoderOptionsInit(&options);
    // In this mode the colours are not multiplied by alpha.
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    const std::unique_ptr<WebPAnimDecoder, decltype(&WebPAnimDecoderDelete)> decoder(
        WebPAnimDecoderNew(&webp, &options), WebPAnimDecoderDelete);
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!decoder || !WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || !canvas)
        throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture cannot be decoded"), {"WebP"}});
    // The canvas belongs to the decoder and goes with it, so its pixels are copied while the
    // decoder is alive. Its rows are width * 4 bytes apart, without padding.
    picture.bitmap = Bitmap24::uninitialized(int(width), int(height));
    for (int y = 0; y < picture.bitmap.height(); ++y)
        storeRgbaRow(picture, y, canvas + std::size_t(y) * width * 4, true);
    return picture;
}

} // namespace vistrel
