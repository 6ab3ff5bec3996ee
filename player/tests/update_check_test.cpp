// The version check against a loopback product site, the update notice it shows, and the about
// box with its links.
#include <gtest/gtest.h>

#include <windows.h>

#include "framework/core/text_encoding.h"
#include "framework/controls/timer.h"
#include "grid/control/data_grid.h"
#include "player/windows/about_box.h"
#include "player/windows/main_window.h"
#include "player/tests/player_fixture.h"
#include "player/tests/user_script.h"
#include "player/windows/update_check.h"
#include "player/windows/update_notice.h"
#include "player/windows/web_pages.h"
#include "player/tests/dialog_title.h"
#include "tests/support/capture.h"
#include "tests/support/paths.h"
#include "tests/support/window.h"

namespace {

using player_test::ConfigLines;
using player_test::WriteLines;

// Runs `whileShown` once `form` shows, from inside its modal loop, then closes it as its close
// picture does; returns whether it showed.
class ModalWatch {
 public:
  // The timer ticks inside whatever loop is pumping, including the dialog's own modal loop, so the
  // callback gets to run while ShowModal has not yet returned. Ticks before the dialog shows, or
  // after it closes, find it hidden or not modal and do nothing.
  ModalWatch(TPlayerDialog* form, std::function<void()> whileShown) {
    timer_.SetInterval(20);
    timer_.OnTimer = [this, form, whileShown](TObject*) {
      // `whileShown` may pump messages, this timer's among them.
      if (inside_ || !form->Visible() || !form->Modal()) return;
      // Raised before `whileShown` runs, so a tick pumped from inside it returns at once instead
      // of counting a second show or closing the form early.
      inside_ = true;
      ++shows_;
      whileShown();
      // Closing through the close picture's handler ends the modal loop, so the call that showed
      // the form returns; without it the test would stay inside that loop.
      form->Image2->OnClick(form->Image2);
      inside_ = false;
    };
  }
  int Shows() const { return shows_; }

 private:
  // The callback captures `this`, so the watch must stay in scope for as long as the dialog can
  // show.
  TTimer timer_{nullptr};
  int shows_ = 0;
  bool inside_ = false;
};

class UpdateCheck : public player_test::PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // The opener records each URL in `opened` instead of opening a page. TearDown resets it only
    // after PlayerTest::TearDown, so pages opened while the player shuts down are still recorded.
    SetWebPageOpenerForTests([this](const std::string& url) { opened.push_back(url); });
  }
  void TearDown() override {
    PlayerTest::TearDown();
    SetWebPageOpenerForTests(nullptr);
    SetProductSiteForTests("");
  }

  void StartPlayer() {
    // The 300 and 200 passed here come back in the about box's expected position, 250 and 250.
    WriteLines(Config(), ConfigLines(1, 0, 40, -1, 300, 200));
    Start();
    // The message after an ASSERT is built only on failure, when `shown` is non-empty, so front()
    // is valid there.
    ASSERT_TRUE(shown.empty()) << shown.front();
  }

  std::vector<std::string> opened;
};

TEST_F(UpdateCheck, NoticeShowsOnlyForANewerVersionAndErrorsPassSilently) {
  const std::pair<std::string, bool> sites[] = {
      {"site/86", true},
      {"site/86%0D%0A", true},  // the file's line end
      {"site/85", false},
      {"site/12", false},
      {"site/garbage", false},
      {"site/%3Chtml%3E86%3C%2Fhtml%3E", false},  // a portal's page
      {"site/", false},                           // empty
      {"missing", false},                         // 404
  };
  // Each row starts a fresh player against its own loopback path and ends it at the bottom of the
  // loop. Only "86", bare or followed by a line end, brings up the notice.
  for (const auto& [site, notice] : sites) {
    SetProductSiteForTests(efir::test::httpUrl(site));
    StartPlayer();
    EXPECT_TRUE(Form1->Timer1->Enabled());
    EXPECT_EQ(Form1->Timer1->Interval(), 10000u);
    int left = 0, top = 0;
    ModalWatch watch(Form4, [&] {
      left = Form4->Left();
      top = Form4->Top();
    });
    // Calling the handler directly runs the check now rather than after the timer's interval. Any
    // notice is shown and closed by the watch before this call returns, so Shows() is final
    // afterwards.
    Form1->Timer1->OnTimer(Form1->Timer1);
    EXPECT_EQ(watch.Shows(), notice ? 1 : 0) << site;
    EXPECT_TRUE(shown.empty()) << site << ": " << shown.front();
    // The check runs once: the timer is off afterwards whatever the site answered.
    EXPECT_FALSE(Form1->Timer1->Enabled()) << site;
    EXPECT_EQ(Form1->IdHTTP1.ConnectTimeout, 2000);
    EXPECT_EQ(Form1->IdHTTP1.ReadTimeout, 2000);
    if (notice) {
      // The notice is centred on a 300 by 200 box: on a 1920 by 1080 screen, left is 960 - 150 =
      // 810 and top is 540 - 100 = 440.
      EXPECT_EQ(left, GetSystemMetrics(SM_CXSCREEN) / 2 - 150);
      EXPECT_EQ(top, GetSystemMetrics(SM_CYSCREEN) / 2 - 100);
    }
    Form1->Close();
    RunToEnd();
  }
}

TEST_F(UpdateCheck, UnreachableSitePassesSilently) {
  // With nothing answering at this address, the check must end without a notice or a message.
  SetProductSiteForTests("http://127.0.0.1:1");
  StartPlayer();
  ModalWatch watch(Form4, [] {});
  Form1->Timer1->OnTimer(Form1->Timer1);
  EXPECT_EQ(watch.Shows(), 0);
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(UpdateCheck, NoticeTextsAndItsButtonOpensTheSite) {
  StartPlayer();
  EXPECT_EQ(Form4->Caption(), "Обновление Эфирушки");
  EXPECT_EQ(Form4->sLabel1->Caption(), "Эфирушка Плюс\r\nДоступно обновление");
  EXPECT_EQ(Form4->sButton1->Caption(), "Обновление");
  ModalWatch watch(Form4, [] {
    Form4->Repaint();
    efir::test::saveScreenshot(Form4->Handle(), "player-update-notice");
    SendMessageW(Form4->sButton1->Handle(), BM_CLICK, 0, 0);
  });
  // Shown directly, without the timer; the watch clicks the button and then closes the notice.
  Form4->ShowModal();
  EXPECT_EQ(watch.Shows(), 1);
  // Exactly one URL: the button opens the site once, and closing through the picture opens
  // nothing.
  EXPECT_EQ(opened, std::vector<std::string>{kProductSite});
}

TEST_F(UpdateCheck, AboutBoxShowsTheVersionTheHotKeysAndItsLinks) {
  StartPlayer();
  std::vector<std::wstring> table;
  bool gridHidden = false;
  int left = 0, top = 0;
  ModalWatch watch(Form5, [&] {
    player_test::ExpectTitleSpacedAsTheSystemSpacesIt(Form5);
    left = Form5->Left();
    top = Form5->Top();
    gridHidden = !Form5->DataGrid1->Visible();
    for (int row = 0; row < Form5->DataGrid1->RowCount(); ++row)
      table.push_back(Form5->DataGrid1->GetCellText(0, row) + L"|" +
                      Form5->DataGrid1->GetCellText(1, row));
    // The order of these four actions gives the order of `pages` below: the label opens
    // install.html, the site button the site, the support button and the picture each open the
    // donation page.
    Form5->sLabel2->OnClick(Form5->sLabel2);
    SendMessageW(Form5->sBitBtn2->Handle(), BM_CLICK, 0, 0);
    SendMessageW(Form5->sBitBtn1->Handle(), BM_CLICK, 0, 0);
    Form5->Image1->OnClick(Form5->Image1);
    Form5->Repaint();
    efir::test::saveScreenshot(Form5->Handle(), "player-about-box");
  });
  Form1->Image6->OnClick(Form1->Image6);
  ASSERT_EQ(watch.Shows(), 1);
  EXPECT_FALSE(Form5->Visible());
  // The about box sits 50 to the left of and 50 below the 300, 200 that StartPlayer wrote.
  EXPECT_EQ(left, 300 - 50);
  EXPECT_EQ(top, 200 + 50);

  EXPECT_EQ(Form5->Caption(), "Версия");
  EXPECT_EQ(Form5->sLabel1->Caption(), "Эфирушка Плюс 23.10");
  EXPECT_EQ(Form5->sLabel2->Caption(), "(Что нового?)");
  EXPECT_EQ(Form5->sBitBtn1->Caption(), "Поддержать Автора");
  EXPECT_EQ(Form5->sBitBtn2->Caption(), "Сайт Эфирушки Плюс");
  EXPECT_EQ(Form5->sEdit1->Text(), kProductSite);
  EXPECT_TRUE(gridHidden);
  const std::vector<std::string> rows = {
      "НАЗВАНИЕ В БУФЕР|CTRL + SHIFT + F1",    "ОТПРАВИТЬ ВКОНТАКТ|CTRL + SHIFT + F2",
      "СЛУЧАЙНАЯ СТАНЦИЯ|CTRL + SHIFT + F4",   "СВЕРНУТЬ/РАЗВЕРНУТЬ|CTRL + SHIFT + F5",
      "ТИШЕ|CTRL + SHIFT + F8",                "ГРОМЧЕ|CTRL + SHIFT + F9",
      "ПУСК|CTRL + SHIFT + F10",               "ЗАПИСЬ|CTRL + SHIFT + F11",
      "СТОП|CTRL + SHIFT + F12",               "|"};
  std::vector<std::string> shownRows;
  for (const std::wstring& row : table) shownRows.push_back(efir::text::toAnsi(row));
  EXPECT_EQ(shownRows, rows);

  const std::string site = kProductSite;
  const std::vector<std::string> pages = {site + "/install.html", site, kDonationPage,
                                          kDonationPage};
  EXPECT_EQ(opened, pages);
}

// Esc, pressed as the user presses it, closes the about box (opened with the user's click)
// and the update notice as their close pictures do: the modal loop ends and the main window
// takes the keys again.
TEST_F(UpdateCheck, EscClosesTheAboutBoxAndTheUpdateNotice) {
  using efir::test::pressKey;
  StartPlayer();
  // Keys and clicks are sent as real input, so the player must be the foreground window to receive
  // them.
  SetForegroundWindow(Form1->Handle());
  const std::pair<TPlayerDialog*, std::function<void()>> dialogs[] = {
      {Form5, [] { efir::test::clickMouse(Form1->Image6->ClientToScreen({12, 12})); }},
      // Run from the program's loop, as a step that enters a loop would hold up the script.
      {Form4, [] { Application.QueueCall([] { Form4->ShowModal(); }); }}};
  for (const auto& [dialog, open] : dialogs) {
    SCOPED_TRACE(dialog->Caption());
    TPlayerDialog* form = dialog;
    bool shownModal = false, closedByEsc = false;
    // A waiting step that fails only delays the script, so the flags record whether each wait was
    // met. The last step closes a dialog that Esc left open, so the next dialog starts clean.
    player_test::UserScript script({player_test::Act(open),
                                    [&] { return shownModal = form->Visible() && form->Modal(); },
                                    player_test::Act([] { pressKey(VK_ESCAPE); }),
                                    [&] { return closedByEsc = !form->Visible(); },
                                    // Should Esc fail, the dialog still closes: the test goes on.
                                    player_test::Act([form] { if (form->Modal()) form->Close(); })});
    ASSERT_TRUE(script.RunToEnd());
    EXPECT_TRUE(shownModal);
    EXPECT_TRUE(closedByEsc);
    EXPECT_FALSE(form->Visible());
  }
  // The main window is enabled again once both modal loops have ended.
  EXPECT_TRUE(IsWindowEnabled(Form1->Handle()));
  EXPECT_TRUE(opened.empty());
  EXPECT_TRUE(shown.empty()) << shown.front();
}

// The update notice opens with the keys on its button, which shows it on the screen; Enter
// presses it.
TEST_F(UpdateCheck, TheUpdateNoticeStartsOnItsButtonAndEnterPressesIt) {
  StartPlayer();
  SetForegroundWindow(Form1->Handle());
  // Keeps the cursor away from the button, so only the change of focus alters the captures
  // compared below.
  efir::test::moveMouse({GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
  HWND focusAtOpen = nullptr;
  int markPixels = 0;
  auto screenRound = [] {
    RECT r{};
    // The button's rectangle, grown by 2 pixels on each side, so a focus mark drawn at or just
    // past its edge is captured too.
    GetWindowRect(Form4->sButton1->Handle(), &r);
    InflateRect(&r, 2, 2);
    return efir::test::captureScreen(r);
  };
  player_test::UserScript script(
      {player_test::Act([] { Application.QueueCall([] { Form4->ShowModal(); }); }),
       [] { return Form4->Visible() && Form4->Modal(); },
       player_test::Act([&] {
         // The predicate never holds; this only pumps messages for 150 ms so the notice finishes
         // painting.
         player_test::PumpUntil([] { return false; }, 150);
         focusAtOpen = GetFocus();
         const efir::test::Image marked = screenRound();
         // The button is the notice's only Tab stop: the system takes the keys off it.
         SetFocus(nullptr);
         player_test::PumpUntil([] { return false; }, 150);
         // Counts the pixels that differ between the focused and the unfocused captures; the focus
         // mark must change more than 4.
         markPixels = efir::test::differingPixels(marked, screenRound());
         // Focus goes back to the button so Enter reaches it.
         SetFocus(Form4->sButton1->Handle());
         player_test::PumpUntil([] { return false; }, 100);
         efir::test::pressKey(VK_RETURN);
       }),
       [this] { return !opened.empty(); },
       player_test::Act([] { Form4->Close(); })});
  ASSERT_TRUE(script.RunToEnd());
  EXPECT_EQ(focusAtOpen, Form4->sButton1->Handle());
  EXPECT_GT(markPixels, 4) << "the button shows it has the keys";
  EXPECT_EQ(opened, std::vector<std::string>{kProductSite});
  EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(UpdateCheck, AboutBoxHandlersNoControlRaisesOpenTheirPages) {
  StartPlayer();
  // The handlers are called directly on the hidden box. Five pages are expected for six calls: the
  // edit's click adds nothing.
  Form5->DonationLinkClick(Form5);
  Form5->ShortLink1Click(Form5);
  Form5->ShortLink2Click(Form5);
  Form5->ShortLink3Click(Form5);
  Form5->ShortLink4Click(Form5);
  Form5->sEdit1Click(Form5->sEdit1);
  const std::vector<std::string> pages = {kDonationPage, kShortLinks[0], kShortLinks[1],
                                          kShortLinks[2], kShortLinks[3]};
  EXPECT_EQ(opened, pages);
  EXPECT_FALSE(Form5->Visible());
}

TEST(UpdateVersion, OnlyAWholeNumberAboveThisVersionIsNewer) {
  // Surrounding spaces and a line end are accepted. A sign, an empty body, an inner space,
  // trailing letters and a twenty-digit number are all refused.
  const std::pair<const char*, bool> bodies[] = {
      {"86", true}, {" 90 \r\n", true}, {"85", false}, {"-86", false}, {"", false},
      {"8 6", false}, {"86a", false}, {"99999999999999999999", false}};
  for (const auto& [body, newer] : bodies) EXPECT_EQ(NewerVersionOffered(body), newer) << body;
}

}  // namespace
