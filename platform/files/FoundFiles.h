#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

namespace vistrel {

// The names a search finds, handed from the thread that searches to the one that uses
// them, in batches as they come, and the word that the search has ended.
class FoundFiles {
public:
    // The searching side: more names, then the end (no names after it).
    void add(std::vector<std::string> names);
    void finish();

    // Moves the names added since the last call to the end of `into`. With `wait`, first
    // waits while there are none and the search goes on. True once the search has
    // ended and every name has been taken.
    bool take(std::vector<std::string>& into, bool wait);

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> names_;
    bool finished_ = false;
};

} // namespace vistrel
