// What a test reads of the skin's border windows from outside: this process's border windows,
// the shown window right behind a window, and the moves each window of this thread gets.
//
//   EXPECT_EQ(NextShown(form->Handle()), border);        // right behind its form
//   const PlaceMoves moves;  /* a step */  EXPECT_EQ(moves.Of(other), 0);
#pragma once

#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace efir::test {

// This process's border windows, shown or not, topmost first.
inline std::vector<HWND> BorderWindowsOfThisProcess() {
  std::vector<HWND> found;
  EnumWindows(
      [](HWND w, LPARAM p) -> BOOL {
        wchar_t name[32]{};
        DWORD id = 0;
        GetWindowThreadProcessId(w, &id);
        GetClassNameW(w, name, 32);
        if (id == GetCurrentProcessId() && std::wstring(name) == L"TacBorderForm")
          reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The shown window right behind `window` in the z-order, or nullptr.
inline HWND NextShown(HWND window) {
  HWND next = GetWindow(window, GW_HWNDNEXT);
  while (next && !IsWindowVisible(next)) next = GetWindow(next, GW_HWNDNEXT);
  return next;
}

// The WM_WINDOWPOSCHANGING messages that change a window's place or order (not a frame redrawn
// in place), per window of this thread, and the windows activated, while this lives.
class PlaceMoves {
 public:
  PlaceMoves() {
    counts_.clear();
    activated_.clear();
    hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &Hook, nullptr, GetCurrentThreadId());
  }
  ~PlaceMoves() { UnhookWindowsHookEx(hook_); }
  PlaceMoves(const PlaceMoves&) = delete;
  PlaceMoves& operator=(const PlaceMoves&) = delete;
  int Of(HWND window) const { return counts_.count(window) ? counts_.at(window) : 0; }
  const std::map<HWND, int>& Counts() const { return counts_; }
  bool Activated(HWND window) const { return activated_.count(window) != 0; }

 private:
  static LRESULT CALLBACK Hook(int code, WPARAM wParam, LPARAM lParam) {
    const auto* m = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && m->message == WM_WINDOWPOSCHANGING) {
      const UINT still = SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE;
      if ((reinterpret_cast<const WINDOWPOS*>(m->lParam)->flags & still) != still) ++counts_[m->hwnd];
    }
    if (code == HC_ACTION && m->message == WM_ACTIVATE && LOWORD(m->wParam) != WA_INACTIVE) activated_.insert(m->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static inline std::map<HWND, int> counts_;
  static inline std::set<HWND> activated_;
  HHOOK hook_ = nullptr;
};

}  // namespace efir::test
