#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace vistrel {

// Called as pictures are done: (pictures done, pictures in all).
using PackProgress = std::function<void(std::size_t done, std::size_t total)>;

// What a checked picture file held, to tell whether it changed before it was copied.
struct PictureFingerprint {
    std::int64_t size = 0;
    std::size_t hash = 0;
    bool operator==(const PictureFingerprint&) const = default;
};

PictureFingerprint FingerprintOf(std::span<const std::uint8_t> data);

// The whole file; PackError naming it when it cannot be read or is too large for an
// archive.
std::vector<std::uint8_t> ReadPictureFile(const std::string& path);

// Reads every file and decodes it as the show does, with its limits, on all cores.
// Raises PackError naming the first file in list order that the show would refuse,
// and why. `progress` is called on the calling thread.
std::vector<PictureFingerprint> CheckPictures(const std::vector<std::string>& paths, const PackProgress& progress);

} // namespace vistrel
