#pragma once

#include <stdexcept>

namespace vistrel {

// What keeps vistrel-pack from writing a bundle, in words for its user.
struct PackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace vistrel
