/*
 * Both overloads reach Application.ShowBox with MB_OK, adding the information icon unless the
 * extra flags already carry an icon.
 */
#include "player/windows/message_box.h"

#include "framework/controls/application.h"
#include "framework/core/text_encoding.h"

void ShowMessage(const std::string& Text) { ShowMessage(Application.BoxOwner(), Text); }

void ShowMessage(HWND owner, const std::string& Text, UINT extraFlags) {
  const UINT icon = (extraFlags & MB_ICONMASK) != 0 ? 0 : MB_ICONINFORMATION;
  Application.ShowBox(owner, efir::text::fromAnsi(Text), MB_OK | icon | extraFlags);
}
