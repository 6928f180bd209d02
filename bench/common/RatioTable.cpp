/*
 * Collects named ratios and prints them in insertion order, and supplies the clock and the floor
 * for the timing template in the header.
 */
#include "bench/common/RatioTable.h"

#include "bench/common/Floor.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>

namespace vistrel {

void RatioTable::add(std::string name, double ratio) { rows_.push_back({std::move(name), ratio}); }

void RatioTable::print(std::ostream& out) const
{
    // Starts at 4 and grows to the longest name, so the padding count below cannot go negative.
    std::size_t nameWidth = 4;
    for (const Row& row : rows_)
        nameWidth = std::max(nameWidth, row.name.size());
    out << title_ << "\n" << std::string(nameWidth, '-') << "  ------\n";
    char ratio[32];
    for (const Row& row : rows_) {
        std::snprintf(ratio, sizeof ratio, "%6.3f", row.ratio);
        out << row.name << std::string(nameWidth - row.name.size(), ' ') << "  " << ratio << " F\n";
    }
}

double RatioTable::now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Keeps Floor.h, and Google Benchmark with it, out of the header that holds the template.
double RatioTable::floorFor(int width, int height) { return floorSeconds(width, height); }

} // namespace vistrel
