/*
 * Compares today's style costs with a baseline file and can write them back to it. The constructor
 * loads the file, add collects today's figures, and printing and recording then work from those,
 * so both belong after the last add. Recording leaves the loaded baseline in memory as it was.
 */
#include "bench/common/StyleBaseline.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace vistrel {

namespace {

constexpr double kSlowerThreshold = 1.05;

} // namespace

// A file that cannot be opened gives an empty map, so each style then prints as new.
std::map<StyleBaseline::Key, double> StyleBaseline::read(const std::string& path)
{
    std::map<Key, double> figures;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line.front() == '#')
            continue;
        std::istringstream fields(line);
        int style = 0, width = 0, height = 0;
        double ratio = 0;
        // Lines without four readable numbers are skipped; for a repeated key the last line wins.
        if (fields >> style >> width >> height >> ratio)
            figures[{style, width, height}] = ratio;
    }
    return figures;
}

// Reads through path_, since path has been moved from; this relies on path_ being declared before
// committed_.
StyleBaseline::StyleBaseline(std::string path) : path_(std::move(path)), committed_(read(path_)) {}

void StyleBaseline::add(int style, int width, int height, double ratio) { today_[{style, width, height}] = ratio; }

void StyleBaseline::printChanges(const char* title) const
{
    std::printf("\n%s against the committed baseline (%s)\n", title, path_.c_str());
    std::printf("%5s %10s %9s %9s %8s\n", "style", "size", "baseline", "today", "change");
    int slower = 0;
    for (const auto& [key, ratio] : today_) {
        const auto& [style, width, height] = key;
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        const auto before = committed_.find(key);
        if (before == committed_.end()) {
            std::printf("%5d %10s %9s %9.2f %8s\n", style, size.c_str(), "-", ratio, "new");
            continue;
        }
        // A baseline of 2.00 and 2.12 today give 1.06, printed as +6.0% and flagged.
        const double change = ratio / before->second;
        const bool flagged = change > kSlowerThreshold;
        slower += flagged;
        std::printf("%5d %10s %9.2f %9.2f %+7.1f%%%s\n", style, size.c_str(), before->second, ratio,
                    100 * (change - 1), flagged ? "  SLOWER" : "");
    }
    std::printf("Styles more than 5%% slower than the baseline: %d\n", slower);
}

void StyleBaseline::recordIfAsked() const
{
    if (!std::getenv("VISTREL_BENCH_RECORD_BASELINE"))
        return;
    // Read again: the other style bench may have written its styles meanwhile.
    std::map<Key, double> merged = read(path_);
    for (const auto& [key, ratio] : today_)
        merged[key] = ratio;
    // Opening truncates the file, so the old figures must already be in merged.
    std::ofstream out(path_);
    out << "# Frame cost per style: median thread CPU time of a frame over that of a plain\n"
           "# frame copy timed alongside, mean of progress 25, 50 and 75.\n"
           "# style width height ratio\n";
    char line[64];
    for (const auto& [key, ratio] : merged) {
        const auto& [style, width, height] = key;
        std::snprintf(line, sizeof line, "%d %d %d %.4f\n", style, width, height, ratio);
        out << line;
    }
    std::printf("Baseline written to %s\n", path_.c_str());
}

} // namespace vistrel
