// A window of another program for tests that need one: a bare window in a process of its own
// (tools/efir_bare_window.exe), stay-on-top at the screen rectangle given, which the process
// keeps till this goes. Activating it (a real click on it) takes the keys from every window of
// the test's thread, as another program does. A start that brings no window throws with why,
// after ending the process; Wine's diagnostics are on for it, so a display it could not reach
// says so in the log.
//
//   OtherProgramsWindow other({1120, 8, 150, 70});
//   clickMouse(centre(other.Rect()));
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

#include "framework/core/text_encoding.h"
#include "tests/support/paths.h"
#include "tests/support/window.h"

namespace efir::test {

class OtherProgramsWindow {
 public:
  explicit OtherProgramsWindow(RECT at) {
    std::wstring command = L"\"" + text::fromAnsi(buildDir()) + L"/tools/efir_bare_window.exe\"";
    std::wstring environment = ProgramsEnvironment();
    STARTUPINFOW startup{sizeof startup};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                        environment.data(), nullptr, &startup, &process_))
      throw std::runtime_error("efir_bare_window.exe did not start: error " + std::to_string(GetLastError()));
    // Its window or its end, whichever comes first: a program that cannot make its window
    // says why on its error output (in this test's log) and ends.
    pumpUntil([&] { return (window_ = VisibleWindowOf(process_.dwProcessId)) != nullptr || Ended(); }, 20000);
    if (!window_) {
      const std::string why = WhyNoWindow();
      End();
      throw std::runtime_error(why);
    }
    SetWindowPos(window_, HWND_TOPMOST, at.left, at.top, at.right - at.left, at.bottom - at.top, SWP_NOACTIVATE);
    pumpFor(100);
  }
  ~OtherProgramsWindow() {
    End();
    pumpFor(100);
  }
  OtherProgramsWindow(const OtherProgramsWindow&) = delete;
  OtherProgramsWindow& operator=(const OtherProgramsWindow&) = delete;

  HWND window() const { return window_; }
  // Lays it at `at` over what `after` says, as the other program may.
  void PutAt(RECT at, HWND after = HWND_TOPMOST) const {
    SetWindowPos(window_, after, at.left, at.top, at.right - at.left, at.bottom - at.top, SWP_NOACTIVATE);
  }
  RECT Rect() const {
    RECT r{};
    GetWindowRect(window_, &r);
    return r;
  }

 private:
  // This process's environment with Wine's diagnostics added to its debug channels: silent
  // while all is well, they name a display driver the program could not load (which refuses
  // every window without an error of its own, as a full handle table does).
  static std::wstring ProgramsEnvironment() {
    std::wstring block, debug = L"WINEDEBUG=err+winediag";
    wchar_t* all = GetEnvironmentStringsW();
    for (const wchar_t* entry = all; *entry; entry += wcslen(entry) + 1) {
      if (_wcsnicmp(entry, L"WINEDEBUG=", 10) == 0)
        debug = std::wstring(entry) + L",err+winediag";
      else
        block.append(entry).push_back(L'\0');
    }
    FreeEnvironmentStringsW(all);
    block.append(debug).push_back(L'\0');
    block.push_back(L'\0');
    return block;
  }
  bool Ended() const { return WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0; }
  std::string WhyNoWindow() const {
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(process_.hProcess, &code);
    if (code == STILL_ACTIVE) return "efir_bare_window.exe showed no window within " + std::to_string(kHangMs) + " ms";
    return "efir_bare_window.exe ended with code " + std::to_string(code) +
           " before showing its window (its error output, above, says why)";
  }
  void End() {
    if (!process_.hProcess) return;
    TerminateProcess(process_.hProcess, 0);
    WaitForSingleObject(process_.hProcess, kHangMs);
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    process_ = {};
  }
  static HWND VisibleWindowOf(DWORD processId) {
    struct Search {
      DWORD Id;
      HWND Found;
    } search{processId, nullptr};
    EnumWindows(
        [](HWND w, LPARAM p) -> BOOL {
          auto* s = reinterpret_cast<Search*>(p);
          DWORD id = 0;
          GetWindowThreadProcessId(w, &id);
          if (id != s->Id || !IsWindowVisible(w)) return TRUE;
          s->Found = w;
          return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.Found;
  }

  PROCESS_INFORMATION process_{};
  HWND window_ = nullptr;
};

}  // namespace efir::test
