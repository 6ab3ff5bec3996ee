// What the MDI tests share: the skin "Mdi" (and "Mdi2", its second look) whose frame, title,
// MDI area and menu line are flat colours a test can look for on the screen, with pictures of
// the title buttons; and a fixture that loads it with the window-skinning hook plugged in and
// frees the forms it made.
//
//   TForm* frame = NewForm(fsMDIForm, nullptr, {60, 60, 520, 420});
//   frame->Show();                                   // skinned at its activation
//   NewForm(fsMDIChild, frame, {0, 0, 150, 120})->Show();
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/main_menu.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/provider/skin_hook.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/tests/scroll_skin_fixture.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test::mdi {

constexpr TColor kMdiGlobal = 0x303030, kForm = 0x00A0C0, kMdiArea = 0x804020, kMenuLine = 0x206020,
                 kMenuItem = 0x602080, kHotItem = 0x2080A0, kInk = 0x00FFFF, kImage = 0x10D0F0;
// The title in the first skin, inactive and active, and in the second.
constexpr TColor kTitleInactive = 0x505050, kTitleActive = 0x0000A0, kTitle2 = 0x00A000;

inline std::string Section(const char* name, TColor colour, TColor hot) {
  return std::string("[") + name + "]\r\nCOLOR=" + Hex(colour) + "\r\nHOTCOLOR=" + Hex(hot) + "\r\nFONTCOLOR=" +
         Hex(kInk) + "\r\nHOTFONTCOLOR=" + Hex(kInk) + "\r\n";
}

// The small title-button pictures of the MDI child buttons: three 12-pixel cells (normal, hot,
// pressed) over a mask row that shows them whole.
constexpr int kPic = 12;
constexpr TColor kMinPic[3] = {0x0000C0, 0x0040C0, 0x0080C0}, kNormPic[3] = {0xC00000, 0xC04000, 0xC08000},
                 kClosePic[3] = {0x00C000, 0x40C000, 0x80C000}, kMaxPic[3] = {0x909090, 0xA0A0A0, 0xB0B0B0};

inline std::string Picture(const TColor (&cells)[3]) {
  return efir::test::BmpBytes(3 * kPic, 2 * kPic, [&](int x, int y) -> uint32_t {
    return y < kPic ? static_cast<uint32_t>(cells[x / kPic]) : 0;
  });
}

// "Mdi" with the title-button pictures (the same for the big and the small buttons) and the
// scroll-bar parts, and "Mdi2" without them and with a title of another colour.
inline std::string WriteMdiSkin() {
  const std::string options = Section("GLOBALINFO", kMdiGlobal, kMdiGlobal) +
                              "SICONMIN=!MIN.BMP!3!1!2\r\nSICONNORM=!NORM.BMP!3!1!2\r\n"
                              "SICONCLOSE=!CLOSE.BMP!3!1!2\r\nSICONMAX=!MAX.BMP!3!1!2\r\n"
                              "BICONMIN=!MIN.BMP!3!1!2\r\nBICONNORM=!NORM.BMP!3!1!2\r\n"
                              "BICONCLOSE=!CLOSE.BMP!3!1!2\r\nBICONMAX=!MAX.BMP!3!1!2\r\n" +
                              Section("FORM", kForm, kForm) + Section("MDIAREA", kMdiArea, kMdiArea) +
                              Section("MENULINE", kMenuLine, kMenuLine) + Section("MENUITEM", kMenuItem, kHotItem);
  const std::string dir = efir::GetCurrentDir() + "\\mdi_skins";
  ScratchFolder scratch("mdi_skins");
  WriteSkinFolder(dir + "\\Mdi2", {{"Options.dat", options + Section("FORMTITLE", kTitle2, kTitle2)}});
  efir::test::SkinFiles files{{"MIN.BMP", Picture(kMinPic)},
                              {"NORM.BMP", Picture(kNormPic)},
                              {"CLOSE.BMP", Picture(kClosePic)},
                              {"MAX.BMP", Picture(kMaxPic)}};
  std::string first = options + Section("FORMTITLE", kTitleInactive, kTitleActive);
  efir::test::scrollskin::AddScrollParts(files, first);
  files.push_back({"Options.dat", first});
  WriteSkinFolder(dir + "\\Mdi", files);
  return dir;
}

// An MDI parent with the items "Файл" and "Окно", shown, and a child whose item "Правка" is
// merged between them.
struct MergedMenus {
  TForm* Parent;
  TForm* Child;
  TMenuItem* ChildItem;
};

// An MDI parent in front with one child shown in it, and the parent's provider.
struct ParentAndChild {
  TForm* Parent;
  TForm* Child;
  TsSkinProvider* Provider;
};

class MdiAndMenuLine : public efir::test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    StartWindowSkinning();
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(WriteMdiSkin());
    manager->SetSkinName("Mdi");
    ASSERT_TRUE(manager->Active());
  }
  void TearDown() override {
    for (auto it = made.rbegin(); it != made.rend(); ++it) (*it)->Free();
    if (manager) manager->SetActive(false);
    manager.reset();
    UiTest::TearDown();
  }

  TForm* NewForm(TFormStyle style, TComponent* owner, RECT bounds) {
    auto* form = efir::Construct<TForm>(owner);
    if (!owner) made.push_back(form);
    form->SetFormStyle(style);
    form->SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
    return form;
  }

  // A main menu of top items with these captions, set on the form.
  TMainMenu* GiveMenu(TForm* form, std::initializer_list<const char*> captions) {
    auto* menu = new TMainMenu(form);
    for (const char* caption : captions) {
      auto* item = new TMenuItem(form);
      item->SetCaption(caption);
      menu->Items()->Add(item);
    }
    form->SetMenu(menu);
    return menu;
  }

  static void ShowInFront(TForm* form) {
    form->Show();
    SetForegroundWindow(form->Handle());
    efir::test::pumpFor(100);
  }

  MergedMenus ParentWithMergedChild() {
    TForm* parent = NewForm(fsMDIForm, nullptr, {60, 60, 520, 420});
    auto* menu = new TMainMenu(parent);
    for (int group : {0, 9}) {
      auto* item = new TMenuItem(parent);
      item->SetCaption(group ? "&Окно" : "&Файл");
      item->SetGroupIndex(group);
      menu->Items()->Add(item);
    }
    parent->SetMenu(menu);
    parent->HandleNeeded();
    TForm* child = NewForm(fsMDIChild, parent, {0, 0, 200, 150});
    auto* childMenu = new TMainMenu(child);
    auto* edit = new TMenuItem(child);
    edit->SetCaption("&Правка");
    edit->SetGroupIndex(1);
    childMenu->Items()->Add(edit);
    child->SetMenu(childMenu);
    child->Show();
    parent->Show();
    SetForegroundWindow(parent->Handle());
    efir::test::pumpFor(100);
    return {parent, child, edit};
  }

  ParentAndChild ParentWithChild() {
    TForm* parent = NewForm(fsMDIForm, nullptr, {60, 60, 520, 420});
    parent->HandleNeeded();
    TForm* child = NewForm(fsMDIChild, parent, {0, 0, 150, 120});
    child->Show();
    ShowInFront(parent);
    return {parent, child, ProviderOfForm(parent)};
  }

  static RECT ScreenRectOf(HWND wnd) {
    RECT r;
    GetWindowRect(wnd, &r);
    return r;
  }

  std::unique_ptr<TsSkinManager> manager;
  std::vector<TForm*> made;
};

// An icon of one colour, as big as the system's icons.
inline HICON SolidIcon(TColor colour) {
  const int size = GetSystemMetrics(SM_CXICON);
  HDC screen = GetDC(nullptr);
  HBITMAP face = CreateCompatibleBitmap(screen, size, size), mask = CreateBitmap(size, size, 1, 1, nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, face);
  FillRectSolid(dc, {0, 0, size, size}, colour);
  SelectObject(dc, mask);
  PatBlt(dc, 0, 0, size, size, BLACKNESS);  // opaque everywhere
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  ICONINFO info{TRUE, 0, 0, mask, face};
  HICON icon = CreateIconIndirect(&info);
  DeleteObject(face);
  DeleteObject(mask);
  return icon;
}

// The share of a window's caption row (the middle of its title band, from its left edge to
// half its width) on the screen that is in `colour`.
inline double TitleShare(TForm* form, TColor colour) {
  TsSkinProvider* provider = ProviderOfForm(form);
  if (!provider) return 0;
  const efir::test::Image shown = efir::test::captureScreenOf(form->Handle());
  const int y = provider->FormFrame().FrameTopBorderWidth(false) + provider->FormFrame().CaptionHeight(false) / 2;
  int same = 0;
  for (int x = 0; x < shown.width / 2; ++x) same += static_cast<TColor>(shown.at(x, y)) == colour;
  return shown.width ? 2.0 * same / shown.width : 0;
}

}  // namespace efir::test::mdi
