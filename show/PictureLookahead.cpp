/*
 * Picks the next picture or pair for a screen by comparing shapes in a short queue of entries
 * pulled but not yet shown. A choice settles on a first position, perhaps finds a partner behind
 * it, and removes what it takes by position, so the rest keep their order. Entries are pulled on
 * demand, and a shape once read stays beside its entry. There is no locking here, so calls must be
 * serialized by the owner.
 */
#include "show/PictureLookahead.h"

#include <algorithm>

namespace vistrel {

PictureShape shapeOf(int width, int height)
{
    if (width <= 0 || height <= 0)
        return PictureShape::Unknown;
    return width > height ? PictureShape::Landscape : height > width ? PictureShape::Portrait : PictureShape::Square;
}

PictureShape pairedShapeFor(PictureShape screen)
{
    switch (screen) {
    case PictureShape::Landscape: return PictureShape::Portrait;
    case PictureShape::Portrait: return PictureShape::Landscape;
    default: return PictureShape::Unknown;
    }
}

PictureLookahead::PictureLookahead(Pull pull, ShapeOf shape) : pull_(std::move(pull)), shape_(std::move(shape)) {}

// Pulls until the queue reaches `position`: asking for 3 on an empty queue pulls four entries. If
// the sequence runs dry on the way, those already pulled stay queued.
PictureLookahead::Waiting* PictureLookahead::at(std::size_t position)
{
    while (waiting_.size() <= position) {
        std::optional<PictureEntry> entry = pull_();
        if (!entry)
            return nullptr;
        waiting_.push_back({std::move(*entry), std::nullopt, false});
    }
    return &waiting_[position];
}

// `position` must already be queued, so callers test at() first. Unknown is cached like any other
// shape, which keeps an unreadable header from being read again.
PictureShape PictureLookahead::shapeAt(std::size_t position)
{
    Waiting& waiting = waiting_[position];
    if (!waiting.shape)
        waiting.shape = shape_(waiting.entry);
    return *waiting.shape;
}

std::vector<PictureEntry> PictureLookahead::choose(const ScreenAsk& ask)
{
    if (!at(0))
        return {};
    if (!ask.pairs && !ask.matchShape)
        return {takeAt(0)};
    const std::size_t first = firstFor(ask);
    const PictureShape pairing = ask.pairs ? pairedShapeFor(ask.screen) : PictureShape::Unknown;
    if (pairing != PictureShape::Unknown && shapeAt(first) == pairing)
        if (const std::optional<std::size_t> partner = partnerOf(first, pairing)) {
            PictureEntry second = takeAt(*partner); // behind the first: taken first, so `first` stays put
            return {takeAt(first), std::move(second)};
        }
    return {takeAt(first)};
}

std::size_t PictureLookahead::firstFor(const ScreenAsk& ask)
{
    // Those passed over lead the waiting ones: each choice passes over only what lies
    // before the picture it takes.
    if (waiting_.front().passedOver || !ask.matchShape || ask.screen == PictureShape::Unknown)
        return 0;
    const PictureShape pairing = ask.pairs ? pairedShapeFor(ask.screen) : PictureShape::Unknown;
    // Positions 0 to 10 are tried. With portrait, square, landscape queued for a landscape screen
    // that does not pair, position 2 is taken and 0 and 1 are marked, so the next two choices take
    // those whatever their shape.
    for (std::size_t position = 0; position <= std::size_t(kAhead) && at(position); ++position) {
        const PictureShape shape = shapeAt(position);
        const bool pairs = pairing != PictureShape::Unknown && shape == pairing;
        if (shape == ask.screen || shape == PictureShape::Unknown || pairs) {
            for (std::size_t before = 0; before < position; ++before)
                waiting_[before].passedOver = true;
            return position;
        }
    }
    return 0;
}

std::optional<std::size_t> PictureLookahead::partnerOf(std::size_t first, PictureShape pairing)
{
    // A sequence may queue the same picture twice; comparing entries keeps it from being paired
    // with itself.
    for (std::size_t position = first + 1; position <= first + kAhead && at(position); ++position)
        if (shapeAt(position) == pairing && waiting_[position].entry != waiting_[first].entry)
            return position;
    return std::nullopt;
}

PictureEntry PictureLookahead::takeAt(std::size_t position)
{
    PictureEntry entry = std::move(waiting_[position].entry);
    waiting_.erase(waiting_.begin() + std::ptrdiff_t(position));
    return entry;
}

void PictureLookahead::forget(const PictureEntry& entry)
{
    std::erase_if(waiting_, [&](const Waiting& waiting) { return waiting.entry == entry; });
}

} // namespace vistrel
