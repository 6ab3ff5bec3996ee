// The QR dialog: the service's address for a text and level, the code of the chosen station's
// address fetched from the loopback server into the picture, and the message a failed fetch
// shows.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <tuple>
#include <vector>

#include "framework/core/text_encoding.h"
#include "grid/control/data_grid.h"
#include "net/http_client.h"
#include "player/tests/player_fixture.h"
#include "player/windows/main_window.h"
#include "player/windows/qr_dialog.h"
#include "player/windows/station_dialog.h"
#include "skin/engine/manager/common_data.h"
#include "skin/forms/provider/skin_provider.h"
#include "tests/support/capture.h"
#include "tests/support/paths.h"

namespace {

using player_test::AnsweringMessageBoxes;
using player_test::PlayerTest;

TEST(QrAddress, TextIsEncodedForTheQueryAndTheLevelComesFromTheTable) {
  const std::tuple<std::string, std::string> texts[] = {
      {"test", "test"},
      {"http://host:8000/a b?x=1&y", "http%3A%2F%2Fhost%3A8000%2Fa+b%3Fx%3D1%26y"},
      {"Az09-_.~", "Az09-_.~"},
      {"Эфир+%", "%DD%F4%E8%F0%2B%25"},
      {"", ""}};
  for (const auto& [text, encoded] : texts) EXPECT_EQ(EncodeQueryText(text), encoded) << text;

  const std::tuple<int, std::string> levels[] = {{0, "L"}, {1, "M"}, {2, "Q"}, {3, "H"},
                                                 {-1, "L"}, {4, "L"}};
  for (const auto& [index, letter] : levels) EXPECT_EQ(QrLevel(index), letter) << index;

  EXPECT_EQ(QrImageAddress(90, 120, 3, "a b"),
            QrService() + "chart?chs=90x120&cht=qr&chld=H&chl=a+b");
}

class QrDialog : public player_test::FakeMediaPlayerTest {
 protected:
  void SetUp() override {
    FakeMediaPlayerTest::SetUp();
    Start();
    ASSERT_TRUE(shown.empty()) << shown.front();
  }
  void TearDown() override {
    SetQrServiceForTests("");
    FakeMediaPlayerTest::TearDown();
  }

  std::vector<std::string> Fetch() {
    return AnsweringMessageBoxes([] { Form7->Button1Click(Form7->Button1); });
  }

  // Station 2's file names `address`, played by the media-player control so that nothing
  // connects; then the user clicks its tile.
  void PlayStationTwoAt(const std::string& address) {
    player_test::WriteLines(folder_.file("Stations\\play2.txt"), {address, "Станция 2", "1"});
    SetForegroundWindow(Form1->Handle());
    TDataGrid* grid = Form1->DataGrid1;
    RECT cell{};
    grid->GetCellRect(1, 0, cell);
    efir::test::clickMouse(
        grid->ClientToScreen({(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2}));
    ASSERT_TRUE(player_test::PumpUntil([] { return Player.LastStation() == 2; }));
    ASSERT_EQ(Form1->RxLabel6->Caption(), "Станция 2");
  }
};

// The code stands for the address of the station the user chose last, as its file gave it.
TEST_F(QrDialog, FetchesThePlayingStationsAddressAsACodeIntoThePicture) {
  SetQrServiceForTests(efir::test::httpUrl("qr/"));
  const std::string address = "http://127.0.0.1:8000/радио?id=5 &x";
  PlayStationTwoAt(address);
  Form7->ComboBox1->SetItemIndex(2);

  EXPECT_TRUE(Fetch().empty());
  EXPECT_EQ(Form7->Memo1->Text(), address);
  EXPECT_EQ(Form7->Image1->Picture().Width(), 90);
  EXPECT_EQ(Form7->Image1->Picture().Height(), 90);
  // The service got the address byte for byte.
  efir::HttpClient http;
  EXPECT_EQ(http.Get(efir::test::httpUrl("qr/last")), address);

  // What the user types into the station editor and does not save is no station's address;
  // once saved, it is the station's.
  const std::string edited = "http://127.0.0.1:8000/другое";
  Form3->sEdit2->SetText(edited);
  EXPECT_TRUE(Fetch().empty());
  EXPECT_EQ(http.Get(efir::test::httpUrl("qr/last")), address);
  AnsweringMessageBoxes([] { Form3->sButton1Click(Form3->sButton1); });
  EXPECT_TRUE(Fetch().empty());
  EXPECT_EQ(http.Get(efir::test::httpUrl("qr/last")), edited);

  Form7->Show();
  player_test::PumpUntil([] { return false; }, 200);
  efir::test::saveScreenshot(Form7->Handle(), "player-qr-dialog");
}

// Shown, the dialog has the keys in its level box; Enter fetches the code as its button does.
TEST_F(QrDialog, OpensWithTheKeysInTheLevelBoxAndEnterFetches) {
  SetQrServiceForTests(efir::test::httpUrl("qr/"));
  Form7->Show();
  SetForegroundWindow(Form7->Handle());
  player_test::PumpUntil([] { return false; }, 200);
  EXPECT_EQ(GetFocus(), Form7->ComboBox1->Handle());
  const std::vector<std::string> boxes = AnsweringMessageBoxes([] {
    efir::test::pressKey(VK_RETURN);
    player_test::PumpUntil([] { return Form7->Image1->Picture().Width() == 90; });
  });
  EXPECT_TRUE(boxes.empty()) << boxes.front();
  EXPECT_EQ(Form7->Image1->Picture().Width(), 90) << "Enter fetched the code";
  Form7->Hide();
}

TEST_F(QrDialog, ShowsTheSkinsFrameCaptionAndCloseButton) {
  Form7->Show();
  SetForegroundWindow(Form7->Handle());
  player_test::PumpUntil([] { return false; }, 200);
  TsSkinProvider* provider = ProviderOfForm(Form7);
  ASSERT_NE(provider, nullptr);
  ASSERT_TRUE(provider->HasBorder());
  ASSERT_TRUE(provider->FormSkinData()->CacheBitmap);
  HDC frame = provider->FormSkinData()->CacheBitmap->Canvas().Handle();
  const efir::test::Image screen = efir::test::captureScreenOf(Form7->Handle());
  const int w = Form7->Width(), h = Form7->Height(), side = GetSystemMetrics(SM_CXFRAME);
  const RECT close = provider->FormCaptionButtons().ButtonClose.Rect;
  EXPECT_GT(close.right - close.left, 0) << "a close button is laid out";
  EXPECT_LE(close.right, w - side);
  const POINT probes[] = {{w / 3, GetSystemMetrics(SM_CYFRAME) + 2}, {(close.left + close.right) / 2, (close.top + close.bottom) / 2},
                          {side / 2, h / 2}, {w / 2, h - 1 - side / 2}, {w - 1 - side / 2, h / 2}};
  for (const POINT& p : probes)
    EXPECT_EQ(screen.at(p.x, p.y), GetPixel(frame, p.x, p.y)) << "the screen shows the skin's frame at " << p.x << "," << p.y;
  const TColor caption = screen.at(probes[0].x, probes[0].y);
  for (int system : {COLOR_ACTIVECAPTION, COLOR_GRADIENTACTIVECAPTION, COLOR_BTNFACE})
    EXPECT_NE(caption, static_cast<TColor>(GetSysColor(system))) << "not the system's caption";
  efir::test::saveScreenshot(Form7->Handle(), "player-qr-dialog-frame");
}

TEST_F(QrDialog, AFailedFetchShowsItsMessageAndLeavesThePictureEmpty) {
  const int closedPort = efir::test::httpPort() + 9;
  // Service, what the message begins with.
  const std::tuple<std::string, std::string> cases[] = {
      // An answer that is no picture: told in the user's words, not the decoder's.
      {efir::test::httpUrl("qr/not-a-service/"),
       "Не удалось показать QR-код: содержимое не читается как изображение."},
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/", "Не удалось открыть http://127.0.0.1:"}};
  for (const auto& [service, message] : cases) {
    SCOPED_TRACE(service);
    SetQrServiceForTests(efir::test::httpUrl("qr/"));
    ASSERT_TRUE(Fetch().empty());
    ASSERT_NE(Form7->Image1->Picture().Graphic(), nullptr);

    SetQrServiceForTests(service);
    std::vector<std::string> texts = Fetch();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].substr(0, message.size()), message);
    EXPECT_EQ(Form7->Image1->Picture().Graphic(), nullptr);
    EXPECT_TRUE(shown.empty());
  }
}

}  // namespace
