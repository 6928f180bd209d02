#pragma once

#include "settings/ShowSettings.h"

#include <functional>
#include <vector>

namespace vistrel {

// Changes to the show's settings asked for on the command line: applied, in the order
// they were given, to the settings just read from the file, for this run only; nothing
// writes them back.
class ShowOverrides {
public:
    using Change = std::function<void(ShowSettings&)>;

    void add(Change change) { changes_.push_back(std::move(change)); }
    bool empty() const { return changes_.empty(); }
    void applyTo(ShowSettings& settings) const;

private:
    std::vector<Change> changes_;
};

} // namespace vistrel
