#include "framework/controls/stacking.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace efir::stacking {

namespace {

constexpr wchar_t kRaisingMark[] = L"efir.stacking.raising";
constexpr UINT kOrderOnly = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

// Only this thread's windows are moved: a move of another thread's window waits for that thread
// and runs, meanwhile, whatever other threads send here; such a window is left as another
// program's is.
bool OfThisThread(HWND window) { return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId(); }

bool StaysOnTop(HWND window) { return (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

struct Raised {
  HWND Window;
  HWND Above;  // the window right over it before it was raised (nullptr: none)
  bool OnTop;
};

bool IsRaised(HWND window, const std::vector<Raised>& raised) {
  return std::any_of(raised.begin(), raised.end(), [&](const Raised& r) { return r.Window == window; });
}

bool OwnedByAny(HWND window, const std::vector<Raised>& raised) {
  for (HWND owner = GetWindow(window, GW_OWNER); owner; owner = GetWindow(owner, GW_OWNER))
    if (IsRaised(owner, raised)) return true;
  return false;
}

// The system keeps the windows a window owns over it, takes them along into the stay-on-top
// band when that window goes there, and does not bring them back; a window that owns shown
// ones never comes first either, so the display would not raise it. While the windows are
// raised, each of them and each window one of them owns stands alone; the owners come back after.
struct Owned {
  HWND Window;
  HWND Owner;
};

std::vector<Owned> StandAlone(const std::vector<Raised>& raised) {
  std::vector<Owned> freed;
  for (HWND window = GetTopWindow(nullptr); window; window = GetWindow(window, GW_HWNDNEXT)) {
    HWND owner = GetWindow(window, GW_OWNER);
    if (owner && OfThisThread(window) && (IsRaised(window, raised) || IsRaised(owner, raised)))
      freed.push_back({window, owner});
  }
  for (const Owned& o : freed) SetWindowLongPtrW(o.Window, GWLP_HWNDPARENT, 0);
  return freed;
}

void GiveOwnersBack(const std::vector<Owned>& freed) {
  for (const Owned& o : freed)
    if (IsWindow(o.Window) && IsWindow(o.Owner)) SetWindowLongPtrW(o.Window, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(o.Owner));
}

// Such a display tells a window raised on it that its covered parts now show, and the system
// then lifts that window in the z-order over whatever covered those parts, without a message.
// Those notices, from the moments a window was at the very top, would take a form over the
// windows put back above it, and a new window over its form. They are taken in here, while the
// windows are still marked as being raised, and each window is put back under the neighbour it
// had when the raising ended; the display is not changed by that.
void KeepOrderThroughExposes(const std::vector<Raised>& lowestFirst, HWND newcomer) {
  // A window and the one right over it, the newcomer first: put back highest first, each under
  // a neighbour already in place, and the newcomer last of all.
  std::vector<std::pair<HWND, HWND>> placed;
  if (newcomer) placed.push_back({newcomer, GetWindow(newcomer, GW_HWNDPREV)});
  for (const Raised& window : lowestFirst) placed.push_back({window.Window, GetWindow(window.Window, GW_HWNDPREV)});
  // A read of one screen pixel waits for the display's answer, which comes after the notices
  // it sent before; a wait that looks at paint notices only takes in those and runs no message
  // (no window procedure, no other thread's sent message), so nothing else meets the windows
  // while they are marked and out of their places.
  {
    HDC screen = GetDC(nullptr);
    GetPixel(screen, 0, 0);
    ReleaseDC(nullptr, screen);
  }
  MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_PAINT, 0);
  for (auto it = placed.rbegin(); it != placed.rend(); ++it)
    if (it->second && IsWindow(it->second) && IsWindow(it->first) && GetWindow(it->first, GW_HWNDPREV) != it->second)
      SetWindowPos(it->first, it->second, 0, 0, 0, 0, kOrderOnly);
}

}  // namespace

void RaiseAgainOnDisplay(HWND lowest, HWND newcomer) {
  if (!lowest || !IsWindowVisible(lowest) || !OfThisThread(lowest)) return;
  // Only `lowest` and the windows it owns: the system keeps those over it, and they go along
  // into the owner's band at the display's topmost toggle, so each is raised after it and ends
  // in its own band again. No other window is moved: a caller lays a newcomer so only where
  // nothing else lies over `lowest`.
  std::vector<Raised> lowestFirst{{lowest, GetWindow(lowest, GW_HWNDPREV), StaysOnTop(lowest)}};
  for (HWND above = lowestFirst.front().Above; above; above = GetWindow(above, GW_HWNDPREV)) {
    if (above == newcomer || !IsWindowVisible(above) || !OfThisThread(above) || !OwnedByAny(above, lowestFirst)) continue;
    lowestFirst.push_back({above, GetWindow(above, GW_HWNDPREV), StaysOnTop(above)});
  }
  // The very top is the one place such a display follows: a window that stays on top leaves
  // its band for a moment, as one already first would not be moved, and one that does not goes
  // back to the first place of its own band, over the ones raised before it.
  for (const Raised& window : lowestFirst) SetPropW(window.Window, kRaisingMark, window.Window);
  const std::vector<Owned> freed = StandAlone(lowestFirst);
  // A window's own handling of these moves may hide or free it, or another one.
  for (const Raised& window : lowestFirst) {
    if (!IsWindow(window.Window)) continue;
    SetWindowPos(window.Window, window.OnTop ? HWND_NOTOPMOST : HWND_TOPMOST, 0, 0, 0, 0, kOrderOnly);
    if (IsWindow(window.Window))
      SetWindowPos(window.Window, window.OnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, kOrderOnly);
  }
  // Back under the neighbour each had in its band, highest first so that neighbour is in place
  // already; one that was first of its band is there again.
  for (auto it = lowestFirst.rbegin(); it != lowestFirst.rend(); ++it)
    if (IsWindow(it->Window) && it->Above && IsWindow(it->Above) && StaysOnTop(it->Above) == it->OnTop)
      SetWindowPos(it->Window, it->Above, 0, 0, 0, 0, kOrderOnly);
  GiveOwnersBack(freed);
  KeepOrderThroughExposes(lowestFirst, newcomer);
  for (const Raised& window : lowestFirst) RemovePropW(window.Window, kRaisingMark);
}

void KeepPlaceThroughExposes(HWND window) {
  if (window && IsWindowVisible(window) && OfThisThread(window)) KeepOrderThroughExposes({}, window);
}

bool BeingRaised(HWND window) { return window && GetPropW(window, kRaisingMark) != nullptr; }

}  // namespace efir::stacking
