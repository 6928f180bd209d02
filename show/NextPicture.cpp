#include "show/NextPicture.h"

namespace vistrel {

namespace {

// More lines would only make the box taller than the screen.
constexpr std::size_t kReportedInFull = 10;

} // namespace

std::string FailureReport(const std::vector<std::string>& failures, const Translation& translation)
{
    std::string text;
    for (std::size_t i = 0; i < failures.size() && i < kReportedInFull; ++i)
        text += (i ? "\n" : "") + failures[i];
    if (failures.size() > kReportedInFull)
        text += "\n" + Message(VISTREL_TEXT("Show", "(and %1 more pictures that cannot be shown)"),
                               {std::to_string(failures.size() - kReportedInFull)})
                           .text(translation);
    return text;
}

} // namespace vistrel
