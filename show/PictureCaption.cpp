/*
 * Builds the caption line of a photo from the fields asked for. captionText goes through the
 * fields in order, gets a date, position, folder name, description, file name or title from the
 * helpers here, and joins the parts that are not empty. needsPhotoDetails lets a caller skip
 * reading the photo's EXIF block when no field uses it. Dates follow the environment's locale;
 * nothing is kept from one call to the next.
 */
#include "show/PictureCaption.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <langinfo.h>
#include <locale.h>

namespace vistrel {

namespace {

// The locale's own numeric date order, made a long date: the month by name (%B) and a
// four-digit year, in the order the locale writes day, month and year. A format of
// non-Latin script (Chinese, Japanese, Korean) is kept as it is, with a long year.
std::string longDateFormat(locale_t locale)
{
    std::string numeric = nl_langinfo_l(D_FMT, locale);
    // The search goes on from the replaced spot, where "%Y" no longer matches, so the loop ends:
    // "%d/%m/%y" becomes "%d/%m/%Y".
    for (std::size_t at = 0; (at = numeric.find("%y", at)) != std::string::npos;)
        numeric.replace(at, 2, "%Y");
    if (std::any_of(numeric.begin(), numeric.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return numeric;
    // npos is the largest size_t, so min gives whichever of the two is present and npos only when
    // both are missing.
    const std::size_t day = std::min(numeric.find("%d"), numeric.find("%e"));
    const std::size_t month = numeric.find("%m");
    const std::size_t year = numeric.find("%Y");
    // A locale that writes its date with one combined code, such as "%F", has no separate parts to
    // order and gets the ISO form.
    if (day == std::string::npos || month == std::string::npos || year == std::string::npos)
        return "%Y-%m-%d";
    if (year < month && year < day)
        return "%Y %B %-d";
    // "%m/%d/%Y" has the month at 0 and the day at 3, so the month's name goes first. "%-d" drops
    // the leading zero.
    if (month < day)
        return "%B %-d, %Y";
    return "%-d %B %Y";
}

// "C", "POSIX" and "C.UTF-8": the C locale, whatever its character set.
bool isCLocale(const char* name)
{
    return !name || !*name || std::strcmp(name, "C") == 0 || std::strcmp(name, "POSIX") == 0
        || std::strncmp(name, "C.", 2) == 0;
}

std::string folderNameOf(const std::string& path)
{
    // Made absolute first, because a bare "a.jpg" has no parent to name. The error_code form
    // reports failure without throwing, and the empty result drops the field.
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    if (error)
        return {};
    return absolute.parent_path().filename().string();
}

std::string fileNameWithoutExtension(const std::string& path)
{
    // stem() cuts the last extension alone: "a.b.jpg" gives "a.b".
    return std::filesystem::path(path).stem().string();
}

} // namespace

std::string formatPhotoDate(const PhotoDate& date)
{
    std::tm tm{};
    // std::tm counts years from 1900 and months from 0, so July 2021 is 121 and 6.
    tm.tm_year = date.year - 1900;
    tm.tm_mon = date.month - 1;
    tm.tm_mday = date.day;
    // The user's LC_TIME as the environment gives it, whatever the program set.
    locale_t locale = newlocale(LC_TIME_MASK, "", nullptr);
    char text[128];
    // Stays 0 when the locale cannot be made or strftime_l fails; the buffer then holds nothing
    // usable and the numeric form below fills it.
    std::size_t length = 0;
    if (locale) {
        const std::string format = isCLocale(nl_langinfo_l(_NL_LOCALE_NAME(LC_TIME), locale)) ? "%Y-%m-%d"
                                                                                              : longDateFormat(locale);
        length = strftime_l(text, sizeof text, format.c_str(), &tm, locale);
        freelocale(locale);
    }
    if (length == 0)
        std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

std::string formatPosition(const GeoPosition& position)
{
    char text[64];
    // The sign goes into the letter: a longitude of -6.6323 is written "6.6323° W". Zero counts as
    // N and E.
    std::snprintf(text, sizeof text, "%.4f\u00b0 %c, %.4f\u00b0 %c", std::fabs(position.latitude),
                  position.latitude < 0 ? 'S' : 'N', std::fabs(position.longitude), position.longitude < 0 ? 'W' : 'E');
    return text;
}

bool needsPhotoDetails(const std::vector<CaptionField>& fields)
{
    // Place is included because its first choice is the position stored in the photo; the folder's
    // name is the fallback.
    return std::any_of(fields.begin(), fields.end(), [](CaptionField f) {
        return f == CaptionField::Date || f == CaptionField::Place || f == CaptionField::Description;
    });
}

std::string captionText(const std::vector<CaptionField>& fields, const PhotoDetails& details,
                        const CaptionSubject& subject)
{
    std::string text;
    for (CaptionField field : fields) {
        std::string part;
        switch (field) {
        case CaptionField::Date:
            if (details.taken)
                part = formatPhotoDate(*details.taken);
            break;
        case CaptionField::Place:
            if (details.position)
                part = formatPosition(*details.position);
            else if (!subject.path.empty())
                part = folderNameOf(subject.path);
            break;
        case CaptionField::Description: part = details.describingText(); break;
        case CaptionField::Name:
            if (!subject.path.empty())
                part = fileNameWithoutExtension(subject.path);
            break;
        case CaptionField::Title: part = subject.title; break;
        }
        // The separator depends on the text so far, not on the field's index, so a skipped first
        // field leaves no leading dot.
        if (!part.empty())
            text += (text.empty() ? "" : " \u00b7 ") + part;
    }
    return text;
}

} // namespace vistrel
