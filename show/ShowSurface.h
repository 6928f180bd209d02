#pragma once

#include "picshow/PicShow.h"

#include <string>

namespace vistrel {

// Where a show draws: a window of its own, or a window another program hosts. It
// holds the transition component the show drives.
class ShowSurface {
public:
    virtual ~ShowSurface() = default;

    virtual TCustomPicShow& picShow() = 0;
    // Paints the component now, so that the snapshot the next Execute takes holds what
    // it shows.
    virtual void paintNow() = 0;
    // The archive's title, for a caption and the messages that follow.
    virtual void showTitle(const std::string& title) = 0;
    // The show is over.
    virtual void endShow() = 0;
};

} // namespace vistrel
