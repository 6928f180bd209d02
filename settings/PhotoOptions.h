#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vistrel {

// How a fitted picture (AutoSize on) meets the parts of the screen it does not cover:
// the background around it (letterbox), cut to cover the screen (crop), over a blurred
// copy of itself (blur), or crop when little would be cut, else blur (auto).
enum class FillMode { Letterbox, Crop, Blur, Auto };

// The order of a folder's pictures (a bundle keeps its own unless Shuffle).
enum class PictureOrder { Random, Shuffle, Name, Date, OnThisDay };

enum class CaptionPosition { BottomLeft, BottomRight, TopLeft, TopRight };

// What a caption tells of a picture.
enum class CaptionField { Date, Place, Description, Name, Title };

// Each enumeration's names, as the settings file and the options write them
// ("letterbox", "on-this-day", "bottom-left", "date"); nothing for a name not among
// them. Names match exactly (lower case).
std::optional<FillMode> parseFillMode(std::string_view name);
std::optional<PictureOrder> parsePictureOrder(std::string_view name);
std::optional<CaptionPosition> parseCaptionPosition(std::string_view name);
std::string_view nameOf(FillMode mode);
std::string_view nameOf(PictureOrder order);
std::string_view nameOf(CaptionPosition position);

// Every value of each, in the order of their names.
std::vector<FillMode> fillModes();
std::vector<PictureOrder> pictureOrders();
std::vector<CaptionPosition> captionPositions();
std::vector<CaptionField> captionFields();

// The names joined by '|', for help texts and error messages.
std::string fillModeNames();
std::string pictureOrderNames();
std::string captionPositionNames();
std::string captionFieldNames();

// A comma list of caption fields ("date,place"); spaces around names are allowed, an
// empty list is no caption, a field named twice counts once. Nothing when a name is
// unknown.
std::optional<std::vector<CaptionField>> parseCaptionFields(std::string_view list);
std::string captionFieldsText(const std::vector<CaptionField>& fields);

} // namespace vistrel
