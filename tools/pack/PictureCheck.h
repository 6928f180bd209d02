#pragma once

#include "tools/pack/StoredPicture.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vistrel {

// Called as pictures are done: (pictures done, pictures in all).
using PackProgress = std::function<void(std::size_t done, std::size_t total)>;
// Given each picture as stored (index in the list, what the archive holds).
using TakePicture = std::function<void(std::size_t index, StoredPicture picture)>;

// The whole file; PackError naming it when it cannot be read or is too large for an
// archive.
std::vector<std::uint8_t> ReadPictureFile(const std::string& path);

// Makes what the archive stores of every file (StorePicture) on all cores, and hands
// the pictures to `take` in list order, a few ahead at most, so memory stays bounded
// however many there are. Raises PackError naming the first file in list order that
// the show would refuse, and why; an exception from `take` ends the run too. `take`
// and `progress` are called on the calling thread.
void CheckPictures(const std::vector<std::string>& paths, const StoreOptions& options, const PackProgress& progress,
                   const TakePicture& take);

} // namespace vistrel
