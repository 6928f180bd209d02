#include "platform/ui/UserText.h"

#include <QCoreApplication>

namespace vistrel {

QString Translated(const Message& message)
{
    const QString text = QCoreApplication::translate(message.text.context, message.text.source);
    // One pass, so that an argument holding "%2" stays as it is.
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype n = i + 1 < text.size() && text[i + 1] >= u'1' && text[i + 1] <= u'9'
                                ? text[i + 1].unicode() - u'1'
                                : qsizetype(message.arguments.size());
        if (text[i] == u'%' && n < qsizetype(message.arguments.size())) {
            result += QString::fromStdString(message.arguments[std::size_t(n)]);
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

std::string UserText(const std::exception& error)
{
    if (const auto* withMessage = dynamic_cast<const MessageError*>(&error))
        return Translated(withMessage->message()).toStdString();
    return error.what();
}

} // namespace vistrel
