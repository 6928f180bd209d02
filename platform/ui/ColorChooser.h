#pragma once

#include "platform/raster/Color.h"

#include <optional>

class QWidget;

namespace vistrel {

// The colour chooser: each opening starts at the colour the user confirmed last
// (black the first time), whatever the caller shows at the moment.
class ColorChooser {
public:
    virtual ~ColorChooser() = default;

    // The confirmed colour, or nothing when the user cancelled.
    std::optional<Rgb> choose(QWidget* parent);
    Rgb lastChosen() const { return last_; }

protected:
    // Opens the dialog at `start`; overridden by tests, which cannot click a dialog.
    virtual std::optional<Rgb> ask(QWidget* parent, Rgb start);

private:
    Rgb last_{};
};

} // namespace vistrel
