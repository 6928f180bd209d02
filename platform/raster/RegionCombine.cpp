#include "platform/raster/Region.h"

#include "platform/raster/RegionBuilder.h"

#include <algorithm>
#include <climits>

// The set operations as one sweep down both regions: between consecutive band edges of the two
// inputs each side has a fixed span list (possibly none), and the output band there is
// the two lists combined by the operation.

namespace vistrel {

namespace {

using Spans = std::span<const Span>;

void unite(Spans a, Spans b, std::vector<Span>& out)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        const bool takeA = j == b.size() || (i < a.size() && a[i].left <= b[j].left);
        const Span s = takeA ? a[i++] : b[j++];
        if (!out.empty() && s.left <= out.back().right)
            out.back().right = std::max(out.back().right, s.right);
        else
            out.push_back(s);
    }
}

void intersect(Spans a, Spans b, std::vector<Span>& out)
{
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const int left = std::max(a[i].left, b[j].left);
        const int right = std::min(a[i].right, b[j].right);
        if (left < right)
            out.push_back({left, right});
        if (a[i].right < b[j].right)
            ++i;
        else
            ++j;
    }
}

// The pixels of a not covered by b.
void subtract(Spans a, Spans b, std::vector<Span>& out)
{
    std::size_t j = 0;
    for (const Span& s : a) {
        while (j < b.size() && b[j].right <= s.left)
            ++j;
        int left = s.left;
        for (std::size_t k = j; k < b.size() && b[k].left < s.right; ++k) {
            if (left < b[k].left)
                out.push_back({left, b[k].left});
            left = std::max(left, b[k].right);
        }
        if (left < s.right)
            out.push_back({left, s.right});
    }
}

// A pixel is in exactly one of a and b when an odd number of the two lists' span
// edges lie at or left of it; an edge present in both lists cancels out.
// `edges` is working memory kept from band to band.
void exclusiveOr(Spans a, Spans b, std::vector<int>& edges, std::vector<Span>& out)
{
    edges.clear();
    std::size_t i = 0, j = 0;
    auto edgeA = [&](std::size_t k) { return k % 2 ? a[k / 2].right : a[k / 2].left; };
    auto edgeB = [&](std::size_t k) { return k % 2 ? b[k / 2].right : b[k / 2].left; };
    const std::size_t na = 2 * a.size(), nb = 2 * b.size();
    while (i < na || j < nb) {
        if (j == nb || (i < na && edgeA(i) < edgeB(j))) {
            edges.push_back(edgeA(i++));
        } else if (i == na || edgeB(j) < edgeA(i)) {
            edges.push_back(edgeB(j++));
        } else {
            ++i;
            ++j;
        }
    }
    for (std::size_t k = 0; k + 1 < edges.size(); k += 2)
        out.push_back({edges[k], edges[k + 1]});
}

Spans bandSpans(const Region& r, std::size_t band)
{
    const Region::Band& b = r.bands()[band];
    return Spans(r.spans().data() + b.firstSpan, std::size_t(b.spanCount));
}

enum class Op { Union, Intersection, Difference, ExclusiveOr };

Region combine(const Region& a, const Region& b, Op op)
{
    if ((op == Op::Intersection && (a.isEmpty() || b.isEmpty())) || (op == Op::Difference && a.isEmpty()))
        return {};
    const auto& bandsA = a.bands();
    const auto& bandsB = b.bands();
    RegionBuilder builder;
    // Usually the result is about the size of its inputs together: room for that at once
    // instead of growing band by band.
    builder.reserve(bandsA.size() + bandsB.size(), a.spans().size() + b.spans().size());
    std::vector<Span> spans;
    std::vector<int> edges;
    std::size_t ia = 0, ib = 0;
    int y = INT_MIN;
    while (ia < bandsA.size() || ib < bandsB.size()) {
        const int topA = ia < bandsA.size() ? std::max(y, bandsA[ia].top) : INT_MAX;
        const int topB = ib < bandsB.size() ? std::max(y, bandsB[ib].top) : INT_MAX;
        y = std::min(topA, topB);
        const bool inA = topA == y;
        const bool inB = topB == y;
        int bottom = INT_MAX;
        bottom = std::min(bottom, inA ? bandsA[ia].bottom : topA);
        bottom = std::min(bottom, inB ? bandsB[ib].bottom : topB);

        const Spans sa = inA ? bandSpans(a, ia) : Spans();
        const Spans sb = inB ? bandSpans(b, ib) : Spans();
        spans.clear();
        switch (op) {
        case Op::Union: unite(sa, sb, spans); break;
        case Op::Intersection: intersect(sa, sb, spans); break;
        case Op::Difference: subtract(sa, sb, spans); break;
        case Op::ExclusiveOr: exclusiveOr(sa, sb, edges, spans); break;
        }
        builder.addBand(y, bottom, spans);

        y = bottom;
        if (inA && bandsA[ia].bottom == y)
            ++ia;
        if (inB && bandsB[ib].bottom == y)
            ++ib;
    }
    return builder.take();
}

} // namespace

Region operator|(const Region& a, const Region& b) { return combine(a, b, Op::Union); }
Region operator&(const Region& a, const Region& b) { return combine(a, b, Op::Intersection); }
Region operator-(const Region& a, const Region& b) { return combine(a, b, Op::Difference); }
Region operator^(const Region& a, const Region& b) { return combine(a, b, Op::ExclusiveOr); }

} // namespace vistrel
