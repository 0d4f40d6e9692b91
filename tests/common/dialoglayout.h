// The layout of a dialog as the user sees it: every text fits its control
// and no two controls lie over each other. The texts are measured with each
// control's own font (GetTextExtentPoint32, or DrawText for texts that wrap)
// against the control's client rectangle less the room its kind takes for
// itself (a check box's box, a button's edges, an edit's margins, a combo
// box's arrow). A drop-down list's entries are measured in its dropped list.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace layouttest {

// One fault per text that does not fit and per pair of overlapping
// controls, as a line that names the controls by id and text. A group box
// may hold controls that lie wholly inside it; a tab control's display
// area may hold other controls, but its tabs may not. Hidden controls are
// not looked at. Every visible control must lie inside the dialog's client
// rectangle.
std::vector<std::wstring> LayoutFaults(HWND dialog);

// The faults as one text, one per line, for a failure message.
std::wstring Joined(const std::vector<std::wstring>& faults);

}  // namespace layouttest
