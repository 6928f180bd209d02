#include "platform/files/Message.h"

namespace vistrel {

std::string Message::english() const
{
    std::string text;
    for (const char* c = this->text.source; *c; ++c) {
        const std::size_t n = c[1] >= '1' && c[1] <= '9' ? std::size_t(c[1] - '1') : arguments.size();
        if (*c == '%' && n < arguments.size()) {
            text += arguments[n];
            ++c;
        } else {
            text += *c;
        }
    }
    return text;
}

MessageError::MessageError(Message message) : std::runtime_error(message.english()), message_(std::move(message))
{
}

} // namespace vistrel
