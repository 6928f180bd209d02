#pragma once

#include "picshow/PicShow.h"

namespace vistrel {

// One frame of a style, reached through the component's ordinary run: the frame renderer
// and the tests compose frames between two given pictures this way.

// Makes `oldPic` what the control shows where its picture appears, so that the next
// Execute takes it as its old image: ends any transition, drops Screen and paints
// `oldPic` as the tiled background at once. The picture must sit at the client's corner
// at natural size (neither Center nor Stretch) and fit in the client.
void ShowAsOldImage(TCustomPicShow& show, const Picture& oldPic);

// Starts a forward transition to `newPic` held by Manual and moves it to `progress`:
// the frame at `progress` is the only frame composed. The transition stays held (Busy)
// until Stop.
void HoldTransitionAt(TCustomPicShow& show, const Picture& newPic, int progress);

} // namespace vistrel
