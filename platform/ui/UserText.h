#pragma once

#include "platform/files/Message.h"

#include <QString>

#include <exception>
#include <string>

namespace vistrel {

// A plain layer's message in the windows' language, the arguments in place.
QString Translated(const Message& message);

// What a user reads of an error: a MessageError's message translated, any other
// error's own text.
std::string UserText(const std::exception& error);

} // namespace vistrel
