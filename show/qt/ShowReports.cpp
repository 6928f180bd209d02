#include "show/qt/ShowReports.h"

#include "platform/ui/UserText.h"
#include "show/NextPicture.h"

#include <cstdio>

namespace vistrel {

void ShowReports::report(const Message& message)
{
    const std::string text = message.text(TranslatedText);
    // A picture met again in a later round, or met by the show of each screen: the
    // user hears of it once.
    if (!told_.insert(text).second)
        return;
    std::fprintf(stderr, "%s\n", message.english().c_str());
    if (!box_.isOpen())
        listed_.clear();
    listed_.push_back(text);
    box_.show(FailureReport(listed_, TranslatedText));
}

void ShowReports::raise(QWidget* window)
{
    box_.raise(window);
}

} // namespace vistrel
