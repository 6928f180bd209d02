/*
 * Converts the photo options between enum values and their text. One constant table per
 * enumeration pairs each value with its name, and small templates search it (parse, name) or walk
 * it (joined, values). The public functions bind a template to a table, so a new enum value needs
 * a row there to be parsed, named and listed. Caption fields add a comma list in both directions,
 * built on the same lookups.
 */
#include "settings/PhotoOptions.h"

#include <algorithm>
#include <array>
#include <utility>

namespace vistrel {

namespace {

// N must equal the number of rows. Too many rows do not compile, but one too few leaves a
// value-initialised pair with an empty name, and parse would then take empty text for the first
// enum value.
template <typename Enum, std::size_t N>
using Names = std::array<std::pair<Enum, std::string_view>, N>;

// The order of the rows is the order in which values and joined list them.
constexpr Names<FillMode, 4> kFillModes = {{
    {FillMode::Letterbox, "letterbox"}, {FillMode::Crop, "crop"}, {FillMode::Blur, "blur"}, {FillMode::Auto, "auto"}}};
constexpr Names<PictureOrder, 5> kOrders = {{{PictureOrder::Random, "random"},
                                             {PictureOrder::Shuffle, "shuffle"},
                                             {PictureOrder::Name, "name"},
                                             {PictureOrder::Date, "date"},
                                             {PictureOrder::OnThisDay, "on-this-day"}}};
constexpr Names<CaptionPosition, 4> kPositions = {{{CaptionPosition::BottomLeft, "bottom-left"},
                                                   {CaptionPosition::BottomRight, "bottom-right"},
                                                   {CaptionPosition::TopLeft, "top-left"},
                                                   {CaptionPosition::TopRight, "top-right"}}};
constexpr Names<CaptionField, 5> kFields = {{{CaptionField::Date, "date"},
                                             {CaptionField::Place, "place"},
                                             {CaptionField::Description, "description"},
                                             {CaptionField::Name, "name"},
                                             {CaptionField::Title, "title"}}};

template <typename Enum, std::size_t N>
std::optional<Enum> parse(const Names<Enum, N>& names, std::string_view name)
{
    // Empty text matches no row, so a key read as "" ends in the caller's fallback.
    for (const auto& [value, text] : names)
        if (text == name)
            return value;
    return std::nullopt;
}

template <typename Enum, std::size_t N>
std::string_view name(const Names<Enum, N>& names, Enum value)
{
    for (const auto& [v, text] : names)
        if (v == value)
            return text;
    // A value without a row gives an empty view. The other results view string literals, so they
    // stay valid after the call.
    return {};
}

template <typename Enum, std::size_t N>
std::string joined(const Names<Enum, N>& names)
{
    std::string text;
    // The separator goes before each name but the first, as in letterbox|crop|blur|auto.
    for (const auto& [value, name] : names)
        text += (text.empty() ? "" : "|") + std::string(name);
    return text;
}

template <typename Enum, std::size_t N>
std::vector<Enum> values(const Names<Enum, N>& names)
{
    std::vector<Enum> all;
    for (const auto& [value, name] : names)
        all.push_back(value);
    return all;
}

std::string_view trimmed(std::string_view text)
{
    // Only the space character is cut: a tab stays and makes the name unknown. The result views
    // the caller's text, which must outlive it.
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<FillMode> parseFillMode(std::string_view n) { return parse(kFillModes, n); }
std::optional<PictureOrder> parsePictureOrder(std::string_view n) { return parse(kOrders, n); }
std::optional<CaptionPosition> parseCaptionPosition(std::string_view n) { return parse(kPositions, n); }
std::string_view nameOf(FillMode mode) { return name(kFillModes, mode); }
std::string_view nameOf(PictureOrder order) { return name(kOrders, order); }
std::string_view nameOf(CaptionPosition position) { return name(kPositions, position); }
std::vector<FillMode> fillModes() { return values(kFillModes); }
std::vector<PictureOrder> pictureOrders() { return values(kOrders); }
std::vector<CaptionPosition> captionPositions() { return values(kPositions); }
std::vector<CaptionField> captionFields() { return values(kFields); }
std::string fillModeNames() { return joined(kFillModes); }
std::string pictureOrderNames() { return joined(kOrders); }
std::string captionPositionNames() { return joined(kPositions); }
std::string captionFieldNames() { return joined(kFields); }

std::optional<std::vector<CaptionField>> parseCaptionFields(std::string_view list)
{
    std::vector<CaptionField> fields;
    // A blank list succeeds with no fields, which is not the same as nullopt. Without this check
    // the loop would look up an empty name and refuse the list.
    if (trimmed(list).empty())
        return fields;
    // Each pass takes the text before the first comma and cuts it off. "date, place,date" gives
    // date, then place, then date again, which is skipped, so the result is date and place. An
    // empty item, as after the last comma in "date,", is an unknown name and refuses the whole
    // list.
    while (true) {
        const std::size_t comma = list.find(',');
        const std::optional<CaptionField> field = parse(kFields, trimmed(list.substr(0, comma)));
        if (!field)
            return std::nullopt;
        if (std::find(fields.begin(), fields.end(), *field) == fields.end())
            fields.push_back(*field);
        // Without a comma, substr above took the whole rest, so this was the last field.
        if (comma == std::string_view::npos)
            return fields;
        list.remove_prefix(comma + 1);
    }
}

std::string captionFieldsText(const std::vector<CaptionField>& fields)
{
    // An empty vector gives empty text, which parseCaptionFields reads back as no fields.
    std::string text;
    for (CaptionField field : fields)
        text += (text.empty() ? "" : ",") + std::string(name(kFields, field));
    return text;
}

} // namespace vistrel
