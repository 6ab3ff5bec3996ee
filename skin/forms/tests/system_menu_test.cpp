// The window menu of a skinned form: made from the form's own window menu, with the items
// the program added to it, shown and enabled by the form's border and state.
#include <gtest/gtest.h>

#include "framework/controls/application.h"
#include "framework/core/files.h"
#include "framework/controls/forms.h"
#include "framework/controls/menus.h"
#include "framework/tests/core_test_files.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/tests/skin_fixtures.h"
#include "skin/forms/dialogs/system_menu.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

class FormSystemMenu : public UiTest {
 protected:
  TForm* SizeableForm() {
    TForm* form = NewForm();
    form->SetBorderStyle(bsSizeable);
    return form;
  }
  static std::vector<std::string> Captions(const TsSystemMenu& menu) {
    std::vector<std::string> captions;
    for (int i = 0; i < menu.Items()->Count(); ++i) captions.push_back(menu.Items()->Items(i)->Caption());
    return captions;
  }
};

TEST_F(FormSystemMenu, AnItemTheProgramAddedSitsBetweenMaximizeAndClose) {
  TForm* form = SizeableForm();
  HMENU windowMenu = GetSystemMenu(form->Handle(), FALSE);
  ASSERT_TRUE(windowMenu);
  AppendMenuW(windowMenu, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(windowMenu, MF_STRING, 0x120, L"Поверх всех\tCtrl+T");
  TsSystemMenu menu(nullptr, form);
  EXPECT_EQ(menu.Name(), "SysMenu");
  ASSERT_EQ(menu.ExtraItemCount, 1);
  const std::vector<std::string> captions = Captions(menu);
  ASSERT_EQ(captions.size(), 9u);
  EXPECT_EQ(menu.Items()->Items(4), menu.acIX);
  EXPECT_EQ(captions[5], "-");
  TMenuItem* added = menu.Items()->Items(6);
  EXPECT_EQ(added->Caption(), "Поверх всех");
  EXPECT_EQ(added->Tag(), 0x120);
  EXPECT_EQ(added->ShortCut(), ShortCut('T', scCtrl));
  EXPECT_EQ(captions[7], "-");
  EXPECT_EQ(menu.Items()->Items(8), menu.acIC);
  EXPECT_EQ(menu.acIC->Tag(), static_cast<intptr_t>(SC_CLOSE));
  EXPECT_EQ(menu.acIC->ShortCut(), ShortCut(VK_F4, scAlt)) << "from the text after the tab";
  // The standard captions are the window menu's own, without their shortcut text.
  const SystemMenuText close = ReadSystemMenuText(windowMenu, SC_CLOSE, MF_BYCOMMAND);
  EXPECT_EQ(menu.acIC->Caption(), close.Caption);

  // Choosing the added item posts its command to the form.
  added->Click();
  MSG posted{};
  ASSERT_TRUE(PeekMessageW(&posted, form->Handle(), WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
  EXPECT_EQ(posted.wParam, 0x120u);
}

TEST_F(FormSystemMenu, WithoutProgramItemsOneSeparatorAndAFormWithoutMenuGivesNone) {
  TForm* form = SizeableForm();
  TsSystemMenu menu(nullptr, form);
  EXPECT_EQ(menu.ExtraItemCount, 0);
  EXPECT_EQ(Captions(menu).size(), 7u);
  menu.Form = nullptr;
  menu.MakeItems();
  EXPECT_EQ(menu.Items()->Count(), 0);
  EXPECT_EQ(menu.acIC, nullptr);
}

TEST_F(FormSystemMenu, ItemsFollowTheBorderAndTheState) {
  TForm* form = SizeableForm();
  TsSystemMenu menu(nullptr, form);
  struct Case {
    TFormBorderStyle Border;
    TBorderIcons Icons;
    bool Restore, Size, SizeEnabled, Min, Max, MaxEnabled;
  } cases[] = {
      {bsSizeable, biSystemMenu | biMinimize | biMaximize, true, true, true, true, true, true},
      {bsSingle, biSystemMenu | biMinimize, true, true, false, true, false, false},
      {bsDialog, biSystemMenu | biMinimize | biMaximize, false, false, true, false, false, false},
      {bsToolWindow, biSystemMenu, false, false, true, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.Border));
    form->SetBorderStyle(c.Border);
    form->SetBorderIcons(c.Icons);
    menu.UpdateItems(true);
    EXPECT_EQ(menu.acIR->Visible(), c.Restore);
    EXPECT_FALSE(menu.acIR->Enabled()) << "a normal window has nothing to restore";
    EXPECT_EQ(menu.acIS->Visible(), c.Size);
    EXPECT_EQ(menu.acIS->Enabled(), c.SizeEnabled);
    EXPECT_EQ(menu.acIN->Visible(), c.Min);
    EXPECT_EQ(menu.acIX->Visible(), c.Max);
    EXPECT_EQ(menu.acIX->Enabled(), c.MaxEnabled);
    EXPECT_TRUE(menu.acIM->Enabled());
    EXPECT_TRUE(menu.acIC->Visible());
  }
  // Without a system menu managed by the skinning there is no Close to offer.
  menu.SysMenuStyleRemoved = false;
  menu.UpdateItems(false);
  EXPECT_FALSE(menu.acIC->Visible());
  EXPECT_FALSE(menu.acIX->Visible());
}

// A skin item names the skin by its caption without the ampersands, cut after the marker of
// the skins kept inside the program wherever the marker stands.
TEST_F(FormSystemMenu, ASkinItemNamesItsSkinUpToTheInternalMarker) {
  TsSkinManager manager(nullptr);
  manager.SetActive(false);
  TsSystemMenu menu(nullptr, NewForm());
  menu.SkinManager = &manager;
  const struct {
    const char* Caption;
    const char* Skin;
  } cases[] = {{"&Зима", "Зима"}, {"Лето (internal)", "Лето (internal)"},
               {"Осень (internal) 2", "Осень (internal)"}, {"(internal)&Весна", "(internal)"}};
  for (const auto& c : cases) {
    TMenuItem item(nullptr);
    item.SetCaption(c.Caption);
    menu.SkinItemClick(&item);
    EXPECT_EQ(manager.SkinName(), c.Skin) << c.Caption;
  }
}

// The skins the manager can load head the menu, one radio item each with the loaded one
// checked, twenty to a column; choosing one loads it.
TEST_F(FormSystemMenu, AvailableSkinsHeadTheMenuTwentyToAColumn) {
  const std::string dir = efir::GetCurrentDir() + "\\skin_menu_folders";
  ScratchFolder scratch("skin_menu_folders");
  std::vector<std::string> names;
  for (int i = 0; i < 21; ++i) {
    names.push_back((i < 10 ? "Skin0" : "Skin") + std::to_string(i));
    WriteSkinFolder(dir + "\\" + names.back(), {{"Options.dat", "[GLOBALINFO]\r\n"}});
  }
  TsSkinManager manager(nullptr);
  manager.SetActive(false);
  manager.SetSkinDirectory(dir);
  manager.SetSkinName("Skin03");
  TsSystemMenu menu(nullptr, SizeableForm());
  menu.SkinManager = &manager;
  const int before = menu.Items()->Count();
  menu.AddSkinItems();
  ASSERT_EQ(menu.Items()->Count(), before + 2);
  TMenuItem* skins = menu.Items()->Items(0);
  EXPECT_EQ(skins->Caption(), "Available skins");
  EXPECT_EQ(menu.Items()->Items(1)->Caption(), "-");
  ASSERT_EQ(skins->Count(), 21);
  for (int i = 0; i < 21; ++i) {
    const TMenuItem* item = skins->Items(i);
    SCOPED_TRACE(names[i]);
    EXPECT_EQ(item->Caption(), names[i]);
    EXPECT_TRUE(item->RadioItem());
    EXPECT_EQ(item->Checked(), i == 3);
    EXPECT_EQ(item->Break(), i == 20 ? mbBreak : mbNone);
  }
  skins->Items(7)->Click();
  EXPECT_EQ(manager.SkinName(), "Skin07");
}

// Minimize on the main form takes the whole program down: the other shown forms go out of
// sight with it (a hidden one stays hidden), and when the user brings the main form back
// they come back as they were. On another form it minimizes that form alone.
TEST_F(FormSystemMenu, MinimizeOnTheMainFormTakesTheProgramDownAsOne) {
  ASSERT_EQ(Application.MainForm(), nullptr);
  TForm* main = nullptr;
  TForm* second = nullptr;
  TForm* hidden = nullptr;
  Application.CreateForm(main);
  Application.CreateForm(second);
  Application.CreateForm(hidden);
  ASSERT_EQ(Application.MainForm(), main);
  const TColor kMain = 0x2080C0, kSecond = 0x40A020;
  main->SetBorderStyle(bsSizeable);
  main->SetBounds(40, 40, 300, 220);
  main->SetColor(kMain);
  main->Show();
  second->SetBorderStyle(bsSingle);
  second->SetBounds(400, 60, 200, 150);
  second->SetColor(kSecond);
  second->Show();
  hidden->SetBounds(400, 260, 200, 100);
  hidden->HandleNeeded();
  pumpFor(100);
  auto centreOf = [](TForm* form) {
    RECT r;
    GetWindowRect(form->Handle(), &r);
    return RECT{(r.left + r.right) / 2, (r.top + r.bottom) / 2, (r.left + r.right) / 2 + 1, (r.top + r.bottom) / 2 + 1};
  };
  const RECT secondSpot = centreOf(second);
  ASSERT_EQ(captureScreen(secondSpot).at(0, 0), static_cast<COLORREF>(kSecond));

  TsSystemMenu secondMenu(nullptr, second);
  secondMenu.acIN->Click();
  pumpFor(50);
  EXPECT_TRUE(IsIconic(second->Handle())) << "another form: that form alone";
  EXPECT_FALSE(IsIconic(main->Handle()));
  EXPECT_FALSE(Application.Minimized());
  ShowWindow(second->Handle(), SW_RESTORE);
  pumpFor(50);

  TsSystemMenu mainMenu(nullptr, main);
  mainMenu.acIN->Click();
  pumpFor(100);
  EXPECT_TRUE(Application.Minimized());
  EXPECT_TRUE(IsIconic(main->Handle()));
  EXPECT_FALSE(IsWindowVisible(second->Handle())) << "the second form went with the main one";
  EXPECT_NE(captureScreen(secondSpot).at(0, 0), static_cast<COLORREF>(kSecond)) << "and is off the screen";
  EXPECT_TRUE(second->Visible()) << "the program still counts it shown";
  EXPECT_FALSE(mainMenu.acIN->Enabled()) << "the menu follows the minimized state";

  // The user restores the main form (as the task bar does).
  SendMessageW(main->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  pumpFor(100);
  EXPECT_FALSE(Application.Minimized());
  EXPECT_FALSE(IsIconic(main->Handle()));
  EXPECT_TRUE(IsWindowVisible(second->Handle()));
  EXPECT_FALSE(IsWindowVisible(hidden->Handle())) << "a form hidden before stays hidden";
  EXPECT_EQ(captureScreen(secondSpot).at(0, 0), static_cast<COLORREF>(kSecond)) << "back on the screen";
  EXPECT_EQ(captureScreen(centreOf(main)).at(0, 0), static_cast<COLORREF>(kMain));

  hidden->Free();
  second->Free();
  main->Free();
  EXPECT_EQ(Application.MainForm(), nullptr);
}

}  // namespace
}  // namespace efir::test
