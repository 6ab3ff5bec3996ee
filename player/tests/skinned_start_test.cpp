// The player starts skinned with no call of its own: the main window's four managers carry
// their built-in skins, the first is the default one with EfirNight, and the skinned bit
// buttons and check boxes paint from it on the screen.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "player/tests/player_fixture.h"
#include "player/windows/main_window.h"
#include "player/windows/settings_dialog.h"
#include "skin/engine/manager/skin_lookups.h"
#include "tests/support/capture.h"
#include "tests/support/paths.h"
#include "tests/support/skin_bytes.h"

namespace {

using player_test::ConfigLines;
using player_test::PlayerTest;
using player_test::PumpUntil;
using player_test::WriteLines;

// Within a few steps of each channel: the screen may round a blend.
bool Near(COLORREF a, COLORREF b, int tolerance = 12) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > tolerance) return false;
  return true;
}

std::string SaveForLooking(const efir::test::Image& image, const std::string& name) {
  std::string path = efir::test::screenshotPath(name);
  efir::test::savePng(image, path);
  return path;
}

void Settle() {
  PumpUntil([] { return false; }, 200);
}

class SkinnedStart : public player_test::FakeMediaPlayerTest {
 protected:
  // With a last station, open_last plays it at start.
  void StartPlayer(int lastStation = -1) {
    // The settings dialog opens to the left of the window: room for it on the screen.
    WriteLines(Config(), ConfigLines(0, lastStation > 0 ? 1 : 0, 40, lastStation, 400, 80));
    Start();
    ASSERT_TRUE(shown.empty()) << shown.front();
  }
};

TEST_F(SkinnedStart, TheFirstOfFourManagersIsTheDefaultWithEfirNight) {
  StartPlayer();
  EXPECT_EQ(TsSkinManager::DefaultManager(), Form1->sSkinManager1);
  const std::pair<TsSkinManager*, const char*> managers[] = {{Form1->sSkinManager1, "EfirNight"},
                                                             {Form1->sSkinManager2, "EfirDusk"},
                                                             {Form1->sSkinManager3, "EfirForest"},
                                                             {Form1->sSkinManager4, "EfirGraphite"}};
  for (const auto& [manager, name] : managers) {
    EXPECT_EQ(manager->InternalSkins().Count(), 1) << name;
    EXPECT_EQ(manager->SkinName(), name);
    EXPECT_TRUE(manager->LoadedSkin.Active) << name;
    EXPECT_GE(manager->FixedIndexes.IdxGlobalInfo, 0) << name;
  }
  EXPECT_EQ(Form2->sSkinManager1->InternalSkins().Count(), 0) << "it names a skin of the skin directory";
  EXPECT_EQ(Form2->sSkinManager1->SkinName(), "EfirNight");
  for (TsCheckBox* box : {Form1->sCheckBox2, Form2->sCheckBox2, Form2->sCheckBox4})
    EXPECT_TRUE(SkinActiveFor(box->SkinData.get(), true));
  for (TsBitBtn* button : {Form1->sBitBtn1, Form1->sBitBtn2, Form2->sBitBtn1})
    EXPECT_TRUE(SkinActiveFor(button->SkinData.get(), true));
}

TEST_F(SkinnedStart, BitButtonsAndCheckBoxesPaintFromTheSkinOnTheScreen) {
  StartPlayer();
  Form1->sBitBtn2->SetEnabled(true);
  Form1->Repaint();
  Settle();
  // Left of the play glyph lies the skin's button face (its section colour) and, at the
  // very edge, its frame's outline.
  const TsGeneralData& button = Form1->sSkinManager1->GeneralData[static_cast<size_t>(
      SectionIndexByName(Form1->sSkinManager1, "BUTTON"))];
  efir::test::Image play = efir::test::captureWindow(Form1->sBitBtn2->Handle());
  EXPECT_TRUE(Near(play.at(6, 14), static_cast<COLORREF>(button.Color))) << std::hex << play.at(6, 14);
  EXPECT_FALSE(Near(play.at(6, 14), GetSysColor(COLOR_BTNFACE)));

  Form1->Image7->OnClick(Form1->Image7);  // the settings dialog, where the boxes show
  ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(Form2->Handle()) != 0; }));
  Form2->Repaint();
  Settle();
  TsCheckBox* box = Form2->sCheckBox2;
  box->SetChecked(true);
  Settle();
  efir::test::Image pixels = efir::test::captureWindow(box->Handle());
  RECT glyph = box->GlyphRect();
  bool tick = false;  // the skin's teal tick inside the glyph
  for (int y = glyph.top; y < glyph.bottom; ++y)
    for (int x = glyph.left; x < glyph.right; ++x) tick = tick || Near(pixels.at(x, y), RGB(40, 196, 180), 30);
  EXPECT_TRUE(tick) << "saved as " << SaveForLooking(pixels, "player-skinned-check-box");
  // Beyond the caption the box shows what its parent paints there, not a flat colour.
  efir::test::Image dialog = efir::test::captureWindow(Form2->Handle());
  POINT inBox{box->Width() - 3, box->Height() / 2};
  POINT inDialog = inBox;
  MapWindowPoints(box->Handle(), Form2->Handle(), &inDialog, 1);
  const int right = box->Left() + box->Width();
  EXPECT_TRUE(Near(pixels.at(inBox.x, inBox.y), dialog.at(right + 3, inDialog.y), 16))
      << std::hex << pixels.at(inBox.x, inBox.y) << " beside " << dialog.at(right + 3, inDialog.y);
}

// The record button lit by the mouse takes its own look back when the mouse goes on to another
// button and the keys follow it there, by a click or by Tab: on the screen it is as it was
// before the mouse came, not the picture its fade began with.
TEST_F(SkinnedStart, TheRecordButtonTakesItsOwnLookBackWhenTheMouseAndTheKeysGoElsewhere) {
  // A station of the media-player mode plays through the fake control: play, stop and record
  // are offered as for any station that plays, and stop keeps them so.
  WriteLines(folder_.file("Stations\\play2.txt"), {"http://127.0.0.1:9/two", "Станция 2", "1"});
  StartPlayer(2);
  ASSERT_TRUE(PumpUntil([] { return Form1->sBitBtn1->Enabled() && Form1->sBitBtn3->Enabled(); }));
  SetForegroundWindow(Form1->Handle());
  efir::test::moveMouse({5, 5});
  Settle();
  TsBitBtn* record = Form1->sBitBtn1;
  auto centreOf = [](TsBitBtn* button) {
    RECT r;
    GetWindowRect(button->Handle(), &r);
    return efir::test::centre(r);
  };
  auto shown = [&] { return efir::test::captureScreenOf(record->Handle()); };
  const efir::test::Image own = shown();
  struct Way {
    const char* Name;
    std::function<void()> KeysElsewhere;
  };
  const Way ways[] = {
      {"a click on stop", [&] { efir::test::clickMouse(centreOf(Form1->sBitBtn3)); }},
      {"Tab from play to stop",
       [&] {
         efir::test::moveMouse(centreOf(Form1->sBitBtn2));
         Form1->sBitBtn2->SetFocus();
         efir::test::pressKey(VK_TAB);
       }},
  };
  for (const Way& way : ways) {
    efir::test::moveMouse(centreOf(record));
    Settle();
    ASSERT_GT(efir::test::differingPixels(own, shown()), 0) << way.Name << ": lit by the mouse first";
    way.KeysElsewhere();
    PumpUntil([] { return false; }, 600);
    ASSERT_EQ(GetFocus(), Form1->sBitBtn3->Handle()) << way.Name;
    EXPECT_EQ(efir::test::differingPixels(own, shown()), 0)
        << way.Name << ", saved as " << SaveForLooking(shown(), "player-record-after-the-mouse-left");
  }
}

TEST_F(SkinnedStart, AHueChangeRepaintsTheSkinnedControls) {
  StartPlayer();
  Form1->sBitBtn2->SetEnabled(true);
  Form1->Repaint();
  Settle();
  COLORREF before = efir::test::captureWindow(Form1->sBitBtn2->Handle()).at(6, 14);
  Form1->sSkinManager1->SetHueOffset(180);
  Settle();
  COLORREF after = efir::test::captureWindow(Form1->sBitBtn2->Handle()).at(6, 14);
  EXPECT_FALSE(Near(before, after, 20)) << std::hex << before << " stayed " << after;
  // Blue turned half way round is orange-brown: red now leads.
  EXPECT_GT(GetRValue(after), GetBValue(after));
}

// The skin directory the managers read, holding a damaged EfirNight while the test runs.
// A skin file installed as the one the player's first manager names, in place of its built-in
// skin.
class InstalledSkinFile {
 public:
  explicit InstalledSkinFile(const std::string& bytes) {
    std::filesystem::create_directories(kDirectory);
    std::ofstream(kPath, std::ios::binary) << bytes;
  }
  ~InstalledSkinFile() {
    std::error_code ignored;
    std::filesystem::remove_all(kDirectory, ignored);
  }
  static constexpr const char* kDirectory = "C:\\Skins";
  static constexpr const char* kPath = "C:\\Skins\\EfirNight.asz";
};

class UnusableSkinFile : public SkinnedStart, public testing::WithParamInterface<std::pair<const char*, std::string>> {};

// A damaged container, and a skin whose text holds more sections than any skin (a few KB
// packed): each costs only the skin, the built-in one takes its place, and the user is told
// once.
TEST_P(UnusableSkinFile, CostsOnlyTheSkinAndIsToldOnce) {
  InstalledSkinFile installed(GetParam().second);
  WriteLines(Config(), ConfigLines(0, 0, 40, -1, 400, 80));
  Start();
  PumpUntil([this] { return !shown.empty(); });
  ASSERT_TRUE(IsWindowVisible(Form1->Handle()));
  ASSERT_EQ(shown.size(), 1u) << "one message for the two managers that name the file";
  EXPECT_EQ(shown[0],
            "Не удалось загрузить скин из файла c:\\Skins\\EfirNight.asz, окна показаны со встроенным "
            "скином: файл повреждён или не является скином.");
  EXPECT_TRUE(Form1->sSkinManager1->LoadedSkin.Active);
  EXPECT_TRUE(Form1->sSkinManager1->LoadedSkin.SkinPath.empty()) << "the built-in skin";
  EXPECT_TRUE(SkinActiveFor(Form1->sBitBtn1->SkinData.get(), true));
}

std::string SectionsPastTheBound() {
  std::string text;
  for (int i = 0; i < 5000; ++i) text += "[" + efir::test::ShortName(i) + "]\r\nCOLOR=1\r\n";
  return efir::test::PackSkin({{"Options.dat", text}});
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableSkinFile,
                         testing::Values(std::pair<const char*, std::string>{"damaged container",
                                                                             "ASzf\xFF\xFF\xFF\x7F forged count, no entries"},
                                         std::pair<const char*, std::string>{"sections past the bound", SectionsPastTheBound()}),
                         [](const auto& info) { return info.index == 0 ? "DamagedContainer" : "SectionsPastTheBound"; });

// The settings dialog's manager, which none of the dialog's controls paints from, reads the
// skin it names when the user first opens the dialog, not at the program's start: a skin
// installed in the skin directory is read at start by the window's manager alone.
TEST_F(SkinnedStart, TheSettingsDialogsManagerReadsItsSkinWhenTheDialogFirstShows) {
  InstalledSkinFile installed(
      efir::test::PackSkin({{"Options.dat", "[GLOBALINFO]\r\nVERSION=7\r\n[BUTTON]\r\nCOLOR=3355443\r\n"}}));
  StartPlayer();
  EXPECT_EQ(Form1->sSkinManager1->LoadedSkin.SkinPath, "c:\\Skins\\") << "the installed skin";
  EXPECT_FALSE(Form2->sSkinManager1->LoadedSkin.Active) << "not read at start";
  efir::test::clickMouse(Form1->Image7->ClientToScreen({12, 12}));
  ASSERT_TRUE(PumpUntil([] { return IsWindowVisible(Form2->Handle()) != 0; }));
  EXPECT_TRUE(Form2->sSkinManager1->LoadedSkin.Active);
  EXPECT_EQ(Form2->sSkinManager1->LoadedSkin.SkinPath, "c:\\Skins\\");
}

}  // namespace
