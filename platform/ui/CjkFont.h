#pragma once

#include <QFont>

namespace vistrel {

// The windows' font: a face that has the Chinese characters of the captions (found
// through fontconfig), 12 pixels high.
QFont CjkFont();

} // namespace vistrel
