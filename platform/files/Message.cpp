/*
 * Turns an interface text and its arguments into one string, either in the language of the given
 * translation or, through english(), in the source text. Arguments are messages too, so text()
 * calls itself on each one it inserts, handing on the same translation. MessageError fixes the
 * English form when it is built and keeps the message for later translation.
 */
#include "platform/files/Message.h"

namespace vistrel {

Message::Message(TextId text, std::vector<Message> arguments) : id_(text), arguments_(std::move(arguments)) {}

Message::Message(std::string verbatim) : id_{nullptr, nullptr}, verbatim_(std::move(verbatim)) {}

Message::Message(const char* verbatim) : Message(std::string(verbatim)) {}

std::string Message::text(const Translation& translation) const
{
    // A null source marks a verbatim message, whose '%' signs are never expanded.
    if (!id_.source)
        return verbatim_;
    const std::string pattern = translation ? translation(id_) : id_.source;
    // One pass, so that an argument holding "%2" stays as it is. In UTF-8 no byte of a
    // longer character is a '%' or a digit.
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // "%1" gives n = 0. A '%' without a matching argument is copied as it stands: with two
        // arguments "%3" stays "%3", and "%12" is the first argument followed by "2".
        const std::size_t n = i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9'
                                  ? std::size_t(pattern[i + 1] - '1')
                                  : arguments_.size();
        if (pattern[i] == '%' && n < arguments_.size()) {
            text += arguments_[n].text(translation);
            ++i;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

std::string Message::english() const
{
    return text({});
}

MessageError::MessageError(Message message) : std::runtime_error(message.english()), message_(std::move(message))
{
}

Message ReasonOf(const std::exception& error)
{
    if (const auto* withMessage = dynamic_cast<const MessageError*>(&error))
        return withMessage->message();
    return error.what();
}

} // namespace vistrel
