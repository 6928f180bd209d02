#pragma once

namespace vistrel {

// The pixels left <= i < right along one axis: columns of a row, or rows of a column
// (then `left` is the upper end).
struct Span {
    int left = 0;
    int right = 0;
    friend bool operator==(const Span&, const Span&) = default;
};

} // namespace vistrel
