#pragma once

#include "platform/files/ReadBuffer.h"
#include "show/NextPicture.h"
#include "show/PictureLoad.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace vistrel {

// The sequence of pictures a show takes: which picture comes next, split from decoding
// it. The controllers of one show (one per monitor) share a source and take pictures
// from it in turn, each decoding at its own size. Taking from the sequence is
// serialized; the decoding runs on the caller's thread, so several may decode at once.
class PictureSource {
public:
    virtual ~PictureSource() = default;
    PictureSource() = default;
    PictureSource(const PictureSource&) = delete;
    PictureSource& operator=(const PictureSource&) = delete;

    // The next picture of the sequence that decodes with `load`, passing over those that
    // fail (each named in the failures). The caller's `buffer` takes the file's bytes.
    NextPicture next(const PictureLoad& load, ReadBuffer& buffer);

protected:
    // One picture of the sequence before it is decoded.
    struct Entry {
        int index = 0;
        std::string name;
    };

    // How many entries one call may try before giving up.
    virtual int triesPerCall() const = 0;
    // The next entry; nothing when the sequence is empty. Called under the lock.
    virtual std::optional<Entry> take() = 0;
    // The entry decoded; throws with the text for the user. Called outside the lock.
    virtual Bitmap24 decode(const Entry& entry, const PictureLoad& load, ReadBuffer& buffer) const = 0;
    // The entry failed to decode. Called under the lock.
    virtual void failed(const Entry& entry) = 0;

private:
    std::mutex lock_;
};

// Where the controllers of one show (one per monitor) find the source the first of
// them opened; they are made on one thread.
struct SharedPictureSource {
    std::shared_ptr<PictureSource> source;
};

} // namespace vistrel
