#pragma once

#include "platform/files/Message.h"

#include <exception>
#include <string>

namespace vistrel {

// A text of the interface in the windows' language: the Translation the Qt layers hand
// the plain ones.
std::string TranslatedText(const TextId& text);

// What a user reads of an error: a MessageError's message translated, any other
// error's own text.
std::string UserText(const std::exception& error);

} // namespace vistrel
