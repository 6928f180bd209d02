#pragma once

#include <map>
#include <string>
#include <tuple>

namespace vistrel {

// Each style's frame cost from a committed run, as a ratio to the plain frame copy
// timed alongside it, so that a style bench can print how each style moved since.
// The file holds lines "style width height ratio"; '#' starts a comment.
class StyleBaseline {
public:
    explicit StyleBaseline(std::string path);

    // Prints one row per measured style and size: the committed ratio, today's and the
    // change; a style more than 5 % slower is flagged.
    void printChanges(const char* title) const;
    void add(int style, int width, int height, double ratio);
    // With VISTREL_BENCH_RECORD_BASELINE set, today's figures replace the committed ones
    // for the styles measured; the others stay.
    void recordIfAsked() const;

private:
    using Key = std::tuple<int, int, int>; // style, width, height
    static std::map<Key, double> read(const std::string& path);

    std::string path_;
    std::map<Key, double> committed_;
    std::map<Key, double> today_;
};

} // namespace vistrel
