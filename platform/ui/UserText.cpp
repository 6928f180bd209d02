/*
 * Turns interface texts and errors into strings for the user, with QCoreApplication::translate
 * supplying the translations.
 */
#include "platform/ui/UserText.h"

#include <QCoreApplication>

namespace vistrel {

std::string TranslatedText(const TextId& text)
{
    return QCoreApplication::translate(text.context, text.source).toStdString();
}

std::string UserText(const std::exception& error)
{
    return ReasonOf(error).text(TranslatedText);
}

} // namespace vistrel
