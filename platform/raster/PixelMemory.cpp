#include "platform/raster/PixelMemory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace vistrel {

namespace {

constexpr std::size_t kPage = 4096;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Smaller blocks come from the heap: a mapping of their own would not pay.
constexpr std::size_t kSmallestMapped = 2 * kHugePage;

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
        munmap(p, mappedBytes_);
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
    void* p = mapAligned(mapped);
#ifdef MADV_HUGEPAGE
    madvise(p, mapped, MADV_HUGEPAGE);
#endif
    return PixelMemory<std::uint8_t>(static_cast<std::uint8_t*>(p), PixelMemoryRelease(mapped));
}

} // namespace vistrel
