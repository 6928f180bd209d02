#pragma once

#include <vector>

namespace vistrel {

// One axis of a stretching copy, worked out once per copy: the destination
// coordinates that get painted, ascending and contiguous, and the source coordinate
// each takes. Only coordinates inside the destination limit whose source lies inside
// the source are listed, so a copy driven by the map never reads or writes outside.
class AxisMap {
public:
    // Destination origin and signed extent (a negative extent -n covers
    // origin - n + 1 .. origin, walked from origin down), likewise for the source;
    // destination coordinates are limited to [limitLow, limitHigh), source ones to
    // [0, sourceSize). Each destination pixel takes the source pixel nearest to its
    // centre.
    AxisMap(int dstOrigin, int dstExtent, int srcOrigin, int srcExtent, int limitLow,
            int limitHigh, int sourceSize);

    bool isEmpty() const { return source_.empty(); }
    int first() const { return first_; }
    int end() const { return first_ + int(source_.size()); }
    // The source coordinate for destination coordinate d, first() <= d < end().
    int sourceOf(int d) const { return source_[std::size_t(d - first_)]; }
    const std::vector<int>& sources() const { return source_; }

    // A stretch of destination coordinates whose sources step by one, up (an unscaled
    // copy) or down (a mirrored one): destination dstFirst + k takes srcFirst + k * step.
    struct Run {
        int dstFirst;
        int srcFirst;
        int length;
        int step; // +1 or -1
    };
    // The map cut into maximal runs; a scaled axis gives many short ones.
    std::vector<Run> runs() const;

private:
    int first_ = 0;
    std::vector<int> source_;
};

} // namespace vistrel
