#include "show/qt/ShowReports.h"

#include "show/NextPicture.h"

#include <cstdio>

namespace vistrel {

void ShowReports::report(const std::string& text, const std::string& detail)
{
    // A picture met again in a later round, or met by the show of each screen: the
    // user hears of it once.
    if (!told_.insert(text).second)
        return;
    if (detail.empty())
        std::fprintf(stderr, "%s\n", text.c_str());
    else
        std::fprintf(stderr, "%s (%s)\n", text.c_str(), detail.c_str());
    if (!box_.isOpen())
        listed_.clear();
    listed_.push_back(text);
    box_.show(FailureReport(listed_));
}

void ShowReports::raise(QWidget* window)
{
    box_.raise(window);
}

} // namespace vistrel
