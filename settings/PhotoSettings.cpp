/*
 * Moves the photo options between the settings store and the small struct that the dialog edits.
 * Reading fills a whole ShowSettings first, so that the show's own parsing and fallbacks apply,
 * and then copies out the photo part. Writing compares with the values read earlier and stores
 * only the differences.
 */
#include "settings/PhotoSettings.h"

#include "settings/SettingsKeys.h"
#include "settings/ShowSettings.h"
#include "platform/files/IniStore.h"

namespace vistrel {

PhotoSettings ReadPhotoSettings(const IniStore& store, const ShowSettings& defaults)
{
    namespace K = SettingsKeys;
    ShowSettings s = defaults;
    ReadPhotoKeys(store, s);
    // ReadPhotoKeys does not read these two, so they are read here without asking for UseDirPic.
    s.dirRecursive = store.readBool(K::Section, K::DirRecursive, s.dirRecursive);
    s.dirShuffle = store.readBool(K::Section, K::DirShuffle, s.dirShuffle);

    PhotoSettings photos;
    photos.caption = s.caption;
    photos.captionPosition = s.captionPosition;
    photos.fill = s.fill;
    photos.maxCrop = s.maxCrop;
    photos.pairPortraits = s.pairPortraits;
    // This needs dirShuffle as read above: without a valid Order, DirShuffle=1 gives shuffle and 0
    // gives random.
    photos.order = s.pictureOrder();
    photos.samePicture = s.samePicture;
    photos.dirRecursive = s.dirRecursive;
    return photos;
}

void WritePhotoSettings(IniStore& store, const PhotoSettings& s, const PhotoSettings& before)
{
    namespace K = SettingsKeys;
    const auto section = K::Section;
    // An emptied caption is written as empty text, which reads back as no caption.
    if (s.caption != before.caption)
        store.writeString(section, K::Caption, captionFieldsText(s.caption));
    if (s.captionPosition != before.captionPosition)
        store.writeString(section, K::CaptionPosition, nameOf(s.captionPosition));
    if (s.fill != before.fill)
        store.writeString(section, K::Fill, nameOf(s.fill));
    if (s.maxCrop != before.maxCrop)
        store.writeInteger(section, K::MaxCrop, s.maxCrop);
    if (s.pairPortraits != before.pairPortraits)
        store.writeBool(section, K::PairPortraits, s.pairPortraits);
    // Order holds the order in effect, so a shuffle that came from DirShuffle stays unwritten
    // until the user picks another.
    if (s.order != before.order)
        store.writeString(section, K::Order, nameOf(s.order));
    if (s.samePicture != before.samePicture)
        store.writeBool(section, K::SamePicture, s.samePicture);
    if (s.dirRecursive != before.dirRecursive)
        store.writeBool(section, K::DirRecursive, s.dirRecursive);
}

} // namespace vistrel
