#pragma once

#include "platform/files/DateIndex.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace vistrel {

// When the pictures of a folder show were taken, found on a thread of its own as the
// scan finds them, so the first picture never waits for them: the EXIF date of a photo
// (from the first 64 KB of its file), else the file's modification time, as
// YYYYMMDDhhmmss in local time. Dates already in the index at `indexPath` (same size,
// same time) are taken from there; the index is written back, atomically, once every
// name given has been dated. An index that cannot be written is no failure: the next
// run dates again.
class PictureDates {
public:
    // `indexPath` empty: no index.
    explicit PictureDates(std::string indexPath);
    ~PictureDates();
    PictureDates(const PictureDates&) = delete;
    PictureDates& operator=(const PictureDates&) = delete;

    // Names relative to the current directory at the first call.
    void add(const std::vector<std::string>& names);
    // The date of `name`, once dated.
    std::optional<std::int64_t> dateOf(const std::string& name) const;
    // Waits until every name given so far is dated (and the index written).
    void waitUntilDated();

private:
    void run();
    std::int64_t dateFile(const std::string& name);

    std::string indexPath_;
    std::string folder_; // the current directory when names were first given
    DateIndex index_;    // the thread's own
    bool indexChanged_ = false;
    mutable std::mutex lock_;
    std::condition_variable changed_;
    std::vector<std::string> pending_;
    std::unordered_map<std::string, std::int64_t> dates_;
    bool busy_ = false;
    bool stop_ = false;
    std::atomic<bool> stopping_{false}; // stop_, read without the lock between files
    std::thread thread_;
};

// Month and day of a date number, and its year.
inline int monthDayOf(std::int64_t date) { return int(date / 1000000 % 10000); }
inline int yearOf(std::int64_t date) { return int(date / 10000000000); }

} // namespace vistrel
