#include "show/PictureSource.h"

#include <exception>

namespace vistrel {

NextPicture PictureSource::next(const PictureLoad& load, ReadBuffer& buffer)
{
    NextPicture next;
    for (int tried = 0; tried < triesPerCall(); ++tried) {
        std::optional<Entry> entry;
        {
            const std::lock_guard hold(lock_);
            entry = take();
        }
        if (!entry)
            break;
        try {
            Picture picture;
            picture.setBitmap(decode(*entry, load, buffer));
            next.picture = std::move(picture);
            return next;
        } catch (const std::exception& error) {
            next.failures.push_back(ReasonOf(error));
            const std::lock_guard hold(lock_);
            failed(*entry);
        }
    }
    return next;
}

} // namespace vistrel
