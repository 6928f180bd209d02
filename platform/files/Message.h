#pragma once

#include "platform/files/TextId.h"

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vistrel {

// Gives a text of the interface in the user's language, in UTF-8. The plain layers
// know none but English (the source); the Qt layers hand them theirs.
using Translation = std::function<std::string(const TextId& text)>;

// A text of the interface with the arguments for its %1, %2...: a plain layer's
// message, carried up to the Qt layers, which show it in the user's language. An
// argument is a text as it stands (a file name, a number, a library's own reason) or a
// message of its own (why a picture cannot be shown), translated in its turn.
class Message {
public:
    Message(TextId text, std::vector<Message> arguments = {});
    // A text as it stands, never translated.
    Message(std::string verbatim);
    Message(const char* verbatim);

    // The text with the arguments in place, in the language `translation` gives.
    std::string text(const Translation& translation) const;
    // The same in English, for standard error.
    std::string english() const;

private:
    TextId id_;
    std::string verbatim_;
    std::vector<Message> arguments_;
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

// What an error says, to pass on as a message's argument: a MessageError's message, any
// other error's own text as it stands.
Message ReasonOf(const std::exception& error);

} // namespace vistrel
