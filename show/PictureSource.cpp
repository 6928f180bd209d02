/*
 * Hands each screen its next decoded picture: the choice is made under a lock, the decoding
 * outside it on the calling thread. A choice that fails to decode is dropped and another made, up
 * to a limit per call. When the screens share the same pictures, choices are kept as numbered
 * rounds, and each screen remembers the number it takes next.
 */
#include "show/PictureSource.h"

#include "platform/raster/Picture.h"
#include "platform/raster/PictureDecoder.h"

#include <algorithm>
#include <exception>

namespace vistrel {

namespace {

// Enough for a screen that lags a picture or two behind the others.
constexpr std::size_t kKeptRounds = 4;

} // namespace

// The callbacks run from choose(), after construction, so the virtual take() reaches the derived
// class.
PictureSource::PictureSource()
    : lookahead_([this] { return take(); }, [this](const Entry& entry) { return shapeOf(entry); })
{
}

NextPicture PictureSource::next(const PictureLoad& load, ReadBuffer& buffer, const PictureTaker& taker)
{
    NextPicture next;
    // A shared round cannot suit each screen's own shape, so samePicture turns matching off.
    const ScreenAsk ask{load.screenShape(), load.pairs(), taker.matchShape && !taker.samePicture};
    for (int tried = 0; tried < triesPerCall(); ++tried) {
        std::vector<Entry> chosen;
        {
            // The lock must be released before decoding: decodedAlone() takes the same mutex when
            // a picture fails and would otherwise deadlock.
            const std::lock_guard hold(lock_);
            chosen = choose(ask, taker);
        }
        if (chosen.empty())
            break;
        if (std::optional<Bitmap24> shown = decoded(chosen, load, buffer, next.failures)) {
            Picture picture;
            picture.setBitmap(std::move(*shown));
            next.picture = std::move(picture);
            return next;
        }
    }
    return next;
}

std::vector<PictureSource::Entry> PictureSource::choose(const ScreenAsk& ask, const PictureTaker& taker)
{
    if (!taker.samePicture)
        return lookahead_.choose(ask);
    // A screen that comes late starts with the picture the others took last.
    const std::int64_t newest = firstRound_ + std::int64_t(rounds_.size());
    // With rounds 3 to 6 kept, newest is 7: a new screen starts at 6, and one still waiting for
    // round 1 skips to 3.
    auto [round, added] = nextRound_.try_emplace(taker.screen, std::max(firstRound_, newest - 1));
    round->second = std::max(round->second, firstRound_);
    if (round->second == newest) {
        std::vector<Entry> chosen = lookahead_.choose(ask);
        // The screen's number is not advanced here, so its next call asks for the same round
        // again.
        if (chosen.empty())
            return {};
        rounds_.push_back(std::move(chosen));
        // Raising firstRound_ with each round dropped keeps the other screens' numbers valid as
        // offsets into the deque.
        if (rounds_.size() > kKeptRounds) {
            rounds_.pop_front();
            ++firstRound_;
        }
    }
    return rounds_[std::size_t(round->second++ - firstRound_)];
}

PictureShape PictureSource::shapeOf(const Entry& entry)
{
    try {
        const Rect bounds = uprightBounds(read(entry, headers_));
        return vistrel::shapeOf(bounds.width(), bounds.height());
    } catch (const std::exception&) {
        return PictureShape::Unknown; // its decode says why
    }
}

std::optional<Bitmap24> PictureSource::decoded(const std::vector<Entry>& chosen, const PictureLoad& load,
                                               ReadBuffer& buffer, std::vector<Message>& failures)
{
    if (chosen.size() == 1)
        return decodedAlone(chosen[0], load, buffer, failures);
    const std::array<PictureLoad, 2> halves = load.halves();
    std::optional<Bitmap24> first = decodedAlone(chosen[0], halves[0], buffer, failures);
    std::optional<Bitmap24> second = decodedAlone(chosen[1], halves[1], buffer, failures);
    if (first && second)
        return load.paired(*first, *second);
    // Half a pair is shown alone.
    if (first || second)
        return decodedAlone(chosen[first ? 0 : 1], load, buffer, failures);
    return std::nullopt;
}

std::optional<Bitmap24> PictureSource::decodedAlone(const Entry& entry, const PictureLoad& load, ReadBuffer& buffer,
                                                    std::vector<Message>& failures)
{
    try {
        return decode(entry, load, buffer);
    } catch (const std::exception& error) {
        failures.push_back(ReasonOf(error));
        // Queued duplicates of the entry go too, but rounds already kept still hold it, so another
        // screen may try it and report its own failure.
        const std::lock_guard hold(lock_);
        lookahead_.forget(entry);
        failed(entry);
        return std::nullopt;
    }
}

} // namespace vistrel
