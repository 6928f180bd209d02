#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace vistrel {

// When each picture file was taken, remembered between runs so that a show ordered by
// date need not read every file again: per path, the file's size and modification time
// when it was dated, and its date as the number YYYYMMDDhhmmss. A file whose size or
// time changed is dated again.
//
// The index is a text file, one file per line; reading it never trusts it: a file that
// is not an index, a damaged line or one past kMaxEntries makes the index start empty
// (it is rebuilt as files are dated). It is written atomically.
class DateIndex {
public:
    struct Entry {
        std::int64_t size = 0;
        std::int64_t modified = 0; // nanoseconds since the epoch
        std::int64_t date = 0;     // YYYYMMDDhhmmss
    };

    static constexpr std::size_t kMaxEntries = 1'000'000;
    static constexpr std::size_t kMaxPath = 4096;

    // The index at `path`; empty when there is none or it is damaged.
    static DateIndex load(const std::string& path);
    // Writes it to `path` (its folder made when needed). Throws FileError.
    void save(const std::string& path) const;

    // The date of `path` if it was dated with this size and time.
    std::optional<std::int64_t> find(const std::string& path, std::int64_t size, std::int64_t modified) const;
    // Paths that cannot be written on one line are not kept; past kMaxEntries every
    // other entry is let go.
    void put(const std::string& path, const Entry& entry);

    std::size_t size() const { return entries_.size(); }

    // Where the show keeps it: CacheFolder() + "dates.index".
    static std::string defaultPath();

private:
    std::map<std::string, Entry> entries_;
};

} // namespace vistrel
