/*
 * Carries skin commands one level down, either through the framework's control relay or through a
 * raw window's child list, and gathers the small window helpers the adapters share. Child
 * enumeration goes through GetTopWindow and GW_HWNDNEXT. So each relay sees only the direct
 * children, in Z order from the top. The text and class helpers return whole strings, so callers
 * can compare them without their own buffers.
 */
#include "skin/forms/adapters/window_relays.h"

#include <algorithm>
#include <cctype>

#include "framework/controls/controls.h"
#include "framework/controls/forms.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"

namespace {

// Visits the direct children only, from the top of the Z order down; grandchildren are not
// reached.
template <class Each>
void ForEachDirectChild(HWND wnd, Each each) {
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT)) each(child);
}

}  // namespace

void RelaySkinMessageToChildWindows(HWND wnd, const TMessage& message) {
  // Receivers may create or destroy windows: the list is taken first.
  std::vector<HWND> children;
  ForEachDirectChild(wnd, [&](HWND child) { children.push_back(child); });
  // A receiver may have destroyed or reparented a later child, so each one is checked again before
  // the send.
  for (HWND child : children)
    if (IsWindow(child) && GetParent(child) == wnd) SendMessageW(child, message.Msg, message.WParam, message.LParam);
}

void RelaySkinMessageToChildren(TWinControl* ownerControl, HWND wnd, const TMessage& message) {
  // A framework owner gets the subcommand taken out of WParam and the LParam, not the raw message.
  if (ownerControl)
    RelaySkinMessageToControls(ownerControl, SkinSubCommand(message.WParam), message.LParam);
  else
    RelaySkinMessageToChildWindows(wnd, message);
}

void NotifyChildWindowsParentUpdated(HWND wnd) {
  ForEachDirectChild(wnd, [](HWND child) {
    // A listed window without WS_CHILD in its style gets no notice.
    if (GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD) SendSkinCommandToWindow(child, SKC_PARENTUPDATED, 0);
  });
}

void NotifyChildrenParentUpdated(TWinControl* parent) {
  // The whole relay is skipped during an animated skin change or with no parent.
  if (SkinChangeAnimating || !parent) return;
  ForEachControlLeft(parent, [](TControl* control) {
    // Graphic controls get nothing. Windowless non-graphic controls get the command through
    // Perform. Windowed ones get it only when their handle exists and is visible.
    if (dynamic_cast<TGraphicControl*>(control)) return;
    if (!control->IsWindowed()) {
      control->Perform(SM_ALPHACMD, MakeSkinWParam(SKC_PARENTUPDATED), 0);
      return;
    }
    auto* windowed = static_cast<TWinControl*>(control);
    if (windowed->HandleAllocated() && IsWindowVisible(windowed->Handle()))
      SendSkinCommandToWindow(windowed->Handle(), SKC_PARENTUPDATED, 0);
  });
}

HWND TopParentWindow(HWND wnd) {
  // Climbs until GetParent returns null: for a button in a group box on a form, the result is the
  // form.
  for (HWND parent = GetParent(wnd); parent; parent = GetParent(wnd)) wnd = parent;
  return wnd;
}

void ClientRectInWindowCoords(HWND wnd, RECT& rect) {
  GetClientRect(wnd, &rect);
  RECT window;
  GetWindowRect(wnd, &window);
  POINT origin{0, 0};
  ClientToScreen(wnd, &origin);
  // The shift is the client origin minus the window's top-left. A window at (100,100) with its
  // client origin at (104,126) moves the rect by (4,26).
  OffsetRect(&rect, origin.x - window.left, origin.y - window.top);
}

std::string WindowClassLower(HWND wnd) {
  // Class names longer than 128 characters are cut short, and non-ASCII characters become '?'.
  wchar_t name[129] = {};
  const int length = GetClassNameW(wnd, name, 129);
  std::string result;
  for (int i = 0; i < length; ++i)
    result += static_cast<char>(name[i] < 128 ? std::tolower(static_cast<unsigned char>(name[i])) : '?');
  return result;
}

std::wstring WindowTextWide(HWND wnd) {
  const int length = GetWindowTextLengthW(wnd);
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  // The buffer has room for the terminator, and the string is then cut to the count actually
  // copied (0 on failure).
  text.resize(static_cast<size_t>(std::max(0, GetWindowTextW(wnd, text.data(), length + 1))));
  return text;
}

bool HasDescendantOfClass(HWND wnd, const std::string& name) {
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT))
    if (WindowClassLower(child) == name || HasDescendantOfClass(child, name)) return true;
  return false;
}

TForm* FindOwnerForm(TComponent* component) {
  // Starts with the component itself, then follows the Owner chain.
  for (; component; component = component->Owner())
    if (auto* form = dynamic_cast<TForm*>(component)) return form;
  return nullptr;
}
