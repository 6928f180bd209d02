#pragma once

#include "platform/raster/Bitmap.h"
#include "platform/raster/Color.h"
#include "settings/PhotoOptions.h"
#include "show/PictureCaption.h"
#include "show/PictureLookahead.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>

namespace vistrel {

class PictureCaptions;

// How one show decodes its pictures, for the size of its component: the whole picture;
// for a component that stretches (AutoSize on), exactly the rectangle it fits the
// picture into, so its stretch copies pixel for pixel; for one that centres the picture
// at natural size, only the part inside the client. Pictures come back upright, in sRGB,
// their transparent parts laid over the colour the show puts behind them.
class PictureLoad {
public:
    // The whole picture at full size.
    PictureLoad() = default;
    explicit PictureLoad(Rgb matte) : matte_(matte) {}
    // For a component of clientWidth x clientHeight; an empty client takes whole pictures.
    PictureLoad(bool stretch, int clientWidth, int clientHeight, Rgb matte = {});

    // How a fitted picture fills the client (PictureFill.h); letterbox unless set. A
    // picture at natural size ignores it.
    void setFill(FillMode fill, int maxCrop);
    // Captions drawn onto every picture once it is fitted and filled; none unless set.
    void setCaptions(std::shared_ptr<PictureCaptions> captions);

    // Two pictures of the other shape than the screen's shown side by side (one above
    // the other on a portrait screen) as one; only fitted pictures pair.
    void setPairs(bool pairs) { pairs_ = pairs; }
    bool pairs() const;
    // The shape of the client; Unknown for whole pictures.
    PictureShape screenShape() const;
    // How each picture of a pair is decoded: fitted (and filled and captioned) to its half.
    std::array<PictureLoad, 2> halves() const;
    // The pair as one picture of this load, from the pictures its halves decoded.
    Bitmap24 paired(const Bitmap24& first, const Bitmap24& second) const;

    // A picture of any format (by content), captioned for `subject`. Throws PictureError.
    Bitmap24 decode(std::span<const std::uint8_t> data, const CaptionSubject& subject = {}) const;
    // A picture that must be a JPEG (the archive's). Throws PictureError.
    Bitmap24 decodeJpeg(std::span<const std::uint8_t> data, const CaptionSubject& subject = {}) const;

private:
    enum class Mode { Whole, Fitted, Visible };

    Bitmap24 decodeUncaptioned(std::span<const std::uint8_t> data) const;
    Bitmap24 captioned(Bitmap24 picture, std::span<const std::uint8_t> data, const CaptionSubject& subject) const;

    Mode mode_ = Mode::Whole;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    Rgb matte_;
    FillMode fill_ = FillMode::Letterbox;
    int maxCrop_ = 0;
    std::shared_ptr<PictureCaptions> captions_;
    int captionScreenHeight_ = 0; // the screen's, also for a half of it
    bool pairs_ = false;
};

} // namespace vistrel
