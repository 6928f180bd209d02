#pragma once

#include "platform/raster/Region.h"

#include <cstddef>
#include <span>

namespace vistrel {

// Assembles a Region band by band, top to bottom. Each band's spans must be sorted,
// non-empty and neither overlapping nor touching; a band that continues the previous
// one (same spans, no gap) is merged into it, so the result is canonical.
class RegionBuilder {
public:
    // Adds the rows [top, bottom) covered by `spans`; top must be at or below the
    // bottom of the band added last. An empty span list adds nothing.
    void addBand(int top, int bottom, std::span<const Span> spans);
    // Makes room for this many bands and spans at once, for a caller that knows the
    // size of the result (one allocation instead of a series of growing ones).
    void reserve(std::size_t bands, std::size_t spans);
    Region take();

private:
    void extendBounds(int top, int bottom, std::span<const Span> spans);
    bool continuesLastBand(int top, std::span<const Span> spans) const;

    Region region_;
};

} // namespace vistrel
