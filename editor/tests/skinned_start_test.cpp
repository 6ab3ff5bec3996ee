// The editor starts skinned with no call of its own: the list window's manager carries the
// built-in EfirNight and skins all three windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "editor/edit_window.h"
#include "editor/list_window.h"
#include "editor/tests/editor_fixture.h"
#include "skin/engine/manager/skin_lookups.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using EditorSkin = editor_test::EditorTest;

// EfirNight's scroll-bar track and thumb.
constexpr COLORREF kSkinTrack = RGB(10, 22, 36), kSkinThumb = RGB(32, 64, 92);

bool Near(COLORREF a, COLORREF b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > tolerance) return false;
  return true;
}

TEST_F(EditorSkin, TheListWindowsManagerSkinsTheWindowsWithEfirNight) {
  Start();
  ASSERT_TRUE(shown.empty()) << shown.front();
  EXPECT_EQ(TsSkinManager::DefaultManager(), Form1->sSkinManager1);
  EXPECT_EQ(Form1->sSkinManager1->SkinName(), "EfirNight");
  EXPECT_TRUE(Form1->sSkinManager1->LoadedSkin.Active);
  for (int i = 0; i < 20; ++i) {
    Application.ProcessMessages();
    Sleep(10);
  }
  TsCheckBox* box = Form1->sCheckBox1;
  ASSERT_TRUE(SkinActiveFor(box->SkinData.get(), true));
  efir::test::Image pixels = efir::test::captureWindow(box->Handle());
  RECT glyph = box->GlyphRect();
  bool tick = false;
  for (int y = glyph.top; y < glyph.bottom; ++y)
    for (int x = glyph.left; x < glyph.right; ++x) tick = tick || Near(pixels.at(x, y), RGB(40, 196, 180), 30);
  EXPECT_TRUE(tick) << "the skin's tick in the checked box";
  TsBitBtn* done = Form1->sBitBtn1;
  ASSERT_TRUE(SkinActiveFor(done->SkinData.get(), true));
  efir::test::Image face = efir::test::captureWindow(done->Handle());
  EXPECT_TRUE(Near(face.at(6, done->Height() / 2), RGB(32, 64, 92), 12)) << std::hex << face.at(6, done->Height() / 2);
}

TEST_F(EditorSkin, ADamagedSkinFolderCostsOnlyTheSkinAndIsToldOnce) {
  const std::filesystem::path folder = "C:\\Skins\\EfirNight";
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "Options.dat", std::ios::binary) << "\x01\x02\xFE\xFF not a skin";
  Start();
  for (int waited = 0; waited < efir::test::kHangMs && shown.empty(); waited += 10) {
    Application.ProcessMessages();
    Sleep(10);
  }
  std::error_code ignored;
  std::filesystem::remove_all("C:\\Skins", ignored);
  ASSERT_TRUE(IsWindowVisible(Form1->Handle()));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "Не удалось загрузить скин из файла c:\\Skins\\EfirNight\\Options.dat, окна показаны со "
                      "встроенным скином: файл повреждён или не является скином.");
  EXPECT_TRUE(Form1->sSkinManager1->LoadedSkin.Active);
  EXPECT_TRUE(SkinActiveFor(Form1->sCheckBox1->SkinData.get(), true)) << "the built-in skin";
}

// What the screen shows of a vertical scroll bar: how many of its pixels have the system bar's
// colours, and the rows (from the bar's top) where the skin's thumb lies between the arrows.
struct BarOnScreen {
  int SystemPixels = 0, Pixels = 0;
  int ThumbTop = -1, ThumbBottom = -1;  // rows of the bar, -1 when no thumb shows
};

BarOnScreen ReadBar(const RECT& bar /* screen */) {
  const efir::test::Image image = efir::test::captureScreen(bar);
  const COLORREF system[] = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_SCROLLBAR), GetSysColor(COLOR_3DLIGHT),
                             GetSysColor(COLOR_BTNSHADOW)};
  BarOnScreen read;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      ++read.Pixels;
      read.SystemPixels += std::count(std::begin(system), std::end(system), image.at(x, y)) > 0;
    }
  // Between the arrows, which are as long as the bar is wide.
  const int middle = image.width / 2;
  for (int y = image.width; y < image.height - image.width; ++y)
    if (Near(image.at(middle, y), kSkinThumb, 12)) {
      if (read.ThumbTop < 0) read.ThumbTop = y;
      read.ThumbBottom = y;
    }
  return read;
}

// The list's scroll bar on the screen: the strip of the list's window right of its client area.
RECT BarOnScreenRect(HWND list) {
  RECT window, client;
  GetWindowRect(list, &window);
  GetClientRect(list, &client);
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&client), 2);
  return {client.right, window.top, window.right, window.bottom};
}

// When the list window opens, the list's scroll bar is the skin's from its first paint on: the
// grid's own painting of its frame drew the system's bar under the skin's, and the screen
// showed it whenever it was refreshed between the two. The test refreshes it right there.
TEST_F(EditorSkin, TheListsScrollBarIsTheSkinsFromTheFirstPaint) {
  AddStations(40);
  Create();
  TDataGrid* grid = Form1->DataGrid1;
  const TWndMethod listProc = grid->WindowProc();
  std::optional<BarOnScreen> firstPaint;
  grid->SetWindowProc([&, listProc](TMessage& message) {
    listProc(message);
    if (message.Msg != WM_NCPAINT || firstPaint || !IsWindowVisible(grid->Handle())) return;
    // Under Wine the display is refreshed whenever the program waits.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    firstPaint = ReadBar(BarOnScreenRect(grid->Handle()));
  });
  Form1->Show();
  // The window shows with its frames painted, before the paints of the message loop.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
  const BarOnScreen shown = ReadBar(BarOnScreenRect(grid->Handle()));
  efir::test::pumpFor(200);
  grid->SetWindowProc(listProc);
  ASSERT_TRUE(firstPaint) << "the list's frame was not painted";
  EXPECT_LT(firstPaint->SystemPixels, firstPaint->Pixels / 10) << "the system's bar at the first paint";
  EXPECT_LT(shown.SystemPixels, shown.Pixels / 10) << "once shown";
  EXPECT_GE(shown.ThumbTop, 0) << "the skin's thumb once shown";

  const BarOnScreen painted = ReadBar(BarOnScreenRect(grid->Handle()));
  EXPECT_LT(painted.SystemPixels, painted.Pixels / 10);
  EXPECT_GE(painted.ThumbTop, 0) << "the skin's thumb";
}

// The list's scroll bar shows the skin's dark track and blue thumb, none of the system's grey,
// before and after the user scrolls with it (an arrow, the track, the thumb dragged and let go
// off the list) or with the keys; and the user's clicks and drag scroll the list.
TEST_F(EditorSkin, TheListsScrollBarIsTheSkinsAndScrollsTheListUnderTheMouse) {
  AddStations(40);
  Start();
  TDataGrid* grid = Form1->DataGrid1;
  ASSERT_EQ(Rows(), 40);
  SetForegroundWindow(Form1->Handle());
  efir::test::pumpFor(200);

  const RECT bar = BarOnScreenRect(grid->Handle());
  const int width = bar.right - bar.left, x = (bar.left + bar.right) / 2;
  ASSERT_GT(width, 8);

  BarOnScreen read = ReadBar(bar);
  EXPECT_LT(read.SystemPixels, read.Pixels / 10);
  EXPECT_TRUE(Near(efir::test::captureScreen(bar).at(width / 2, (bar.bottom - bar.top) / 2), kSkinTrack, 12));
  ASSERT_GE(read.ThumbTop, 0) << "the skin's thumb";
  const int restingThumb = read.ThumbTop;

  // A click on the lower arrow steps a row, one on the track below the thumb a page.
  efir::test::clickMouse({x, bar.bottom - width / 2});
  efir::test::pumpFor(150);
  EXPECT_EQ(grid->TopRow(), 1);
  efir::test::clickMouse({x, bar.bottom - width - 4});
  efir::test::pumpFor(150);
  EXPECT_GT(grid->TopRow(), 5);
  read = ReadBar(bar);
  EXPECT_LT(read.SystemPixels, read.Pixels / 10) << "after a click";
  EXPECT_GT(read.ThumbTop, restingThumb);

  // The thumb dragged to the bottom brings the last row into view.
  const int thumbY = bar.top + (read.ThumbTop + read.ThumbBottom) / 2;
  efir::test::dragMouse({x, thumbY}, {x, bar.bottom + 40}, 10);
  efir::test::pumpFor(200);
  EXPECT_EQ(grid->LastRowInView(), 39);
  read = ReadBar(bar);
  EXPECT_LT(read.SystemPixels, read.Pixels / 10) << "after the drag";
  EXPECT_GT(read.ThumbBottom, bar.bottom - bar.top - 2 * width);

  // Keys scroll the list too, and the bar follows in the skin's look.
  efir::test::clickMouse(Form1->ClientToScreen({grid->Left() + 100, grid->Top() + 100}));
  efir::test::pressKey(VK_HOME);
  efir::test::pumpFor(200);
  EXPECT_EQ(grid->TopRow(), 0);
  read = ReadBar(bar);
  EXPECT_LT(read.SystemPixels, read.Pixels / 10) << "after the keys";
  EXPECT_EQ(read.ThumbTop, restingThumb);
}

}  // namespace
