/*
 * Skins a scroll-bar window's frame on top of TacScrollWnd. Without a usable skin, every message
 * goes straight to TacScrollWnd. Otherwise a skin refresh is followed by a frame repaint, and
 * cache preparation first renders the background cache. Size, scroll and enable changes are
 * followed by a bar refresh or a frame repaint.
 */
#include "skin/forms/adapters/base_wnd.h"

#include "framework/core/messages.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/data/skin_command.h"

namespace {

// A key-down reflected by an OLE container: the window would act on it twice.
constexpr UINT kReflectedKeyDown = 0x2100;

}  // namespace

bool TacBaseWnd::Skinned() const { return !Detached && SkinActiveFor(SkinData, false); }

void TacBaseWnd::AdapterWndProc(TMessage& message) {
  if (!Skinned()) {
    TacScrollWnd::AdapterWndProc(message);
    return;
  }
  const bool visible = IsWindowVisible(Wnd);
  if (message.Msg == SM_ALPHACMD) {
    const WORD command = SkinSubCommand(message.WParam);
    if (command == SKC_REFRESH && message.LParam == reinterpret_cast<LPARAM>(Manager())) {
      TacScrollWnd::AdapterWndProc(message);
      if (visible) SendMessageW(Wnd, WM_NCPAINT, 1, 0);
      return;
    }
    if (command == SKC_PREPARECACHE) RenderWindowBackgroundCache(*SkinData, Wnd, false);
    TacScrollWnd::AdapterWndProc(message);
    return;
  }
  switch (message.Msg) {
    case WM_SIZE:
      SkinData->BackgroundChanged = true;
      break;
    case WM_SETCURSOR:
      // Goes to the window's replaced procedure alone, skipping the scroll and main adapters.
      ForwardToReplacedWndProc(message);
      return;
    case kReflectedKeyDown:
      return;
  }
  TacScrollWnd::AdapterWndProc(message);
  switch (message.Msg) {
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Not while Scrolling, that is, during a scroll message the adapter sent itself, which would
      // otherwise repaint the bars in the middle of it.
      if (!Scrolling) RefreshScrollBars(true);
      break;
    case WM_ENABLE:
    case CM_ENABLEDCHANGED:
      SkinData->BackgroundChanged = true;  // a disabled control's picture is blended
      if (visible) SendMessageW(Wnd, WM_NCPAINT, 1, 0);
      break;
  }
}
