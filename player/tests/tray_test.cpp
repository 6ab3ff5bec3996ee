// Hiding the main window to the notification area and bringing it back: the picture, Esc,
// the hot key, the icon's click, its menu and tool tip, and no icon left after the end.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "framework/controls/menus.h"
#include "framework/graphics/bitmap.h"
#include "framework/graphics/picture_icon.h"
#include "framework/graphics/picture_png.h"
#include "skin/engine/manager/png_graphic.h"
#include "player/windows/hotkeys.h"
#include "player/tests/hotkeys_fixture.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/forms/menus/menu_wnd.h"
#include "skin/forms/provider/skin_hook.h"
#include "skin/forms/menus/skinnable_menus.h"
#include "tests/support/capture.h"
#include "widgets/rx_tray_icon.h"

namespace {

using player_test::LinksTest;
using player_test::MenuWatcher;

class Tray : public LinksTest {
 protected:
  void SetUp() override {
    // As the program starts: window skinning plugged in before the windows are made.
    StartWindowSkinning();
    LinksTest::SetUp();
    StartWithHotKeys(false);
    ShowChosenStation(4, "Тёплый Лаунж", "http://example.org/listen/chill");
  }
  void TearDown() override {
    LinksTest::TearDown();
    SetWindowSkinning(nullptr);
  }

  bool WindowShown() { return IsWindowVisible(Form1->Handle()) != FALSE; }

  // Whether the shell holds an icon of this window now (it modifies only icons it has).
  static bool InShell(HWND window) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;
    data.hWnd = window;
    data.uFlags = NIF_TIP;
    return Shell_NotifyIconW(NIM_MODIFY, &data) != FALSE;
  }

  void TrayMouse(std::initializer_list<UINT> messages) {
    for (UINT m : messages) SendMessageW(Form1->RxTrayIcon1->Handle(), WM_TRAYNOTIFY, 0, m);
  }
};

TEST_F(Tray, NoIconWhileTheWindowShows) {
  EXPECT_FALSE(Form1->RxTrayIcon1->Active());
  EXPECT_FALSE(InShell(Form1->RxTrayIcon1->Handle()));
}

TEST_F(Tray, ThePictureHidesTheWindowAndTheMenuItemBringsItBack) {
  TRxTrayIcon* tray = Form1->RxTrayIcon1;
  Form1->Image5->Click();
  EXPECT_FALSE(WindowShown());
  EXPECT_TRUE(tray->Active());
  EXPECT_TRUE(InShell(tray->Handle())) << "the icon is in the notification area";
  EXPECT_EQ(tray->Hint(), "Тёплый Лаунж");

  Form1->N1->Click();
  EXPECT_TRUE(WindowShown());
  EXPECT_FALSE(tray->Active());
  EXPECT_FALSE(InShell(tray->Handle()));
}

TEST_F(Tray, EscapeHidesEvenFromTheListFilter) {
  SendMessageW(Form1->sEdit1->Handle(), WM_CHAR, VK_ESCAPE, 0);
  EXPECT_FALSE(WindowShown());
  EXPECT_TRUE(Form1->RxTrayIcon1->Active());
}

TEST_F(Tray, TheHotKeyTogglesBetweenTrayAndWindow) {
  for (bool hidden : {true, false, true}) {
    SendHotKey(hkTray);
    EXPECT_EQ(WindowShown(), !hidden);
    EXPECT_EQ(Form1->RxTrayIcon1->Active(), hidden);
  }
}

TEST_F(Tray, AClickOnTheIconShowsTheWindowAndTheIconStays) {
  Form1->Image5->OnClick(Form1->Image5);
  TrayMouse({WM_LBUTTONDOWN, WM_LBUTTONUP});
  EXPECT_TRUE(WindowShown());
  EXPECT_TRUE(Form1->RxTrayIcon1->Active());
  // With the icon still there, the hot key takes the window's side: it shows it and the
  // icon goes.
  SendHotKey(hkTray);
  EXPECT_TRUE(WindowShown());
  EXPECT_FALSE(Form1->RxTrayIcon1->Active());
}

TEST_F(Tray, TheToolTipOverTheIconAddsTheTitle) {
  Form1->Image5->OnClick(Form1->Image5);
  Player.ShowStatus("Ночной джаз");
  TrayMouse({WM_MOUSEMOVE});
  EXPECT_EQ(Form1->RxTrayIcon1->Hint(), "Тёплый Лаунж\nНочной джаз");
}

TEST_F(Tray, ARightClickOpensTheStationMenu) {
  Form1->Image5->OnClick(Form1->Image5);
  Player.ShowStatus("Ночной джаз");
  {
    MenuWatcher watcher;
    TrayMouse({WM_RBUTTONDOWN, WM_RBUTTONUP});
    EXPECT_TRUE(watcher.seen);
  }
  EXPECT_EQ(Form1->PopupMenu1->PopupComponent(), Form1->RxTrayIcon1);
  EXPECT_EQ(Form1->N17->Caption(), "Ночной джаз") << "the menu was prepared";
  EXPECT_FALSE(WindowShown());
}

TEST_F(Tray, TheStationMenuIsDrawnFromTheSkin) {
  // The program's skin made its popup menus owner-drawn by the skinned menus.
  for (TPopupMenu* menu : {Form1->PopupMenu1, Form1->PopupMenu2, Form1->PopupMenu4}) {
    EXPECT_TRUE(menu->OwnerDraw());
    EXPECT_TRUE(SkinableMenusOf(*Form1->sSkinManager1).IsOwnDraw(menu->Items()->Items(0)));
  }
  Form1->Image5->OnClick(Form1->Image5);
  Player.ShowStatus("Ночной джаз");
  static efir::test::Image shown;
  static RECT first;
  static bool region, adapted;
  shown = {};
  adapted = false;
  UINT_PTR timer = SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR, DWORD) {
    HWND popup = FindWindowW(L"#32768", nullptr);
    while (popup && !IsWindowVisible(popup)) popup = FindWindowExW(nullptr, popup, L"#32768", nullptr);
    if (popup) {
      shown = efir::test::captureWindow(popup);
      efir::test::saveScreenshot(popup, "player_tray_menu");
      RECT window;
      GetWindowRect(popup, &window);
      GetMenuItemRect(nullptr, reinterpret_cast<HMENU>(SendMessageW(popup, MN_GETHMENU, 0, 0)), 0, &first);
      OffsetRect(&first, -window.left, -window.top);
      HRGN rgn = CreateRectRgn(0, 0, 0, 0);
      region = GetWindowRgn(popup, rgn) != ERROR;
      adapted = dynamic_cast<TacMnuWnd*>(AdapterOfWindow(popup)) != nullptr;
      DeleteObject(rgn);
    }
    EndMenu();
  });
  TrayMouse({WM_RBUTTONDOWN, WM_RBUTTONUP});
  KillTimer(nullptr, timer);
  ASSERT_GT(shown.width, 0);
  // EfirNight's MENUITEM colour at the left end of the first item, a region from MAINMENU.
  EXPECT_EQ(shown.at(first.left + 1, first.top + 1), 0x33210Fu);
  EXPECT_TRUE(region);
  EXPECT_TRUE(adapted) << "the popup window had its adapter";
  EXPECT_TRUE(PopupAdapters.empty());
  EXPECT_FALSE(PopupItemsMeasured);
  EXPECT_EQ(MenuCacheCount(), 0u);
}

TEST_F(Tray, TheIconIsGoneWhenTheProgramEndsFromItsMenu) {
  Form1->Image5->OnClick(Form1->Image5);
  HWND trayWindow = Form1->RxTrayIcon1->Handle();
  ASSERT_TRUE(InShell(trayWindow));
  Form1->N4->Click();
  RunToEnd();
  EXPECT_EQ(Application.MainForm(), nullptr);
  EXPECT_FALSE(InShell(trayWindow));
}

// A tray.ico that is no icon must not leave the hidden player unreachable: the program's own
// icon goes to the notification area instead.
struct UnusableTrayIcon {
  const char* What;
  const char* Bytes;  // nullptr: no file
  size_t Size;
};

class TrayIconFallback : public LinksTest, public ::testing::WithParamInterface<UnusableTrayIcon> {
 protected:
  void SetUp() override {
    StartWindowSkinning();
    LinksTest::SetUp();
    const std::string path = folder_.file("tray.ico");
    std::filesystem::remove(path);
    if (GetParam().Bytes) {
      std::ofstream file(path, std::ios::binary);
      file.write(GetParam().Bytes, static_cast<std::streamsize>(GetParam().Size));
    }
    StartWithHotKeys(false);
  }
  void TearDown() override {
    LinksTest::TearDown();
    SetWindowSkinning(nullptr);
  }
};

TEST_P(TrayIconFallback, HidingShowsTheProgramsOwnIcon) {
  TRxTrayIcon* tray = Form1->RxTrayIcon1;
  ASSERT_FALSE(tray->Icon().Empty());
  // Not a picture made of the file, blank or not, nor the system's blank one of a program
  // without an icon: the player's logo, pixel for pixel.
  TPngImage logo;
  logo.LoadFromFile(folder_.file("logo_small.png"));
  TIcon own;
  own.SetHandle(PngToIcon(logo.Bitmap(), false));
  TBitmap inTray, expected;
  tray->Icon().AssignTo(inTray);
  own.AssignTo(expected);
  ASSERT_EQ(inTray.Width(), expected.Width());
  ASSERT_EQ(inTray.Height(), expected.Height());
  for (int y = 0; y < inTray.Height(); ++y)
    ASSERT_EQ(std::memcmp(inTray.ScanLine(y), expected.ScanLine(y), static_cast<size_t>(inTray.Width()) * 4), 0)
        << "row " << y;
  Form1->Image5->Click();
  EXPECT_FALSE(IsWindowVisible(Form1->Handle()));
  EXPECT_TRUE(tray->Added()) << "the shell was asked to show the icon";
  NOTIFYICONDATAW data{};
  data.cbSize = NOTIFYICONDATAW_V1_SIZE;
  data.hWnd = tray->Handle();
  data.uFlags = NIF_TIP;
  EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &data)) << "the shell holds it";
  Form1->N1->Click();
  EXPECT_TRUE(IsWindowVisible(Form1->Handle()));
  // A file there but refused is told, with where the icon comes from now; a missing one not.
  player_test::PumpUntil([] { return false; }, 100);
  if (!GetParam().Bytes) {
    EXPECT_TRUE(shown.empty()) << shown.front();
  } else {
    ASSERT_EQ(shown.size(), 1u);
    // Why, after what is shown instead, as every refusal the player goes on from says it.
    EXPECT_EQ(shown[0], "Не удалось прочитать значок из файла " + folder_.file("tray.ico") +
                            ", в области уведомлений показан логотип Эфирушки: содержимое не "
                            "читается как изображение.");
  }
}

// An icon directory of one entry whose image lies far past the file's end; and the start of
// a PNG file, which a user may have renamed to .ico.
constexpr char kForgedIcon[] = "\0\0\1\0\1\0\x20\x20\0\0\1\0\x20\0\xFF\xFF\0\0\x16\xFF\xFF\0";
constexpr char kPngRenamed[] = "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0";
// A directory whose one entry is a PNG of 32 x 32 that ends after its header: its pixels lie
// past the file's end.
constexpr char kPngEntryCutShort[] =
    "\0\0\1\0\1\0\x20\x20\0\0\1\0\x20\0\x21\0\0\0\x16\0\0\0"
    "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x20\0\0\0\x20\x08\x06\0\0\0\0\0\0\0";
INSTANTIATE_TEST_SUITE_P(Files, TrayIconFallback,
                         ::testing::Values(UnusableTrayIcon{"missing", nullptr, 0},
                                           UnusableTrayIcon{"empty", "", 0},
                                           UnusableTrayIcon{"forged", kForgedIcon, sizeof kForgedIcon - 1},
                                           UnusableTrayIcon{"png", kPngRenamed, sizeof kPngRenamed - 1},
                                           UnusableTrayIcon{"pngcut", kPngEntryCutShort, sizeof kPngEntryCutShort - 1}),
                         [](const auto& info) { return std::string(info.param.What); });

}  // namespace
