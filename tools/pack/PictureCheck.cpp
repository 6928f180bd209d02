/*
 * Converts pictures on several threads and still delivers them in list order. Each worker in
 * CheckRun::work claims the next index, converts that file without holding the lock and leaves the
 * picture or the exception in the slot of that index. The calling thread waits in handOn for one
 * slot after another and passes each picture to `take`. One mutex guards the slots and counters,
 * and one condition variable announces their changes.
 */
#include "tools/pack/PictureCheck.h"

#include "archive/PictureArchive.h"
#include "platform/files/FileError.h"
#include "platform/files/ReadOnlyFile.h"
#include "tools/pack/PackError.h"
#include "tools/vips/VipsPicture.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

namespace vistrel {

namespace {

// Workers take the files in list order, never more than `ahead` past the last one
// handed on; the calling thread hands them on in order. A failure stops the workers.
class CheckRun {
public:
    CheckRun(const std::vector<std::string>& paths, const StoreOptions& options, std::size_t ahead)
        : paths_(paths), options_(options), ahead_(ahead), slots_(paths.size()) {}

    void work()
    {
        for (;;) {
            std::size_t i = 0;
            {
                std::unique_lock lock(mutex_);
                // With ahead_ 8 and taken_ 3, indices up to 10 may be claimed and 11 has to wait.
                // This bounds the pictures held in memory when `take` is slower than the workers.
                changed_.wait(lock, [&] { return stopped_ || next_ >= paths_.size() || next_ < taken_ + ahead_; });
                if (stopped_ || next_ >= paths_.size())
                    return;
                i = next_++;
            }
            Slot slot;
            try {
                slot.picture = StorePicture(paths_[i], options_);
            } catch (...) {
                // Kept until handOn reaches this index, so a failure in an earlier file is
                // reported first even if it happens later.
                slot.failure = std::current_exception();
            }
            std::lock_guard lock(mutex_);
            slots_[i] = std::move(slot);
            // Workers and the calling thread wait on the same variable for different conditions,
            // so waking just one could wake the wrong one.
            changed_.notify_all();
        }
    }

    void handOn(const PackProgress& progress, const TakePicture& take)
    {
        for (std::size_t i = 0; i < paths_.size(); ++i) {
            Slot slot;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] { return slots_[i].has_value(); });
                slot = std::move(*slots_[i]);
                slots_[i].reset();
            }
            if (slot.failure)
                std::rethrow_exception(slot.failure);
            take(i, std::move(slot.picture));
            {
                std::lock_guard lock(mutex_);
                // Counted only once `take` has returned, so the picture in its hands still counts
                // against the limit.
                ++taken_;
                changed_.notify_all();
            }
            if (progress)
                progress(i + 1, paths_.size());
        }
    }

    void stop()
    {
        std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

private:
    struct Slot {
        StoredPicture picture;
        std::exception_ptr failure;
    };

    // Held by reference, like the options: both must outlive the run.
    const std::vector<std::string>& paths_;
    const StoreOptions& options_;
    const std::size_t ahead_;
    std::vector<std::optional<Slot>> slots_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t next_ = 0;
    std::size_t taken_ = 0;
    bool stopped_ = false;
};

} // namespace

std::vector<std::uint8_t> ReadPictureFile(const std::string& path)
{
    try {
        ReadOnlyFile file(path);
        // Checked before the buffer is allocated.
        if (file.size() > PictureArchive::MaxOffset)
            throw PackError(path + " is too large for a picture archive");
        std::vector<std::uint8_t> data(std::size_t(file.size()));
        file.readAt(0, data);
        return data;
    } catch (const FileError& error) {
        throw PackError(error.what());
    }
}

void CheckPictures(const std::vector<std::string>& paths, const StoreOptions& options, const PackProgress& progress,
                   const TakePicture& take)
{
    // Every core converts a picture of its own; libvips adds no threads of its own.
    StartVips(1);
    // hardware_concurrency may return 0, which becomes 1. Three pictures on eight cores get three
    // workers, and six pictures may be under way or waiting.
    const std::size_t workers =
        std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(paths.size(), 1));
    CheckRun run(paths, options, 2 * workers);
    // Declared after `run`, so the threads are joined before the object they use is destroyed.
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < workers; ++i)
        threads.emplace_back([&run] { run.work(); });
    try {
        run.handOn(progress, take);
    } catch (...) {
        // Workers waiting at the limit would not wake otherwise, as taken_ no longer grows, and
        // joining them would hang.
        run.stop();
        throw;
    }
}

} // namespace vistrel
