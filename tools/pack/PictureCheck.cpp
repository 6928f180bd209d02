#include "tools/pack/PictureCheck.h"

#include "archive/PictureArchive.h"
#include "platform/files/FileError.h"
#include "platform/files/ReadOnlyFile.h"
#include "platform/raster/Picture.h"
#include "tools/pack/PackError.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <limits>
#include <mutex>
#include <string_view>
#include <thread>

namespace vistrel {

namespace {

PictureFingerprint CheckPicture(const std::string& path)
{
    std::vector<std::uint8_t> data = ReadPictureFile(path);
    // The show could load a BMP from a folder, but an archive holds JPEG only.
    if (data.size() < 2 || data[0] != 0xFF || data[1] != 0xD8)
        throw PackError(path + " is not a JPEG picture");
    try {
        DecodeJpeg(data);
    } catch (const PictureError& error) {
        throw PackError(path + " cannot be shown: " + error.what());
    } catch (const std::bad_alloc&) {
        throw PackError(path + " cannot be shown: there is not enough memory to decode it");
    }
    return FingerprintOf(data);
}

// Workers take the files in list order; once one fails, files after it are skipped,
// since every earlier file has been taken already and the first failure is reported.
class CheckRun {
public:
    explicit CheckRun(const std::vector<std::string>& paths)
        : paths_(paths), results_(paths.size()), failures_(paths.size()) {}

    void work()
    {
        for (;;) {
            const std::size_t i = next_++;
            if (i >= paths_.size() || i > firstFailure_.load())
                return;
            try {
                results_[i] = CheckPicture(paths_[i]);
            } catch (...) {
                failures_[i] = std::current_exception();
                std::size_t seen = firstFailure_.load();
                while (i < seen && !firstFailure_.compare_exchange_weak(seen, i)) {}
            }
            std::lock_guard lock(mutex_);
            ++done_;
            changed_.notify_one();
        }
    }

    // Reports progress until the workers are done or one failed.
    void follow(const PackProgress& progress, std::size_t workers)
    {
        std::size_t reported = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return done_ != reported || finished_ == workers; });
            if (done_ == reported)
                return;
            reported = done_;
            if (progress && firstFailure_.load() == NoFailure) {
                lock.unlock();
                progress(reported, paths_.size());
                lock.lock();
            }
        }
    }

    void finish()
    {
        std::lock_guard lock(mutex_);
        ++finished_;
        changed_.notify_one();
    }

    std::vector<PictureFingerprint> results()
    {
        const std::size_t first = firstFailure_.load();
        if (first != NoFailure)
            std::rethrow_exception(failures_[first]);
        return std::move(results_);
    }

private:
    static constexpr std::size_t NoFailure = std::numeric_limits<std::size_t>::max();

    const std::vector<std::string>& paths_;
    std::vector<PictureFingerprint> results_;
    std::vector<std::exception_ptr> failures_;
    std::atomic<std::size_t> next_ = 0;
    std::atomic<std::size_t> firstFailure_ = NoFailure;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::size_t done_ = 0;
    std::size_t finished_ = 0;
};

} // namespace

PictureFingerprint FingerprintOf(std::span<const std::uint8_t> data)
{
    std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
    return {std::int64_t(data.size()), std::hash<std::string_view>{}(bytes)};
}

std::vector<std::uint8_t> ReadPictureFile(const std::string& path)
{
    try {
        ReadOnlyFile file(path);
        if (file.size() > PictureArchive::MaxOffset)
            throw PackError(path + " is too large for a picture archive");
        std::vector<std::uint8_t> data(std::size_t(file.size()));
        file.readAt(0, data);
        return data;
    } catch (const FileError& error) {
        throw PackError(error.what());
    }
}

std::vector<PictureFingerprint> CheckPictures(const std::vector<std::string>& paths, const PackProgress& progress)
{
    CheckRun run(paths);
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, std::max<std::size_t>(paths.size(), 1));
    std::vector<std::jthread> threads;
    for (std::size_t i = 0; i < workers; ++i)
        threads.emplace_back([&run] {
            run.work();
            run.finish();
        });
    run.follow(progress, workers);
    threads.clear();
    return run.results();
}

} // namespace vistrel
