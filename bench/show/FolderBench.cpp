// The folder show's first picture from a tree of 100 000 pictures: the time from the
// start of the scan to the first name the show can load, against its budget of 100 ms,
// and the time the whole scan takes in the background; also in the order on this day,
// whose dates are read on a thread of their own (first run: no index yet; later runs:
// the index in the cache folder). A flat folder of as many
// pictures is shown beside it: there the first name waits for the folder's listing.
// The files are empty (only names count here); the tree stays in the page cache
// between runs, as a folder the user looks at often would.
#include "platform/raster/Random.h"
#include "show/PictureDates.h"
#include "show/PictureFolder.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace vistrel {
namespace {

namespace fs = std::filesystem;

constexpr int kPictures = 100000;
constexpr double kFirstPictureBudgetMs = 100;
constexpr int kRuns = 5;

void touch(const fs::path& file)
{
    std::ofstream(file, std::ios::binary);
}

// 10 years × 10 months × 100 days × 10 pictures, with a text file beside each day's.
void makeTree(const fs::path& root)
{
    int made = 0;
    for (int year = 0; made < kPictures; ++year)
        for (int month = 0; month < 10 && made < kPictures; ++month)
            for (int day = 0; day < 100 && made < kPictures; ++day) {
                const fs::path folder = root / std::to_string(2010 + year) / std::to_string(month) / std::to_string(day);
                fs::create_directories(folder);
                touch(folder / "notes.txt");
                for (int i = 0; i < 10; ++i, ++made)
                    touch(folder / ("IMG_" + std::to_string(made) + ".JPG"));
            }
}

void makeFlat(const fs::path& root)
{
    fs::create_directories(root);
    for (int i = 0; i < kPictures; ++i)
        touch(root / ("IMG_" + std::to_string(i) + ".jpg"));
}

double msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> samples)
{
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

void measure(const char* what, const fs::path& folder, PictureFolder::Options options, const std::string& index = {})
{
    std::vector<double> first;
    std::vector<double> whole;
    std::size_t count = 0;
    for (int run = 0; run < kRuns + 1; ++run) {
        const auto start = std::chrono::steady_clock::now();
        Random random;
        if (options.order == PictureOrder::OnThisDay)
            options.dates = std::make_shared<PictureDates>(index);
        PictureFolder pictures(random, options);
        pictures.scan(folder.string());
        const bool found = pictures.pickNext().has_value();
        const double firstMs = msSince(start);
        count = pictures.files().size();
        const double wholeMs = msSince(start);
        options.dates.reset();
        if (!found || run == 0) // the first run warms the cache
            continue;
        first.push_back(firstMs);
        whole.push_back(wholeMs);
    }
    const double firstMs = median(first);
    std::printf("%-36s %7zu pictures  first picture %8.2f ms  whole scan %8.1f ms  budget %.0f ms: %s\n", what,
                count, firstMs, median(whole), kFirstPictureBudgetMs,
                firstMs <= kFirstPictureBudgetMs ? "met" : "MISSED");
}

} // namespace
} // namespace vistrel

int main()
{
    using namespace vistrel;
    const fs::path root = fs::temp_directory_path() / ("vistrel-bench-folder-" + std::to_string(::getpid()));
    const fs::path start = fs::current_path();
    makeTree(root / "tree");
    makeFlat(root / "flat");
    std::printf("Folder show, median of %d scans (the scan changes the current directory)\n", kRuns);
    measure("tree, recursive", root / "tree", {.recursive = true});
    measure("tree, recursive, shuffled", root / "tree", {.recursive = true, .shuffle = true});
    measure("flat folder", root / "flat", {});
    measure("flat folder, shuffled", root / "flat", {.shuffle = true});
    const std::string index = (root / "dates.index").string();
    measure("tree, recursive, on this day", root / "tree",
            {.recursive = true, .order = PictureOrder::OnThisDay, .today = 20261218000000}, index);
    fs::current_path(start);
    fs::remove_all(root);
}
