#include "show/NextPicture.h"

#include <algorithm>
#include <exception>

namespace vistrel {

namespace {

// More lines would only make the box taller than the screen.
constexpr std::size_t kReportedInFull = 10;

} // namespace

NextPicture LoadNextPicture(TArchiveReader& archive)
{
    NextPicture next;
    const int slides = std::max(archive.RecordCount() - 1, 1);
    for (int tried = 0; tried < slides; ++tried) {
        try {
            next.picture = archive.LoadNext();
            return next;
        } catch (const std::exception& error) {
            next.failures.push_back(error.what());
        }
    }
    return next;
}

NextPicture LoadNextPicture(PictureFolder& folder)
{
    NextPicture next;
    while (const std::optional<std::string> name = folder.pickNext()) {
        try {
            Picture picture;
            picture.loadFromFile(*name);
            next.picture = std::move(picture);
            return next;
        } catch (const std::exception& error) {
            next.failures.push_back(error.what());
            folder.drop(*name);
        }
    }
    return next;
}

std::string FailureReport(const std::vector<std::string>& failures)
{
    std::string text;
    for (std::size_t i = 0; i < failures.size() && i < kReportedInFull; ++i)
        text += (i ? "\n" : "") + failures[i];
    if (failures.size() > kReportedInFull)
        text += "\n(and " + std::to_string(failures.size() - kReportedInFull) + " more pictures that cannot be shown)";
    return text;
}

} // namespace vistrel
