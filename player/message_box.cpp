/*
 * Shows ANSI text in an OK message box titled with the application's title, owned by the given or
 * active window.
 */
#include "player/message_box.h"

#include "framework/controls/application.h"
#include "framework/core/text_encoding.h"

void ShowMessage(const std::string& Text) { ShowMessage(GetActiveWindow(), Text); }

void ShowMessage(HWND owner, const std::string& Text, UINT extraFlags) {
  MessageBoxW(owner, efir::text::fromAnsi(Text).c_str(),
              efir::text::fromAnsi(Application.Title()).c_str(), MB_OK | extraFlags);
}
