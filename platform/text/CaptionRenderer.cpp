/*
 * Draws a caption by way of two coverage masks. Pango lays the line out and renders it into the
 * first; a blurred copy becomes the shadow. Each pixel is then darkened by the shadow and whitened
 * by the text, in that order. The Pango objects are kept between calls, so draw sets font, width
 * and text anew before it measures. The early returns come before any pixel is changed.
 */
#include "platform/text/CaptionRenderer.h"

#include "platform/text/CaptionText.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <pango/pangoft2.h>

namespace vistrel {

namespace {

// An 8-bit coverage mask, one byte per pixel.
struct Mask {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> values;

    // The values start at zero, so whatever the text does not cover stays empty.
    Mask(int w, int h) : width(w), height(h), values(std::size_t(w) * std::size_t(h)) {}
    std::uint8_t at(int x, int y) const
    {
        // Outside the mask there is no coverage. The shadow lookup relies on this, as its offset
        // can lead to negative positions.
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : values[std::size_t(y) * width + x];
    }
};

// A box blur of `radius` along one axis (step 1: rows, step width: columns).
void boxBlurPass(Mask& mask, int radius, bool alongRows)
{
    const int lines = alongRows ? mask.height : mask.width;
    const int length = alongRows ? mask.width : mask.height;
    const std::size_t step = alongRows ? 1 : std::size_t(mask.width);
    // The result is written over the mask, while the sliding sum still needs the old values behind
    // it; hence the copy.
    std::vector<std::uint8_t> line(static_cast<std::size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        std::uint8_t* first = mask.values.data() + (alongRows ? std::size_t(l) * mask.width : std::size_t(l));
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = first[std::size_t(i) * step];
        int sum = 0;
        auto value = [&](int i) { return i < 0 || i >= length ? 0 : int(line[std::size_t(i)]); };
        for (int i = -radius; i <= radius; ++i)
            sum += value(i);
        for (int i = 0; i < length; ++i) {
            first[std::size_t(i) * step] = std::uint8_t(sum / window);
            sum += value(i + radius + 1) - value(i - radius);
        }
    }
}

// The text's coverage spread and softened: twice a box blur each way is close to a
// Gaussian; the doubling keeps the core of the shadow dark after the spread.
Mask shadowOf(const Mask& text, int radius)
{
    Mask shadow = text;
    for (int pass = 0; pass < 2; ++pass) {
        boxBlurPass(shadow, radius, true);
        boxBlurPass(shadow, radius, false);
    }
    for (std::uint8_t& v : shadow.values)
        v = std::uint8_t(std::min(255, 2 * v));
    return shadow;
}

// How dark the shadow makes a pixel at full coverage, of 255.
constexpr int kShadowStrength = 190;

} // namespace

struct CaptionRenderer::Pango {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    PangoLayout* layout = nullptr;

    Pango()
    {
        fontMap = pango_ft2_font_map_new();
        // One point is one pixel: sizes are given in pixels.
        pango_ft2_font_map_set_resolution(PANGO_FT2_FONT_MAP(fontMap), 72, 72);
        context = pango_font_map_create_context(fontMap);
        layout = pango_layout_new(context);
        pango_layout_set_single_paragraph_mode(layout, TRUE);
        pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
    ~Pango()
    {
        // Each of the three pointers owns one reference; they are given up in reverse order of
        // creation.
        g_object_unref(layout);
        g_object_unref(context);
        g_object_unref(fontMap);
    }
    Pango(const Pango&) = delete;
    Pango& operator=(const Pango&) = delete;
};

CaptionRenderer::CaptionRenderer() = default;
CaptionRenderer::~CaptionRenderer() = default;

Rect CaptionRenderer::draw(Bitmap24& target, std::string_view text, const CaptionPlace& place)
{
    const std::string line = sanitizedCaption(text);
    const int height = std::clamp(place.textHeight, 4, 1000);
    const int margin = marginFor(height);
    const Rect area = IntersectRect(place.area, target.rect());
    // The sideways shift is taken off the room, so a shifted line still fits. An area 400 wide
    // with text height 20 and shift 5 leaves 400 - 20 - 5 = 375; less than two text heights counts
    // as no room.
    const int room = area.width() - 2 * margin - std::abs(place.shift.x);
    if (line.empty() || room < 2 * height || area.height() < height + 2 * margin)
        return {};

    if (!pango_)
        pango_ = std::make_unique<Pango>();
    PangoFontDescription* font = pango_font_description_from_string("Sans");
    pango_font_description_set_absolute_size(font, double(height) * PANGO_SCALE);
    pango_layout_set_font_description(pango_->layout, font);
    // The layout has its own copy of the description.
    pango_font_description_free(font);
    // The width, in Pango units, is what makes the layout cut a long line with an ellipsis.
    pango_layout_set_width(pango_->layout, room * PANGO_SCALE);
    pango_layout_set_text(pango_->layout, line.c_str(), int(line.size()));
    PangoRectangle ink, logical;
    pango_layout_get_pixel_extents(pango_->layout, &ink, &logical);
    if (logical.width <= 0 || logical.height <= 0)
        return {};

    // The mask holds the text with room around it for the shadow's spread and offset.
    const int radius = std::max(1, height / 10);
    const int offset = std::max(1, height / 16);
    // Two blur passes spread the text by up to 2 * radius and the offset moves the shadow further.
    // Height 32 gives radius 3, offset 2 and a pad of 9.
    const int pad = 2 * radius + offset + 1;
    Mask coverage(std::min(logical.width, room) + 2 * pad, logical.height + 2 * pad);
    FT_Bitmap bitmap{};
    bitmap.rows = unsigned(coverage.height);
    bitmap.width = unsigned(coverage.width);
    bitmap.pitch = coverage.width;
    // The FreeType bitmap borrows the mask's memory, so Pango renders straight into `coverage`.
    bitmap.buffer = coverage.values.data();
    bitmap.num_grays = 256;
    bitmap.pixel_mode = FT_PIXEL_MODE_GRAY;
    // Taking off the logical origin puts the top left of the text box at (pad, pad) in the mask.
    pango_ft2_render_layout(&bitmap, pango_->layout, pad - logical.x, pad - logical.y);
    const Mask shadow = shadowOf(coverage, radius);

    const int textWidth = coverage.width - 2 * pad;
    const bool right = place.corner == CaptionCorner::BottomRight || place.corner == CaptionCorner::TopRight;
    const bool bottom = place.corner == CaptionCorner::BottomLeft || place.corner == CaptionCorner::BottomRight;
    // The shift is added at the left and subtracted at the right, so it leads inward from either
    // side; the same holds for top and bottom below.
    const int x = right ? area.right - margin - textWidth - place.shift.x : area.left + margin + place.shift.x;
    const int y = bottom ? area.bottom - margin - logical.height - place.shift.y : area.top + margin + place.shift.y;
    // `area` was already cut to the target, so this also keeps the row pointers inside the bitmap.
    const Rect drawn = IntersectRect(Rect{x - pad, y - pad, x - pad + coverage.width, y - pad + coverage.height}, area);
    for (int ty = drawn.top; ty < drawn.bottom; ++ty) {
        std::uint8_t* pixel = target.row(ty) + 3 * std::ptrdiff_t(drawn.left);
        const int my = ty - (y - pad);
        for (int tx = drawn.left; tx < drawn.right; ++tx, pixel += 3) {
            const int mx = tx - (x - pad);
            // Reading the shadow at a position `offset` up and left makes it fall down and to the
            // right of the text.
            const int dark = shadow.at(mx - offset, my - offset) * kShadowStrength / 255;
            const int white = coverage.at(mx, my);
            for (int c = 0; c < 3; ++c) {
                // With full shadow, a channel of 200 drops to 200 * 65 / 255 = 50; text coverage
                // of 128 then lifts it by 205 * 128 / 255 = 102 to 152. Full coverage gives 255,
                // so the value stays within a byte.
                int v = pixel[c] * (255 - dark) / 255;
                v += (255 - v) * white / 255;
                pixel[c] = std::uint8_t(v);
            }
        }
    }
    return drawn;
}

} // namespace vistrel
