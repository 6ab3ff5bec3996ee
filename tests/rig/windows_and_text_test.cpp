// The rig itself: windows really paint under the virtual display, screenshots are written,
// and text is Windows-1251 the way the programs need it.
#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>

#include "framework/core/text_encoding.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace {

using efir::test::TestWindow;

// The teal fills the whole rectangle and the amber box covers (100,50)–(140,80). So (10,10) must
// read teal and (120,60) amber, and 160 is the captured width of the window.
TEST(Rig, WindowPaintsAKnownColourThatReadsBack) {
  const COLORREF teal = RGB(0, 128, 128), amber = RGB(255, 191, 0);
  TestWindow window(160, 90, [&](HDC dc, const RECT& r) {
    HBRUSH brush = CreateSolidBrush(teal);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
    RECT box{100, 50, 140, 80};
    brush = CreateSolidBrush(amber);
    FillRect(dc, &box, brush);
    DeleteObject(brush);
  });
  // Pumping for 200 ms lets the window handle its paint before its pixels are read.
  efir::test::pumpFor(200);
  auto image = efir::test::captureWindow(window.handle());
  ASSERT_EQ(image.width, 160);
  EXPECT_EQ(image.at(10, 10), teal);
  EXPECT_EQ(image.at(120, 60), amber);

  std::string path = efir::test::saveScreenshot(window.handle(), "rig_window");
  std::ifstream png(path, std::ios::binary);
  char signature[8] = {};
  png.read(signature, 8);
  // A PNG file starts with byte 0x89 followed by the letters "PNG", so bytes 1 to 3 show that a
  // real PNG was written.
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
}

// A wait ends with its event, even one that comes after the time the caller guessed for a quiet
// machine; a pause pumps for its whole time, handling what comes meanwhile.
TEST(Rig, PumpUntilEndsWithTheEventAndPumpForWithItsTime) {
  // The timer callbacks are lambdas with no captures, so the flag must be static for them to reach
  // it.
  static bool fired = false;
  fired = false;
  // A thread timer with no window fires only when the pump dispatches its message.
  const UINT_PTR late = SetTimer(nullptr, 0, 300, [](HWND, UINT, UINT_PTR, DWORD) { fired = true; });
  EXPECT_TRUE(efir::test::pumpUntil([] { return fired; }, 100));
  KillTimer(nullptr, late);

  fired = false;
  const UINT_PTR soon = SetTimer(nullptr, 0, 10, [](HWND, UINT, UINT_PTR, DWORD) { fired = true; });
  const ULONGLONG start = GetTickCount64();
  efir::test::pumpFor(100);
  // 90 rather than 100 leaves room for the coarse resolution of the tick count.
  EXPECT_GE(GetTickCount64() - start, 90u);
  EXPECT_TRUE(fired) << "the pause handles the messages that come meanwhile";
  KillTimer(nullptr, soon);
}

TEST(Rig, AnsiCodePageIsWindows1251) { EXPECT_EQ(GetACP(), 1251u); }

TEST(Rig, RussianLiteralSurvivesTheRoundTripThroughUtf16) {
  const std::string original = "Эфирушка Плюс: ёЁ №";
  // The literal is stored as Windows-1251 bytes, and the check on its first byte proves that
  // before any conversion.
  ASSERT_EQ(static_cast<unsigned char>(original[0]), 0xDD);  // 'Э' in Windows-1251
  std::wstring wide = efir::text::fromAnsi(original);
  EXPECT_EQ(wide, L"Эфирушка Плюс: ёЁ №");
  EXPECT_EQ(efir::text::toAnsi(wide), original);
  EXPECT_EQ(efir::text::utf8ToAnsi(efir::text::ansiToUtf8(original)), original);
  // A character with no Windows-1251 form converts to "?".
  EXPECT_EQ(efir::text::toAnsi(L"\u4E2D"), "?");
}

TEST(Rig, CaptionSetFromWindows1251ReadsBackEqual) {
  TestWindow window(100, 40, nullptr);
  const std::string caption = "Программа уже запущена!";
  SetWindowTextW(window.handle(), efir::text::fromAnsi(caption).c_str());
  wchar_t buffer[128] = {};
  GetWindowTextW(window.handle(), buffer, 128);
  EXPECT_EQ(efir::text::toAnsi(buffer), caption);
}

}  // namespace

namespace {

// The file is made and found through the wide API. Its found name, converted back, must equal the
// Windows-1251 literal, and the file is deleted so the test can run again.
TEST(Rig, FilesWithCyrillicNamesAreCreatedAndFound) {
  const std::wstring name = efir::text::fromAnsi("Эквалайзер проба.txt");
  HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  CloseHandle(file);
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW(name.c_str(), &found);
  ASSERT_NE(search, INVALID_HANDLE_VALUE);
  FindClose(search);
  EXPECT_EQ(efir::text::toAnsi(found.cFileName), "Эквалайзер проба.txt");
  EXPECT_TRUE(DeleteFileW(name.c_str()));
}

}  // namespace
