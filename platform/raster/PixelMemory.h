#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace vistrel {

// Memory for a bitmap's pixels, uninitialised. A frame-sized block is mapped on its own,
// aligned to 2 MB and marked for huge pages where the system gives them on request: a
// fresh frame then costs a few page faults instead of one per 4 KB page, which on a
// virtual machine is most of what allocating and first filling a frame costs. The last
// few released blocks are kept and given again for a block of the same size.
class PixelMemoryRelease {
public:
    PixelMemoryRelease() = default;
    explicit PixelMemoryRelease(std::size_t mappedBytes) : mappedBytes_(mappedBytes) {}
    // For memory another owner keeps and frees (a shared-memory image).
    static PixelMemoryRelease borrowed();
    void operator()(void* p) const;

private:
    std::size_t mappedBytes_ = 0; // 0: from the heap
    bool owned_ = true;
};

template <typename T>
using PixelMemory = std::unique_ptr<T[], PixelMemoryRelease>;

// Room for `bytes` bytes.
PixelMemory<std::uint8_t> allocatePixelBytes(std::size_t bytes);

template <typename T>
PixelMemory<T> allocatePixels(std::size_t count)
{
    PixelMemory<std::uint8_t> bytes = allocatePixelBytes(count * sizeof(T));
    PixelMemoryRelease release = bytes.get_deleter();
    return PixelMemory<T>(reinterpret_cast<T*>(bytes.release()), release);
}

} // namespace vistrel
