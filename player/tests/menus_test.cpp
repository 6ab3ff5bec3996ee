// The station-label and tray menu, the status label's menus, and the commands behind their
// items: the title on the clipboard, the share page, the product site's pages.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>

#include "download/web_download.h"
#include "framework/controls/menus.h"
#include "player/windows/web_pages.h"
#include "player/tests/hotkeys_fixture.h"
#include "player/tests/user_script.h"
#include "player/tests/views_fixture.h"
#include "tests/support/capture.h"
#include "tests/support/paths.h"
#include "tests/support/window.h"
#include "widgets/rus_clipboard.h"

namespace {

using player_test::ConfigLines;
using player_test::LinksTest;
using player_test::MenuWatcher;
using player_test::WriteLines;

class Menus : public LinksTest {
 protected:
  void SetUp() override {
    LinksTest::SetUp();
    StartWithHotKeys(false);
  }

  void ChooseStation() { ShowChosenStation(2, "Лунный Джаз", "http://stream.example.com:8000/moonjazz"); }

  // The bytes and locale the clipboard holds as text.
  static std::pair<std::string, LCID> ClipboardText() {
    std::pair<std::string, LCID> held{"", 0};
    if (!OpenClipboard(nullptr)) return held;
    if (HANDLE text = GetClipboardData(CF_TEXT)) {
      held.first = static_cast<const char*>(GlobalLock(text));
      GlobalUnlock(text);
    }
    if (HANDLE locale = GetClipboardData(CF_LOCALE)) {
      held.second = *static_cast<const LCID*>(GlobalLock(locale));
      GlobalUnlock(locale);
    }
    CloseClipboard();
    return held;
  }

  POINT LabelPoint(TControl* label, int x, int y) {
    return {label->Left() + x, label->Top() + y};
  }

  void SendMouse(UINT message, POINT at) {
    SendMessageW(Form1->Handle(), message, message == WM_MOUSEMOVE ? 0 : MK_LBUTTON,
                 MAKELPARAM(at.x, at.y));
  }
};

TEST_F(Menus, TheStationMenuShowsTheMuteStateAndTheTitle) {
  const struct {
    const char* title;
    bool muted;
    const char* titleItem;
    const char* muteItem;
  } cases[] = {{"", false, "Название композиции", "Выключить звук"},
               {"Ночной джаз", true, "Ночной джаз", "Включить звук"},
               // A status is no title.
               {"Подключение...", false, "Название композиции", "Выключить звук"},
               {"Буферизация... 2%", false, "Название композиции", "Выключить звук"},
               {"Идёт запись: Ночной джаз", false, "Ночной джаз", "Выключить звук"}};
  for (const auto& c : cases) {
    Player.ShowStatus(c.title);
    if (c.muted != Player.Muted()) Form1->N3->Click();
    MenuWatcher watcher;
    Form1->PopupMenu1->Popup(10, 10);
    EXPECT_TRUE(watcher.seen);
    EXPECT_EQ(Form1->N17->Caption(), c.titleItem);
    EXPECT_EQ(Form1->N3->Caption(), c.muteItem);
  }
}

TEST_F(Menus, APressOnTheStatusLabelOpensItsMenuWhereThePressWas) {
  for (UINT press : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
    POINT at = LabelPoint(Form1->RxLabel7, 30, 6);
    POINT screen = Form1->ClientToScreen(at);
    MenuWatcher watcher;
    SendMouse(press, at);
    SendMouse(press == WM_LBUTTONDOWN ? WM_LBUTTONUP : WM_RBUTTONUP, at);
    ASSERT_TRUE(watcher.seen) << press;
    EXPECT_LE(std::abs(watcher.where.left - screen.x), 2) << press;
    EXPECT_LE(std::abs(watcher.where.top - screen.y), 2) << press;
  }
}

TEST_F(Menus, TheStatusLabelIsUnderlinedWhileTheMouseIsOverIt) {
  SendMouse(WM_MOUSEMOVE, LabelPoint(Form1->RxLabel7, 30, 6));
  EXPECT_TRUE(Form1->RxLabel7->Font().Style() & fsUnderline);
  SendMouse(WM_MOUSEMOVE, {Form1->RxLabel7->Left() + 30, 200});
  EXPECT_FALSE(Form1->RxLabel7->Font().Style() & fsUnderline);
}

// The label's menu holds the mouse while it is open; once it closes the label must still
// learn that the mouse went away, with the user's own mouse and keys.
TEST_F(Menus, TheStatusLabelLosesItsUnderlineWhenTheMouseLeavesAfterItsMenu) {
  using efir::test::clickMouse;
  using efir::test::moveMouse;
  using efir::test::pressKey;
  using player_test::Act;
  POINT mouse;
  GetCursorPos(&mouse);
  Player.ShowStatus("Ночной джаз");
  SetForegroundWindow(Form1->Handle());
  const POINT label = Form1->RxLabel7->ClientToScreen({30, 8});
  const POINT away = Form1->ClientToScreen({Form1->RxLabel7->Left() + 30, 200});
  moveMouse(away);
  player_test::PumpUntil([] { return false; }, 100);
  const efir::test::Image plain = player_test::OnScreen(Form1->RxLabel7);
  for (bool right : {true, false}) {
    bool menuSeen = false;
    player_test::UserScript script({Act([&] { moveMouse(label); }),
                                    Act([&] { clickMouse(label, right); }),
                                    [&] { return menuSeen = player_test::PopupMenuShown(); },
                                    Act([] { pressKey(VK_ESCAPE); }),
                                    Act([] {}),
                                    // A second menu may follow the first (the context menu).
                                    [] {
                                      if (!player_test::PopupMenuShown()) return true;
                                      pressKey(VK_ESCAPE);
                                      return false;
                                    },
                                    Act([&] { moveMouse({label.x + 5, label.y + 1}); }),
                                    Act([&] { moveMouse(away); })});
    ASSERT_TRUE(script.RunToEnd()) << right;
    EXPECT_TRUE(menuSeen) << right;
    player_test::PumpUntil([] { return false; }, 300);
    EXPECT_FALSE(Form1->RxLabel7->Font().Style() & fsUnderline) << right;
    EXPECT_TRUE(player_test::OnScreen(Form1->RxLabel7).pixels == plain.pixels) << right;
  }
  SetCursorPos(mouse.x, mouse.y);
}

// The open popup's item `index` on the screen, its right end (where a submenu's arrow goes).
efir::test::Image ItemEndOnScreen(HWND menuWindow, int index) {
  const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
  RECT item{};
  GetMenuItemRect(nullptr, menu, static_cast<UINT>(index), &item);
  return efir::test::captureScreen({item.right - 24, item.top, item.right, item.bottom});
}

// The arrow of the item that opens a submenu is the skin's, as the rest of the dark item: not
// the system's black arrow on a white square. The tray opens the same menu.
TEST_F(Menus, TheSubmenuArrowOfTheStationMenuIsTheSkins) {
  using player_test::Act;
  POINT mouse;
  GetCursorPos(&mouse);
  SetForegroundWindow(Form1->Handle());
  HWND menuWindow = nullptr;
  int submenu = -1;
  efir::test::Image arrowEnd, plainEnd;
  player_test::UserScript script(
      {Act([&] { efir::test::clickMouse(Form1->RxLabel6->ClientToScreen({30, 8}), true); }),
       [&] { return (menuWindow = efir::test::shownThreadWindow(L"#32768")) != nullptr; },
       // Off the menu, so that no item is hot.
       Act([&] { efir::test::moveMouse(Form1->ClientToScreen({Form1->ClientWidth() - 5, Form1->ClientHeight() - 5})); }),
       Act([&] {
         const auto menu = reinterpret_cast<HMENU>(SendMessageW(menuWindow, MN_GETHMENU, 0, 0));
         for (int i = 0; i < GetMenuItemCount(menu) && submenu < 0; ++i)
           if (GetSubMenu(menu, i)) submenu = i;
         if (submenu < 1) return;
         arrowEnd = ItemEndOnScreen(menuWindow, submenu);
         plainEnd = ItemEndOnScreen(menuWindow, submenu - 1);
       }),
       Act([] { efir::test::pressKey(VK_ESCAPE); })});
  ASSERT_TRUE(script.RunToEnd());
  SetCursorPos(mouse.x, mouse.y);
  ASSERT_GE(submenu, 1) << "the title's submenu, below another item";
  ASSERT_GT(arrowEnd.width, 0);
  const auto white = std::count(arrowEnd.pixels.begin(), arrowEnd.pixels.end(), 0xFFFFFFu);
  EXPECT_EQ(white, 0) << "the system's white square";
  // An arrow is there all the same, where the item without one shows only the item.
  EXPECT_GT(efir::test::differingPixels(arrowEnd, plainEnd), 10);
  efir::test::savePng(arrowEnd, efir::test::screenshotPath("player-submenu-arrow"));
}

TEST_F(Menus, TheContextMenuNamesTheCurrentStation) {
  // A right press on the list, as the list reports it, that selected nothing: the menu spends
  // it, and the list's next selection adds nothing.
  TDataGrid* list = Form1->DataGrid3;
  list->OnMouseDown(list, mbRight, ssRight, 0, 0);
  Form1->PopupMenu4->OnPopup(Form1->PopupMenu4);
  list->SelectCell(0, 0);
  EXPECT_FALSE(efir::FileExists(folder_.file("favs.txt")));
  EXPECT_EQ(Form1->N25->Caption(), "");
  EXPECT_FALSE(Form1->N24->Enabled()) << "no station to add";
  EXPECT_TRUE(shown.empty()) << shown.front();

  ChooseStation();
  Form1->PopupMenu4->OnPopup(Form1->PopupMenu4);
  EXPECT_EQ(Form1->N25->Caption(), "Лунный Джаз");
  EXPECT_TRUE(Form1->N24->Enabled());
}

TEST_F(Menus, CopyPutsTheCleanTitleOnTheClipboardAsRussianText) {
  const std::pair<const char*, const char*> cases[] = {
      {"Идёт запись: Ария - Штиль - 0:00", "Ария - Штиль"},
      {"Rock_&_Roll && Blues", "RockRoll  Blues"},
      {"Сплин - Романс", "Сплин - Романс"},
  };
  for (TMenuItem* item : {Form1->N16, Form1->N19}) {
    for (const auto& [caption, copied] : cases) {
      Clipboard().SetAsText("до");
      Player.ShowStatus(caption);
      item->Click();
      EXPECT_EQ(ClipboardText(), std::make_pair(std::string(copied), LCID{0x419})) << caption;
    }
  }
}

TEST_F(Menus, AnEmptyTitleLeavesTheClipboardAlone) {
  Clipboard().SetAsText("до");
  for (const char* caption : {"", "_&&_", " - 0:00"}) {
    Player.ShowStatus(caption);
    Form1->N16->Click();
    Form1->N21->Click();
  }
  EXPECT_EQ(Clipboard().AsText(), "до");
  EXPECT_TRUE(pages.empty()) << "nothing to share";
}

TEST_F(Menus, ShareOpensTheSharePageWithEveryValueEncoded) {
  ChooseStation();
  Player.ShowStatus("Ы?#1 + 2=3 - 0:00");
  for (TMenuItem* item : {Form1->N21, Form1->N22}) item->Click();
  const std::string expected =
      "https://vk.com/share.php"
      "?url=https%3A%2F%2Fvk.com%2Faudio.php%3Fq%3D%25D0%25AB%253F%25231%2B%252B%2B2%253D3"
      "&title=%D0%AB%3F%231+%2B+2%3D3"
      "&description=%D0%9B%D1%83%D0%BD%D0%BD%D1%8B%D0%B9+%D0%94%D0%B6%D0%B0%D0%B7+%7C+"
      "efirushka.example"
      "&image=http%3A%2F%2Fefirushka.example%2Fplayvk.gif"
      "&noparse=true";
  EXPECT_EQ(pages, (std::vector<std::string>{expected, expected}));
}

TEST_F(Menus, SiteLinksOpenTheirPages) {
  const std::string site = "http://efirushka.example";
  const std::string qr = site +
      "/radioqr.php?name=%D0%9B%D1%83%D0%BD%D0%BD%D1%8B%D0%B9+%D0%94%D0%B6%D0%B0%D0%B7"
      "&station=http%3A%2F%2Fstream.example.com%3A8000%2Fmoonjazz";
  const std::string faq = site + "/radio_15_FAQ_vopros-otvet.html";

  // Without a station the QR commands stay quiet, but the plain command opens the home page.
  Form1->QR2->Click();
  Form1->Image14->Click();
  Form1->N7->Click();
  Form1->QR1Click(Form1);
  Form1->N27->Click();
  EXPECT_EQ(pages, (std::vector<std::string>{faq, site + "/"}));

  pages.clear();
  ChooseStation();
  Form1->QR2->Click();
  Form1->Image14->Click();
  Form1->N27->Click();
  Form1->N15->Click();
  EXPECT_EQ(pages, (std::vector<std::string>{qr, qr, site + "/off/radiofffline2.html"}));
}

// The last station plays at start-up before anything fills the station dialog: the QR page
// still names that station, and after a click on another tile, that one.
TEST_F(LinksTest, TheQrPageNamesTheStationThatPlays) {
  WriteLines(folder_.file("Stations\\play2.txt"), {"http://127.0.0.1:9/two", "Лунный Джаз", "0"});
  WriteLines(folder_.file("Stations\\play3.txt"), {"http://127.0.0.1:9/three", "Волна Рока", "0"});
  WriteLines(Config(), ConfigLines(0, 1, 40, 2));
  Start();
  ASSERT_EQ(Form1->RxLabel6->Caption(), "Лунный Джаз");
  Form1->Image14->Click();
  Form1->DataGrid1->OnSelectCell(Form1->DataGrid1, 2, 0);
  Form1->QR2->Click();
  const std::string page = "http://efirushka.example/radioqr.php?name=";
  EXPECT_EQ(pages, (std::vector<std::string>{
                       page + "%D0%9B%D1%83%D0%BD%D0%BD%D1%8B%D0%B9+%D0%94%D0%B6%D0%B0%D0%B7"
                              "&station=http%3A%2F%2F127.0.0.1%3A9%2Ftwo",
                       page + "%D0%92%D0%BE%D0%BB%D0%BD%D0%B0+%D0%A0%D0%BE%D0%BA%D0%B0"
                              "&station=http%3A%2F%2F127.0.0.1%3A9%2Fthree"}));
}

// Adding the current station to the favourites from the status label's context menu.
using FavouriteMenu = views_test::ViewsTest;

TEST_F(FavouriteMenu, AddsTheCurrentStationOnceAndSaysSo) {
  StartWithStations(3);
  Form1->DataGrid1->OnSelectCell(Form1->DataGrid1, 2, 0);
  Activate();
  Form1->PopupMenu4->OnPopup(Form1->PopupMenu4);
  EXPECT_EQ(Form1->N25->Caption(), views_test::Name(3));
  for (int click = 0; click < 2; ++click) {
    Form1->N24->Click();
    EXPECT_EQ(FavsLines(), (std::vector<std::string>{"3"})) << click;
    EXPECT_EQ(ShownHint(), "Добавлено в избранное");
    EXPECT_EQ(Form1->Image3->Hint(), "Убрать из избранного") << "the star shows it";
  }
}

// Handlers no control raises stay callable from code, each doing what its name says.
using UnboundHandlers = views_test::ViewsTest;

TEST_F(UnboundHandlers, EachDoesWhatItsNameSays) {
  StartWithStations(7);
  std::vector<std::string> pages;
  SetWebPageOpenerForTests([&](const std::string& url) { pages.push_back(url); });

  // The stop of no button: the media-player control stops (and the channel, which is none);
  // with no station chosen, play and stop go on refusing clicks.
  Form1->Button4Click(Form1);
  EXPECT_EQ(mediaPlayer->Calls(), std::vector<std::string>{"stop"});
  EXPECT_FALSE(Form1->sBitBtn2->Enabled());
  EXPECT_FALSE(Form1->sBitBtn3->Enabled());
  // A download's progress and its end show on the hidden label; the end opens the download
  // folder, which only a download to files has.
  Form1->WebDownload1Progress(Form1, "42%");
  EXPECT_EQ(Form1->RxLabel1->Caption(), "СКАЧИВАНИЕ: 42%");
  Form1->WebMultiDownload1->DownloadMethod = dmStream;
  Form1->WebDownload1Complete(Form1, {}, {}, {}, {}, 0);
  EXPECT_EQ(Form1->RxLabel1->Caption(), ProductSite());
  // The hidden label and the button the window lacks open the product site.
  Form1->RxLabel1Click(Form1);
  Form1->sButton2Click(Form1);
  EXPECT_EQ(pages, (std::vector<std::string>{ProductSite() + "/", ProductSite() + "/"}));
  // "Медиа-Поиск" is clicked through.
  int searches = 0;
  Form1->N15->OnClick = [&](TObject*) { ++searches; };
  Form1->N18Click(Form1);
  EXPECT_EQ(searches, 1);
  // The slide's column in a message box; the number column's button writes the hidden edit.
  EXPECT_EQ(player_test::AnsweringMessageBoxes(
                [] { Form1->DataGrid1->OnSlideChange(Form1->DataGrid1, 3); }),
            std::vector<std::string>{"3"});
  Form1->NxTextColumn1->OnButtonClick(Form1->NxTextColumn1);
  EXPECT_EQ(Form1->Edit1->Text(), "NxTextColumn1");
  // The close label ends the program.
  Form1->RxLabel4Click(Form1);
  EXPECT_TRUE(player_test::PumpUntil([] { return Application.Terminated(); }));
  SetWebPageOpenerForTests(nullptr);
  EXPECT_TRUE(shown.empty()) << shown.front();
}

}  // namespace
