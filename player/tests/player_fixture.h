// What the player's window tests share: a program folder of their own, copied from the
// shipped one into the test's working folder (and made the current folder, as the program
// reads some files from there), the default handler's messages captured instead of shown,
// and the player's windows started and ended as the program does; FakeMediaPlayerTest adds
// the fake media-player control.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <psapi.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "skin/forms/provider/skin_hook.h"
#include "framework/controls/application.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_file.h"
#include "framework/tests/ui_fixture.h"
#include "framework/controls/timer.h"
#include "mediaplayer/fake_media_player.h"
#include "player/windows/main_window.h"
#include "player/model/playback.h"
#include "player/windows/player_forms.h"
#include "tests/support/capture.h"
#include "tests/support/paths.h"
#include "tests/support/window.h"

namespace player_test {

// Texts the user reads, written here as the window shows them: a test compares with these, not
// with the player's own constants, which a wrong text would pass.
inline constexpr char kSloganShown[] = "Эфирушка - Бесплатное радио!";  // no station chosen
inline constexpr char kPlayerTitleShown[] = "Эфирушка Плюс";            // the title of its boxes

// The settings in force changed, as the settings dialog's OK changes them: nothing follows
// them until the next start.
inline void ChangeSettings(const std::function<void(TPlayerConfig&)>& change) {
  TPlayerConfig settings = Player.Settings();
  change(settings);
  Player.SetSettings(settings);
}

// A fresh copy of the shipped program folder, removed again at the end.
class ProgramFolder {
 public:
  explicit ProgramFolder(const std::string& name) : path_(std::filesystem::absolute(name)) {
    std::filesystem::remove_all(path_);
    std::filesystem::copy(efir::test::sourceDir() + "/assets/program", path_,
                          std::filesystem::copy_options::recursive);
  }
  ~ProgramFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ProgramFolder(const ProgramFolder&) = delete;
  ProgramFolder& operator=(const ProgramFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // The folder as the player names it: ending in '\'.
  std::string name() const { return path_.string() + "\\"; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

inline std::vector<std::string> ReadLines(const std::string& path) {
  TTextFile file;
  file.Reset(path);
  std::vector<std::string> lines;
  while (!file.Eof()) lines.push_back(file.ReadLine());
  return lines;
}

// The file's bytes (a Windows-1251 path, as the player names files); empty when unreadable.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(std::filesystem::path(efir::text::fromAnsi(path)), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the bytes as they are, as a user's editor saves them.
inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream(std::filesystem::path(efir::text::fromAnsi(path)), std::ios::binary) << bytes;
}

// The lines joined by `end`, as an editor that ends lines its own way saves them.
inline std::string Joined(const std::vector<std::string>& lines, const std::string& end) {
  std::string text;
  for (const std::string& line : lines) text += line + end;
  return text;
}

// The process's highest memory use so far (its peak working set), in bytes.
inline size_t PeakMemory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters.PeakWorkingSetSize;
}

inline void WriteLines(const std::string& path, const std::vector<std::string>& lines) {
  TTextFile file;
  file.Rewrite(path);
  for (const std::string& line : lines) file.WriteLine(line);
  file.Close();
}

// config.txt's bytes as the player writes them: each key of its layout (written out here)
// with its values, in the layout's order, each line ended by CR LF.
inline std::string ConfigBytes(const std::vector<std::string>& values) {
  const char* const keys[] = {"check_updates", "open_last", "start_volume", "last_number",
                              "autorun",       "buffer",    "equalizer",    "help",
                              "Coordinates",   nullptr,     "log",          "hotkeys"};
  std::string bytes;
  for (size_t i = 0; i < values.size() && i < std::size(keys); ++i) {
    if (keys[i]) bytes += std::string(keys[i]) + "\r\n";
    bytes += values[i] + "\r\n";
  }
  return bytes;
}

// A config.txt in the file's layout; the values in key order.
inline std::vector<std::string> ConfigLines(int checkUpdates, int openLast, int volume,
                                            int lastNumber, int left = 120, int top = 80) {
  auto n = [](int v) { return std::to_string(v); };
  return {"check_updates", n(checkUpdates), "open_last", n(openLast), "start_volume",
          n(volume), "last_number", n(lastNumber), "autorun", "0", "buffer", "5",
          "equalizer", "1", "help", "0", "Coordinates", n(left), n(top), "log", "1",
          "hotkeys", "0"};
}

// Runs the application's loop until `done`, as efir::test::PumpApplicationUntil: the name the
// player's tests wait by.
inline bool PumpUntil(const std::function<bool()>& done, int timeoutMs = efir::test::kHangMs) {
  return efir::test::PumpApplicationUntil(done, timeoutMs);
}

// What the screen shows of `control`'s client area (not what the control's window holds):
// the desktop's pixels under it, read once the pending painting is done.
inline efir::test::Image OnScreen(TControl* control) {
  PumpUntil([] { return false; }, 50);
  const RECT client = control->ClientRect();
  const POINT origin = control->ClientToScreen({0, 0});
  const efir::test::Image screen = efir::test::captureWindow(GetDesktopWindow());
  efir::test::Image part;
  part.width = client.right;
  part.height = client.bottom;
  for (int y = 0; y < part.height; ++y)
    for (int x = 0; x < part.width; ++x)
      part.pixels.push_back(screen.pixels.at(static_cast<size_t>(origin.y + y) * screen.width +
                                             static_cast<size_t>(origin.x + x)));
  return part;
}

// The texts of the message boxes this thread shows while `action` runs; each is answered "OK".
inline std::vector<std::string> AnsweringMessageBoxes(const std::function<void()>& action) {
  std::vector<std::string> texts;
  TTimer watch(nullptr);
  watch.SetInterval(20);
  watch.OnTimer = [&](TObject*) {
    HWND box = efir::test::shownThreadWindow(L"#32770");
    if (!box) return;
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      wchar_t part[512] = {};
      wchar_t name[16] = {};
      GetClassNameW(child, name, 16);
      if (_wcsicmp(name, L"Static") != 0) continue;
      GetWindowTextW(child, part, 512);
      text += part;
    }
    texts.push_back(efir::text::toAnsi(text));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  };
  action();
  return texts;
}

class PlayerTest : public ::testing::Test {
 protected:
  PlayerTest() : folder_(FolderName()) {}

  void SetUp() override {
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    savedDir_ = current;
    SetCurrentDirectoryW(folder_.path().wstring().c_str());
    SetPlayerFolderForTests(folder_.name());
    // The station table outlives the player's windows, and the folder scan only adds to it:
    // the extra logos of one test must not stand for stations in the next one's folder.
    Player.ClearLogoExtensions();
    Application.Initialize();
    Application.ExceptionHook = [this](const std::string& message) { shown.push_back(message); };
  }

  void TearDown() override {
    if (Application.MainForm()) {
      Application.MainForm()->Close();
      Application.Run();
    }
    Application.ExceptionHook = nullptr;
    Player.ClearLogoExtensions();
    SetPlayerFolderForTests("");
    SetCurrentDirectoryW(savedDir_.c_str());
  }

  // The program's start: the seven windows, then the loop until the main window shows.
  void Start() {
    StartWindowSkinning();  // as the program does: its windows become skinned forms
    CreatePlayerForms();
    PumpUntil([] { return Form1->HandleAllocated() && IsWindowVisible(Form1->Handle()); });
  }

  // The rest of the program's life after a close command: the loop ends, the windows go.
  void RunToEnd() { Application.Run(); }

  std::string Config() const { return folder_.file("config.txt"); }

  // The test's name; a parameterised test's "Name/Case" made one folder.
  static std::string FolderName() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : name)
      if (c == '/') c = '-';
    return name;
  }

  ProgramFolder folder_;
  // Messages the default exception handler would have shown.
  std::vector<std::string> shown;

 private:
  std::wstring savedDir_;
};

// The player with every station of the media-player mode played through the fake control, so
// that a test reads what played from the control's calls and nothing is heard.
class FakeMediaPlayerTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    SetMediaPlayerFactoryForTests([this] {
      auto player = std::make_unique<efir::FakeMediaPlayer>();
      mediaPlayer = player.get();
      return player;
    });
  }

  void TearDown() override {
    PlayerTest::TearDown();
    SetMediaPlayerFactoryForTests(nullptr);
  }

  // The control the player made last.
  efir::FakeMediaPlayer* mediaPlayer = nullptr;
};

}  // namespace player_test
