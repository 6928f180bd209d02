#pragma once

#include "platform/raster/Bitmap.h"

#include <cstdint>
#include <vector>

namespace vistrel {

// Resamples 24-bit bitmaps of one size to another with a Lanczos-3 filter, widened by
// the reduction factor when shrinking so that it stays a proper low-pass filter (no
// aliasing shimmer). The weights are worked out once, at construction, in 14-bit fixed
// point, each output pixel's summing to exactly one, so a flat colour stays flat and
// an unchanged size copies exactly. Edges repeat the outermost pixel.
class Resampler {
public:
    // Throws std::invalid_argument unless every side is 1 .. Bitmap24::kMaxSide.
    Resampler(int sourceWidth, int sourceHeight, int width, int height);

    int sourceWidth() const { return sourceWidth_; }
    int sourceHeight() const { return sourceHeight_; }
    int width() const { return int(horizontal_.first.size()); }
    int height() const { return int(vertical_.first.size()); }

    // `source` must be sourceWidth() x sourceHeight() and `target` width() x height();
    // std::invalid_argument otherwise.
    void resample(const Bitmap24& source, Bitmap24& target) const;
    Bitmap24 resample(const Bitmap24& source) const;

    static constexpr int kWeightBits = 14;

    // The weights of one axis: output pixel i takes `taps` source pixels from first[i]
    // on (clamped to the source), with weights[i * taps + k]; `taps` is even.
    struct Axis {
        int taps = 0;
        std::vector<int> first;
        std::vector<std::int16_t> weights;
    };

    // Resamples a source that comes a row at a time, top to bottom (a decoder's output)
    // into `target`, holding only the rows the filter spans rather than the whole source.
    class Rows {
    public:
        // `resampler` and `target` (width() x height()) must outlive this.
        Rows(const Resampler& resampler, Bitmap24& target);
        // Where the next source row goes (sourceWidth() pixels); then call rowWritten().
        std::uint8_t* nextRow();
        // Makes the target rows whose source rows are all in.
        void rowWritten();

    private:
        const Resampler& resampler_;
        Bitmap24& target_;
        Bitmap24 ring_; // source row y in ring row y % taps
        std::vector<std::int16_t> mid_;
        int written_ = 0;
        int made_ = 0;
    };

private:
    void filterColumns(const std::uint8_t* const* rows, int y, std::int16_t* out) const;
    // Room for a row of vertically filtered samples.
    std::vector<std::int16_t> midRow() const;
    void filterRow(const std::int16_t* in, std::uint8_t* out) const;

    int sourceWidth_;
    int sourceHeight_;
    Axis horizontal_;
    Axis vertical_;
    std::vector<std::int32_t> rowWeights_;
};

// Resamples `source` to width x height with a plan made for this one call.
Bitmap24 resampled(const Bitmap24& source, int width, int height);

} // namespace vistrel
