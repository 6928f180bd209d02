#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vistrel {

// The items a HEIF file lists in its meta box (pictures, tiles, derived pictures, EXIF
// blocks), read from the file's bytes alone: what a decoder would allocate can be checked
// before it runs, and small blocks read without it. Damaged or cut boxes give fewer
// items, never a read outside the data.
class HeifItems {
public:
    explicit HeifItems(std::span<const std::uint8_t> file);

    std::optional<std::uint32_t> primary() const { return primary_; }
    // The four-character type ("hvc1", "grid", "iovl", "Exif" ...); empty when unknown.
    std::string_view typeOf(std::uint32_t id) const;
    std::vector<std::uint32_t> itemsOfType(std::string_view type) const;
    // The item's bytes, when they lie in one extent within the file or its idat box.
    std::span<const std::uint8_t> data(std::uint32_t id) const;

    // The size of the canvas a grid or overlay item declares for its picture (which
    // its tiles are pasted into); none for other items.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> canvasOf(std::uint32_t id) const;

private:
    struct Item {
        std::uint32_t id = 0;
        std::string_view type;
    };
    struct Extent {
        std::uint32_t id = 0;
        std::uint64_t method = 0; // 0: a file offset, 1: an offset in idat
        std::uint64_t offset = 0;
        std::uint64_t length = 0;
        bool single = false;
    };

    void readItemTypes(std::span<const std::uint8_t> iinf);
    void readExtents(std::span<const std::uint8_t> iloc);

    std::span<const std::uint8_t> file_;
    std::span<const std::uint8_t> idat_;
    std::optional<std::uint32_t> primary_;
    std::vector<Item> items_;
    std::vector<Extent> extents_;
};

} // namespace vistrel
