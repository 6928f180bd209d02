#include "picshow/StillFrame.h"

namespace vistrel {

void ShowAsOldImage(TCustomPicShow& show, const Picture& oldPic)
{
    show.Stop();
    show.Clear();
    show.SetBgMode(bmTiled);
    show.SetBgPicture(&oldPic);
    const Rect client = show.ClientRect();
    show.WMPaint({&client, 1});
}

void HoldTransitionAt(TCustomPicShow& show, const Picture& newPic, int progress)
{
    show.Stop();
    show.SetPicture(&newPic);
    // Held while idle, Progress rests at the start of the run without a frame. A forward
    // start at 0 composes nothing, so the step to `progress` is the one frame; a frame at
    // 0 itself is Execute's start frame, from a rest at 100 (a reverse run's start).
    show.SetManual(false);
    show.SetReverse(progress == 0);
    show.SetManual(true);
    show.SetReverse(false);
    show.Execute();
    show.SetProgress(progress);
}

} // namespace vistrel
