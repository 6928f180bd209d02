#pragma once

#include "platform/files/TextId.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace vistrel {

// A text of the interface with the arguments for its %1, %2...: a plain layer's
// message, carried up to the Qt layers, which show it in the user's language.
struct Message {
    TextId text;
    std::vector<std::string> arguments;

    // The English text with the arguments in place, for standard error.
    std::string english() const;
};

// An error a user is told of: what() is the message in English, message() what the Qt
// layers translate.
class MessageError : public std::runtime_error {
public:
    explicit MessageError(Message message);

    const Message& message() const { return message_; }

private:
    Message message_;
};

} // namespace vistrel
