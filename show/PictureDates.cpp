/*
 * Dates pictures on a background thread. add queues names and wakes run, which takes the queue as
 * a batch, dates the files with the lock released and then publishes the results for dateOf. The
 * index and its changed flag belong to that thread and are used without the lock; the queue, the
 * results and the busy and stop flags are guarded by it. One condition variable serves both the
 * thread and waitUntilDated.
 */
#include "show/PictureDates.h"

#include "platform/raster/PhotoDetails.h"

#include <ctime>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace vistrel {

namespace {

// Two decimal digits for each part after the year, so comparing the numbers compares the times: 14
// July 2021, 09:05:30 becomes 20210714090530.
std::int64_t dateNumber(int year, int month, int day, int hour, int minute, int second)
{
    return ((((std::int64_t(year) * 100 + month) * 100 + day) * 100 + hour) * 100 + minute) * 100 + second;
}

std::int64_t localDate(std::time_t time)
{
    std::tm tm{};
    localtime_r(&time, &tm);
    return dateNumber(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
}

// The EXIF date within the file's first 64 KB, read with one bounded read.
std::optional<std::int64_t> exifDate(int fd)
{
    // A file shorter than the window gives a short read, and the buffer is cut to what came so
    // that the parser sees no padding.
    std::vector<std::uint8_t> head(kPhotoDetailsWindow);
    const ssize_t got = ::pread(fd, head.data(), head.size(), 0);
    if (got <= 0)
        return std::nullopt;
    head.resize(std::size_t(got));
    const PhotoDetails details = readPhotoDetails(head);
    if (!details.taken)
        return std::nullopt;
    const PhotoDate& d = *details.taken;
    return dateNumber(d.year, d.month, d.day, d.hour, d.minute, d.second);
}

} // namespace

// thread_ is the last member declared, so the others are already built when run starts using them.
// Keep it last.
PictureDates::PictureDates(std::string indexPath)
    : indexPath_(std::move(indexPath)), thread_([this] { run(); })
{
}

PictureDates::~PictureDates()
{
    {
        // stop_ is set under the lock so that the thread cannot miss it between testing its
        // condition and going to sleep. The join below keeps the members alive until the thread
        // has left.
        const std::lock_guard hold(lock_);
        stop_ = true;
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void PictureDates::add(const std::vector<std::string>& names)
{
    {
        const std::lock_guard hold(lock_);
        // Fixed in the same locked section that queues the first names, so later changes of the
        // current directory do not redirect them.
        if (folder_.empty()) {
            std::error_code error;
            folder_ = std::filesystem::current_path(error).string();
        }
        pending_.insert(pending_.end(), names.begin(), names.end());
    }
    changed_.notify_all();
}

std::optional<std::int64_t> PictureDates::dateOf(const std::string& name) const
{
    const std::lock_guard hold(lock_);
    const auto found = dates_.find(name);
    if (found == dates_.end())
        return std::nullopt;
    return found->second;
}

void PictureDates::waitUntilDated()
{
    std::unique_lock hold(lock_);
    // An empty queue is not enough: run empties it before it has dated the batch, and busy_ covers
    // that time.
    changed_.wait(hold, [this] { return pending_.empty() && !busy_; });
}

std::int64_t PictureDates::dateFile(const std::string& name)
{
    const std::string path = folder_ + "/" + name;
    // O_NONBLOCK keeps the open from hanging on a named pipe, which the S_ISREG test then turns
    // away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat status {};
    if (fd < 0 || ::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (fd >= 0)
            ::close(fd);
        return 0; // gone or not a file: the oldest date, and its failure is the load's to tell
    }
    const std::int64_t modified = std::int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    if (const auto known = index_.find(path, status.st_size, modified)) {
        ::close(fd);
        return *known;
    }
    const std::int64_t date = exifDate(fd).value_or(localDate(status.st_mtim.tv_sec));
    ::close(fd);
    index_.put(path, {status.st_size, modified, date});
    indexChanged_ = true;
    return date;
}

void PictureDates::run()
{
    // Loaded here rather than in the constructor, so creating the object does not wait for the
    // disk.
    if (!indexPath_.empty())
        index_ = DateIndex::load(indexPath_);
    std::unique_lock hold(lock_);
    while (true) {
        changed_.wait(hold, [this] { return stop_ || !pending_.empty(); });
        if (stop_)
            break;
        std::vector<std::string> names = std::move(pending_);
        // A moved-from vector has no promised content, so it is emptied explicitly.
        pending_.clear();
        busy_ = true;
        hold.unlock();
        std::vector<std::pair<std::string, std::int64_t>> dated;
        for (const std::string& name : names) {
            if (stopping_)
                return; // the show is over: its end never waits for the dating
            dated.emplace_back(name, dateFile(name));
        }
        hold.lock();
        for (auto& [name, date] : dated)
            dates_[name] = date;
        // Written once the queue has run dry, not after each batch. busy_ stays true meanwhile, so
        // waitUntilDated also waits for the write; names added during it are taken in the next
        // turn.
        if (pending_.empty() && indexChanged_ && !indexPath_.empty()) {
            hold.unlock();
            try {
                index_.save(indexPath_);
            } catch (const std::exception&) {
                // The next run dates again.
            }
            indexChanged_ = false;
            hold.lock();
        }
        busy_ = false;
        changed_.notify_all();
    }
}

} // namespace vistrel
