// The player's short notices to the user, after which everything works: a modal box with an
// OK button and the information icon, captioned with the program's name, over the window a box
// of the program goes over (Application.BoxOwner), or the one given. Failures go to Application.ShowException (the error icon).
//
//   ShowMessage("Название слишком короткое");
//   ShowMessage(Handle(), "Отключите режим WMP.");
#pragma once

#include <windows.h>

#include <string>

void ShowMessage(const std::string& Text);
// Over `owner`, with `extraFlags` (MB_TASKMODAL, ...) added; an icon among them (MB_ICONERROR
// for a failure) stands instead of the information icon.
void ShowMessage(HWND owner, const std::string& Text, UINT extraFlags = 0);
