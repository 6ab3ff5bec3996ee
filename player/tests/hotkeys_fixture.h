// What the hot-key, tray and menu tests share: the player started with or without its hot
// keys, the pages it would open caught instead of a browser, a station shown as chosen
// without connecting to it, and a watcher that closes the popup menu a command opens.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "framework/controls/timer.h"
#include "player/tests/player_fixture.h"
#include "player/windows/main_window.h"
#include "player/windows/station_dialog.h"
#include "player/windows/web_pages.h"
#include "tests/support/window.h"
#include "widgets/rx_tray_icon.h"

namespace player_test {

class LinksTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    SetWebPageOpenerForTests([this](const std::string& url) { pages.push_back(url); });
  }

  void TearDown() override {
    PlayerTest::TearDown();
    SetWebPageOpenerForTests(nullptr);
  }

  void StartWithHotKeys(bool on) {
    auto lines = ConfigLines(0, 0, 40, -1);
    lines[22] = on ? "1" : "0";
    WriteLines(Config(), lines);
    Start();
  }

  // The state a station's selection leaves, without its connect: the name, the number, and
  // the station dialog's fields.
  void ShowChosenStation(int N, const std::string& name, const std::string& url) {
    ChangeSettings([N](TPlayerConfig& settings) { settings.LastStation = N; });
    Player.RenameCurrentStation(url, name);
    Form3->sEdit1->SetText(name);
    Form3->sEdit2->SetText(url);
  }

  void SendHotKey(WPARAM id) { SendMessageW(Form1->Handle(), WM_HOTKEY, id, 0); }

  // The addresses the player would have opened in the browser.
  std::vector<std::string> pages;
};

// While it lives, closes the first popup menu this thread opens and remembers where it
// showed; a menu it cannot see is closed all the same after a while, so no test hangs.
class MenuWatcher {
 public:
  MenuWatcher() : timer_(nullptr) {
    timer_.SetInterval(20);
    timer_.OnTimer = [this](TObject*) { Look(); };
  }

  bool seen = false;
  RECT where{};

 private:
  void Look() {
    HWND menu = efir::test::shownThreadWindow(L"#32768");
    if (menu) {
      seen = true;
      GetWindowRect(menu, &where);
    }
    if (seen || ++ticks_ > 100) EndMenu();
  }

  TTimer timer_;
  int ticks_ = 0;
};

// While it lives, chooses an item of the first popup menu this thread opens as a user does
// with the keys: Down `downs` times from no selection, then Return (the hidden items do not
// count). A menu it cannot see is closed after a while, so no test hangs.
class MenuKeys {
 public:
  explicit MenuKeys(int downs) : timer_(nullptr), downs_(downs) {
    timer_.SetInterval(20);
    timer_.OnTimer = [this](TObject*) { Look(); };
  }

  bool chosen = false;

 private:
  void Look() {
    if (chosen) return;
    if (!efir::test::shownThreadWindow(L"#32768")) {
      if (++ticks_ > 100) EndMenu();
      return;
    }
    chosen = true;
    timer_.SetEnabled(false);
    for (int i = 0; i < downs_; ++i) efir::test::pressKey(VK_DOWN);
    efir::test::pressKey(VK_RETURN);
  }

  TTimer timer_;
  int downs_;
  int ticks_ = 0;
};

// The tray icon's menu, opened by a right click on the icon (what the shell tells the icon's
// window), and its item `downs` places down chosen with the keys; true once the menu showed.
// Its command runs from the queue once the menu has closed: the caller pumps.
inline bool ChooseFromTrayMenu(int downs) {
  MenuKeys keys(downs);
  for (UINT m : {WM_RBUTTONDOWN, WM_RBUTTONUP})
    SendMessageW(Form1->RxTrayIcon1->Handle(), WM_TRAYNOTIFY, 0, m);
  return keys.chosen;
}

// Ctrl+Shift with `key`, pressed and released through the system's input queue, as the user
// presses it in any program.
inline void PressHotKey(WORD key) {
  INPUT keys[6] = {};
  const WORD sequence[6] = {VK_CONTROL, VK_SHIFT, key, key, VK_SHIFT, VK_CONTROL};
  for (int i = 0; i < 6; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = sequence[i];
    keys[i].ki.dwFlags = i < 3 ? 0 : KEYEVENTF_KEYUP;
  }
  ASSERT_EQ(SendInput(6, keys, sizeof(INPUT)), 6u);
}

// Places down in the tray icon's menu: "&Открыть Эфирушку", "&Включить радиостанцию",
// "В&ыключить радиостанцию".
inline constexpr int kTrayPlay = 2;
inline constexpr int kTrayStop = 3;

}  // namespace player_test
