#pragma once

#include "platform/raster/Picture.h"

#include <string>

namespace vistrel {

// What the viewer's logic asks of the window that draws it.
class ViewerView {
public:
    virtual ~ViewerView() = default;

    // The archive's title, for the caption and the messages that follow.
    virtual void showTitle(const std::string& title) = 0;
    virtual void setAboutText(const std::string& text) = 0;
    // The archive forbids writing its pictures out.
    virtual void lockExtraction() = 0;
    // The picture area replaces the about text.
    virtual void showPictureArea() = 0;
    // `picture` in the picture area at its own size; empty when none could be loaded.
    virtual void showPicture(const Picture& picture) = 0;
    // The about text replaces the picture area.
    virtual void showAbout() = 0;
};

} // namespace vistrel
