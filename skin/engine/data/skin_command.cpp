/*
 * Sends skin sub-commands to windows and controls and reads their answers. On top of that it finds
 * background colours and tells a form that one of its controls changed. It also binds
 * SetWindowTheme at run time and checks the property that marks a relaying window.
 */
#include "skin/engine/data/skin_command.h"

#include "framework/controls/controls.h"
#include "framework/controls/forms.h"

namespace {

// The name is registered as well, so that tools that look the message up by name find it;
// the number itself stays fixed.
[[maybe_unused]] const UINT registeredName = RegisterWindowMessageA("SM_ALPHACMD");

using efir::Destroying;

}  // namespace

LRESULT SendSkinCommandToWindow(HWND wnd, WORD subCommand, LPARAM lParam) {
  return SendMessageW(wnd, SM_ALPHACMD, MakeSkinWParam(subCommand), lParam);
}

// A windowed control is reached only through a window it already has, so no handle is made for the
// message. A control being destroyed gets nothing. Other controls get the message through Perform.
LRESULT SendSkinCommandToControl(TControl* control, WORD subCommand, LPARAM lParam) {
  if (!control) return 0;
  if (control->IsWindowed()) {
    auto* windowed = static_cast<TWinControl*>(control);
    if (Destroying(windowed) || !windowed->HandleAllocated()) return 0;
    return SendSkinCommandToWindow(windowed->Handle(), subCommand, lParam);
  }
  return control->Perform(SM_ALPHACMD, MakeSkinWParam(subCommand), lParam);
}

bool WindowAcknowledgesSkinCommand(HWND wnd, WORD subCommand) { return SendSkinCommandToWindow(wnd, subCommand) == 1; }

bool ControlAcceptsSkinning(TControl* control) {
  if (!control || !control->Parent()) return false;
  if (control->ComponentState() & (csLoading | csDestroying)) return false;
  if (control->ControlState() & csCreating) return false;
  return !control->IsWindowed() || static_cast<TWinControl*>(control)->HandleAllocated();
}

TColor ControlBackgroundColor(TControl* control) {
  if (!control) return 0xFF00FF;
  // The answer goes through ColorToRGB, so a system colour value comes back as plain RGB.
  if (AskControlSkinCommand(control, SKC_ISSKINNED) == 1)
    return static_cast<TColor>(ColorToRGB(static_cast<TColor>(SendSkinCommandToControl(control, SKC_GETBGCOLOR, 0xFF00FF))));
  return static_cast<TColor>(ColorToRGB(control->Color()));
}

TColor WindowBackgroundColor(HWND wnd) {
  if (wnd && WindowAcknowledgesSkinCommand(wnd, SKC_ISSKINNED))
    return static_cast<TColor>(ColorToRGB(static_cast<TColor>(SendSkinCommandToWindow(wnd, SKC_GETBGCOLOR, 0xFF00FF))));
  if (TWinControl* control = efir::FindControl(wnd)) return static_cast<TColor>(ColorToRGB(control->Color()));
  return static_cast<TColor>(ColorToRGB(clBtnFace));
}

void NotifyParentFormOfChange(TControl* control) {
  if (!control) return;
  TForm* form = control->GetParentForm();
  // A form gets no notice about itself, and a form without a window is skipped rather than given
  // one.
  if (!form || form == control || !form->HandleAllocated()) return;
  SendSkinCommandToWindow(form->Handle(), SKC_CONTROLCHANGED, reinterpret_cast<LPARAM>(control));
}

bool SetWindowThemeBound(HWND wnd, const wchar_t* appName, const wchar_t* idList) {
  using SetWindowThemeCall = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
  // Function-local statics: uxtheme is loaded and SetWindowTheme looked up on the first call only.
  // A missing library or export leaves setTheme null, and every call then returns false.
  static HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
  static auto setTheme =
      uxtheme ? reinterpret_cast<SetWindowThemeCall>(GetProcAddress(uxtheme, "SetWindowTheme")) : nullptr;
  return setTheme && SUCCEEDED(setTheme(wnd, appName, idList));
}

// Only whether the property is set counts; its value is never read.
bool WindowRelaysSkinCommands(HWND wnd) { return GetPropW(wnd, L"ACSBSC") != nullptr; }
