#include "platform/raster/PixelMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

namespace vistrel {

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Smaller blocks come from the heap: a mapping of their own would not pay.
constexpr std::size_t kSmallestMapped = 2 * kHugePage;
constexpr std::size_t kSpareBlocks = 4;
constexpr std::size_t kSpareBytes = std::size_t(64) << 20;

// Maps `bytes` (whole pages) starting on a huge-page boundary: maps a huge page more
// than asked and gives back the unaligned head and the rest of the tail.
void* mapAligned(std::size_t bytes)
{
    void* mapped = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    auto* start = static_cast<std::uint8_t*>(mapped);
    const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(start);
    const std::size_t head = (kHugePage - address % kHugePage) % kHugePage;
    if (head > 0)
        munmap(start, head);
    munmap(start + head + bytes, kHugePage - head);
    return start + head;
}

// Released frame-sized blocks, kept for the next block of the same size. A show makes a
// bitmap of one size for every picture and every transition, and a fresh mapping is
// faulted in page by page, which on a virtual machine costs as much as decoding a
// screen-size JPEG. The most recently released few are kept, within kSpareBytes.
class SpareBlocks {
public:
    // Never destroyed: bitmaps in static storage may be released after it would be.
    static SpareBlocks& instance()
    {
        static auto* spares = new SpareBlocks;
        return *spares;
    }

    void* take(std::size_t mapped)
    {
        const std::lock_guard hold(lock_);
        const auto found =
            std::find_if(blocks_.begin(), blocks_.end(), [mapped](const Block& b) { return b.mapped == mapped; });
        if (found == blocks_.end())
            return nullptr;
        void* start = found->start;
        blocks_.erase(found);
        return start;
    }

    void keep(void* start, std::size_t mapped)
    {
        std::vector<Block> evicted;
        {
            const std::lock_guard hold(lock_);
            blocks_.insert(blocks_.begin(), {start, mapped});
            std::size_t total = 0;
            auto kept = blocks_.begin();
            for (; kept != blocks_.end() && kept - blocks_.begin() < std::ptrdiff_t(kSpareBlocks)
                   && total + kept->mapped <= kSpareBytes;
                 ++kept)
                total += kept->mapped;
            evicted.assign(kept, blocks_.end());
            blocks_.erase(kept, blocks_.end());
        }
        for (const Block& block : evicted)
            munmap(block.start, block.mapped);
    }

private:
    struct Block {
        void* start;
        std::size_t mapped;
    };

    std::mutex lock_;
    std::vector<Block> blocks_; // the most recently released first
};

} // namespace

PixelMemoryRelease PixelMemoryRelease::borrowed()
{
    PixelMemoryRelease release;
    release.owned_ = false;
    return release;
}

void PixelMemoryRelease::operator()(void* p) const
{
    if (!owned_)
        return;
    if (mappedBytes_ > 0)
        SpareBlocks::instance().keep(p, mappedBytes_);
    else
        std::free(p);
}

PixelMemory<std::uint8_t> allocatePixelBytes(std::size_t bytes)
{
    if (bytes < kSmallestMapped) {
        void* p = std::malloc(bytes == 0 ? 1 : bytes);
        if (p == nullptr)
            throw std::bad_alloc();
        return PixelMemory<std::uint8_t>(static_cast<std::uint8_t*>(p), PixelMemoryRelease());
    }
    const std::size_t mapped = (bytes + kPage - 1) / kPage * kPage;
    if (void* spare = SpareBlocks::instance().take(mapped))
        return PixelMemory<std::uint8_t>(static_cast<std::uint8_t*>(spare), PixelMemoryRelease(mapped));
    void* p = mapAligned(mapped);
#ifdef MADV_HUGEPAGE
    madvise(p, mapped, MADV_HUGEPAGE);
#endif
    return PixelMemory<std::uint8_t>(static_cast<std::uint8_t*>(p), PixelMemoryRelease(mapped));
}

} // namespace vistrel
