// A station file holds Windows-1251 text: before a typed name or address is saved, the user
// hears which of its characters the file cannot keep (they would be saved as other signs)
// and may go back to change them.
//
//   if (!AcceptStationTextLoss(Handle(), {sEdit1->WideText(), sEdit2->WideText()})) return;
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// True when every character of `typed` can be kept, or the user, asked over `owner` in a
// box that names the others, chose to save all the same.
bool AcceptStationTextLoss(HWND owner, const std::vector<std::wstring>& typed);
