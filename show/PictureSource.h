#pragma once

#include "platform/files/ReadBuffer.h"
#include "show/NextPicture.h"
#include "show/PictureLoad.h"
#include "show/PictureLookahead.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vistrel {

// Who takes from a source: one screen of the show, and how the screens share it.
struct PictureTaker {
    const void* screen = nullptr;
    // Every screen shows the same pictures in the same order.
    bool samePicture = false;
    // Several screens take turns, each preferring pictures of its own shape.
    bool matchShape = false;
};

// The sequence of pictures a show takes: which picture comes next, split from decoding
// it. The controllers of one show (one per monitor) share a source and take pictures
// from it in turn, each decoding at its own size. Taking from the sequence is
// serialized; the decoding runs on the caller's thread, so several may decode at once.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    PictureSource();
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;

    // The next picture of the sequence that decodes with `load`, passing over those that
    // fail (each named in the failures); two pictures paired as one when `load` pairs.
    // The caller's `buffer` takes the file's bytes.
    NextPicture next(const PictureLoad& load, ReadBuffer& buffer, const PictureTaker& taker = {});

protected:
    using Entry = PictureEntry;

    // How many entries one call may try before giving up.
    virtual int triesPerCall() const = 0;
    // The next entry; nothing when the sequence is empty. Called under the lock.
    virtual std::optional<Entry> take() = 0;
    // The entry's bytes, read into `buffer`; throws with the text for the user.
    virtual std::span<const std::uint8_t> read(const Entry& entry, ReadBuffer& buffer) const = 0;
    // The entry decoded; throws with the text for the user. Called outside the lock.
    virtual Bitmap24 decode(const Entry& entry, const PictureLoad& load, ReadBuffer& buffer) const = 0;
    // The entry failed to decode. Called under the lock.
    virtual void failed(const Entry& entry) = 0;

private:
    // What the taker shows next: one entry or the two of a pair. Called under the lock.
    std::vector<Entry> choose(const ScreenAsk& ask, const PictureTaker& taker);
    // The upright shape of an entry from its header. Called under the lock.
    PictureShape shapeOf(const Entry& entry);
    // The picture of `chosen`, its failures added to `failures`; nothing when none loads.
    std::optional<Bitmap24> decoded(const std::vector<Entry>& chosen, const PictureLoad& load, ReadBuffer& buffer,
                                    std::vector<Message>& failures);
    std::optional<Bitmap24> decodedAlone(const Entry& entry, const PictureLoad& load, ReadBuffer& buffer,
                                         std::vector<Message>& failures);

    std::mutex lock_;
    PictureLookahead lookahead_;
    ReadBuffer headers_; // for the shapes of the pictures looked ahead at
    // With the same picture on every screen: the last few choices, and the next one of
    // each screen.
    std::deque<std::vector<Entry>> rounds_;
    std::int64_t firstRound_ = 0;
    std::map<const void*, std::int64_t> nextRound_;
};

// Where the controllers of one show (one per monitor) find the source the first of
// them opened; they are made on one thread, which also keeps `screens`.
struct SharedPictureSource {
    std::shared_ptr<PictureSource> source;
    int screens = 1;
};

} // namespace vistrel
