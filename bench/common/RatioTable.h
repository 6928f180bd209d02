#pragma once

#include "bench/common/Median.h"

#include <algorithm>
#include <iosfwd>
#include <string>
#include <vector>

namespace vistrel {

// A plain two-column table of ratios to F, for benchmarks that want one row per case
// (one per transition style, say) rather than Google Benchmark's full report.
class RatioTable {
public:
    explicit RatioTable(std::string title) : title_(std::move(title)) {}

    void add(std::string name, double ratio);
    // Times `run` (median of `repeats` calls after one warm-up call) and adds its
    // seconds divided by F of width x height.
    template <typename Run>
    void measure(std::string name, int width, int height, Run&& run, int repeats = 9);
    void print(std::ostream& out) const;

private:
    static double now();
    static double floorFor(int width, int height);

    struct Row {
        std::string name;
        double ratio;
    };
    std::string title_;
    std::vector<Row> rows_;
};

template <typename Run>
void RatioTable::measure(std::string name, int width, int height, Run&& run, int repeats)
{
    run();
    std::vector<double> samples;
    for (int i = 0; i < std::max(1, repeats); ++i) {
        const double start = now();
        run();
        samples.push_back(now() - start);
    }
    add(std::move(name), medianOf(samples) / floorFor(width, height));
}

} // namespace vistrel
