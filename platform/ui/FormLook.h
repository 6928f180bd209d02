#pragma once

class QWidget;

namespace vistrel {

// Gives a designed form its look: the CJK font of the captions, and group boxes whose
// caption sits on the frame's top line, so that controls placed at designed positions
// inside a group box clear both.
void ApplyFormLook(QWidget& form);

} // namespace vistrel
