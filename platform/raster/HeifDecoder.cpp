/*
 * Decodes the primary image of a HEIF file into a 24-bit bitmap, with its alpha and ICC profile
 * where it has them. decodeHeif gets the function table, opens the file in a libheif context,
 * checks the sizes the file claims, and only then lets libheif decode and copies the rows out. The
 * checks have to come before the decode, because that is where libheif allocates its canvases. A
 * missing library or a failed decoding step ends in a PictureError, while an unreadable profile is
 * just left out.
 */
#include "platform/raster/DecodedPicture.h"

#include "platform/raster/HeifItems.h"
#include "platform/raster/Picture.h"

#include <memory>

#include <dlfcn.h>
#include <libheif/heif.h>

// HEIC and HEIF through libheif, opened with dlopen the first time such a picture is
// decoded, so that a show of JPEGs never pays for loading its codecs. Only libheif's
// types come from its header; its functions are looked up here.

namespace vistrel {

namespace {

constexpr const char* kLibheif = "libheif.so.1";

// The members take their types from the header through decltype, which is unevaluated and so
// creates no link-time reference to libheif.
struct Libheif {
    decltype(&heif_context_alloc) contextAlloc = nullptr;
    decltype(&heif_context_free) contextFree = nullptr;
    decltype(&heif_context_read_from_memory_without_copy) readFromMemory = nullptr;
    decltype(&heif_context_get_primary_image_handle) primaryImage = nullptr;
    decltype(&heif_image_handle_release) handleRelease = nullptr;
    decltype(&heif_image_handle_get_width) handleWidth = nullptr;
    decltype(&heif_image_handle_get_height) handleHeight = nullptr;
    decltype(&heif_image_handle_has_alpha_channel) hasAlpha = nullptr;
    decltype(&heif_image_handle_get_color_profile_type) profileType = nullptr;
    decltype(&heif_image_handle_get_raw_color_profile_size) profileSize = nullptr;
    decltype(&heif_image_handle_get_raw_color_profile) profile = nullptr;
    decltype(&heif_decode_image) decode = nullptr;
    decltype(&heif_image_get_width) imageWidth = nullptr;
    decltype(&heif_image_get_height) imageHeight = nullptr;
    decltype(&heif_image_get_plane_readonly) plane = nullptr;
    decltype(&heif_image_release) imageRelease = nullptr;
};

// The pointer type is deduced from the member passed in, so nothing checks that `name` is the
// matching function: a wrong pairing compiles and then calls through the wrong signature.
template <typename Function>
bool find(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(dlsym(library, name));
    return function != nullptr;
}

// The library's functions, or nothing when it is missing or lacks one of them. The
// library stays loaded for the life of the process.
const Libheif* openLibheif()
{
    // RTLD_NOW resolves the library's undefined symbols here, so that a broken installation fails
    // at this call and not in the middle of a decode. RTLD_LOCAL keeps its symbols from serving
    // libraries loaded later.
    void* library = dlopen(kLibheif, RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return nullptr;
    static Libheif heif;
    // The chain stops at the first missing name and leaves the later members null, so the table is
    // handed out only when complete. A function added to the struct needs its line here too.
    const bool complete = find(library, "heif_context_alloc", heif.contextAlloc)
        && find(library, "heif_context_free", heif.contextFree)
        && find(library, "heif_context_read_from_memory_without_copy", heif.readFromMemory)
        && find(library, "heif_context_get_primary_image_handle", heif.primaryImage)
        && find(library, "heif_image_handle_release", heif.handleRelease)
        && find(library, "heif_image_handle_get_width", heif.handleWidth)
        && find(library, "heif_image_handle_get_height", heif.handleHeight)
        && find(library, "heif_image_handle_has_alpha_channel", heif.hasAlpha)
        && find(library, "heif_image_handle_get_color_profile_type", heif.profileType)
        && find(library, "heif_image_handle_get_raw_color_profile_size", heif.profileSize)
        && find(library, "heif_image_handle_get_raw_color_profile", heif.profile)
        && find(library, "heif_decode_image", heif.decode) && find(library, "heif_image_get_width", heif.imageWidth)
        && find(library, "heif_image_get_height", heif.imageHeight)
        && find(library, "heif_image_get_plane_readonly", heif.plane)
        && find(library, "heif_image_release", heif.imageRelease);
    return complete ? &heif : nullptr;
}

const Libheif& libheif()
{
    // Initialised once, even when several threads decode their first picture together. A failure
    // is kept as well: later calls throw without trying dlopen again.
    static const Libheif* const heif = openLibheif();
    if (!heif)
        throw PictureError(VISTREL_TEXT("PictureError", "HEIC pictures need libheif (package libheif1)"));
    return *heif;
}

void check(heif_error error)
{
    if (error.code == heif_error_Ok)
        return;
    throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture cannot be decoded: %2"),
                        {"HEIF", error.message ? Message(error.message)
                                               : Message(VISTREL_TEXT("PictureError", "unknown error"))}});
}

std::vector<std::uint8_t> profileOf(const Libheif& heif, const heif_image_handle* handle)
{
    // Only these two types carry ICC data; a picture with another kind of colour description, or
    // none, gets an empty profile.
    const heif_color_profile_type type = heif.profileType(handle);
    if (type != heif_color_profile_type_rICC && type != heif_color_profile_type_prof)
        return {};
    // The buffer must have the full reported size before the call below, which takes no length and
    // writes that many bytes.
    std::vector<std::uint8_t> profile(heif.profileSize(handle));
    if (profile.empty() || heif.profile(handle, profile.data()).code != heif_error_Ok)
        return {};
    return profile;
}

// A grid or overlay picture is pasted into a canvas of the size its own item declares,
// which the picture's stated size need not match: each is checked before libheif
// allocates it.
void checkCanvases(std::span<const std::uint8_t> data)
{
    // Looks at each grid and overlay item the file lists, not just the primary image, since one
    // may be built from others.
    const HeifItems items(data);
    for (const char* type : {"grid", "iovl"})
        for (const std::uint32_t id : items.itemsOfType(type)) {
            // Empty when the item's data is cut short or split over several extents, among other
            // cases. Such a picture is refused, because its canvas size would go to libheif
            // unchecked.
            const auto canvas = items.canvasOf(id);
            if (!canvas)
                throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture cannot be decoded: %2"),
                                    {"HEIF", Message(VISTREL_TEXT("PictureError", "its %1 cannot be read"), {type})}});
            checkClaimedPixels(PictureFormat::Heif, canvas->first, canvas->second, data.size());
        }
}

} // namespace

DecodedPicture decodeHeif(std::span<const std::uint8_t> data)
{
    const Libheif& heif = libheif();
    // The deleters are pointers from the table. Context, handle and image are declared in this
    // order so that they are released in reverse, the context last, also when a check throws.
    const std::unique_ptr<heif_context, decltype(heif.contextFree)> context(heif.contextAlloc(), heif.contextFree);
    if (!context)
        throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture cannot be decoded: %2"),
                            {"HEIF", VISTREL_TEXT("PictureError", "out of memory")}});
    // libheif keeps reading from `data` without a copy, so the bytes must outlive the context;
    // both last until this function returns.
    check(heif.readFromMemory(context.get(), data.data(), data.size(), nullptr));
    heif_image_handle* rawHandle = nullptr;
    check(heif.primaryImage(context.get(), &rawHandle));
    const std::unique_ptr<const heif_image_handle, decltype(heif.handleRelease)> handle(rawHandle,
                                                                                         heif.handleRelease);
    // Negative sizes are raised to 0 first, as the cast would turn -1 into a huge unsigned number.
    checkClaimedPixels(PictureFormat::Heif, std::uint64_t(std::max(heif.handleWidth(handle.get()), 0)),
                       std::uint64_t(std::max(heif.handleHeight(handle.get()), 0)), data.size());
    checkCanvases(data);

    DecodedPicture picture;
    picture.iccProfile = profileOf(heif, handle.get());
    const bool alpha = heif.hasAlpha(handle.get()) != 0;
    heif_image* rawImage = nullptr;
    // Asks for interleaved RGB whatever the file's own colour space, four bytes a pixel with alpha
    // and three without. The null options mean libheif's defaults.
    check(heif.decode(handle.get(), &rawImage, heif_colorspace_RGB,
                      alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr));
    const std::unique_ptr<const heif_image, decltype(heif.imageRelease)> image(rawImage, heif.imageRelease);
    // The size is taken from the decoded image and not from the handle, as the loops below must
    // match the plane they read.
    const int width = heif.imageWidth(image.get(), heif_channel_interleaved);
    const int height = heif.imageHeight(image.get(), heif_channel_interleaved);
    int stride = 0;
    const std::uint8_t* pixels = heif.plane(image.get(), heif_channel_interleaved, &stride);
    // A row may be padded but not shorter than its pixels: 10 pixels with alpha need a stride of
    // at least 40.
    if (!pixels || width <= 0 || height <= 0 || stride < width * (alpha ? 4 : 3))
        throw PictureError({VISTREL_TEXT("PictureError", "the %1 picture cannot be decoded: %2"),
                            {"HEIF", VISTREL_TEXT("PictureError", "no pixels")}});
    // The decoded size may differ from the one the handle stated, so it is checked again before
    // the bitmap is allocated.
    checkClaimedPixels(PictureFormat::Heif, std::uint64_t(width), std::uint64_t(height), data.size());

    picture.bitmap = Bitmap24::uninitialized(width, height);
    for (int y = 0; y < height; ++y) {
        // Multiplied as size_t, since the offset into a large picture can exceed an int.
        const std::uint8_t* from = pixels + std::size_t(y) * std::size_t(stride);
        if (alpha) {
            storeRgbaRow(picture, y, from, false);
            continue;
        }
        std::uint8_t* to = picture.bitmap.row(y);
        for (int x = 0; x < width; ++x, from += 3, to += 3) {
            // libheif gives red first and the bitmap takes blue first: 10, 20, 30 is stored as 30,
            // 20, 10.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    return picture;
}

} // namespace vistrel
