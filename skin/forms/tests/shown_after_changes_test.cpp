// A bordered form shown three times, hidden each time by one of the ways a program hides it
// (Hide, Visible, to the tray from minimized, a modal showing's end), while the program turns
// the skin's colours, removes the skin and sets it again, switches to another skin, or moves
// and resizes the form between the showings: the last showing looks as the first showing of a
// fresh form given the same operations. A message box shown again after such changes looks as
// the first box shown in the same skin.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "framework/controls/forms.h"
#include "framework/core/files.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/tests/bordered_form_fixture.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test::shown_after_changes {
namespace {

bool BorderRightBehind(TForm* form) {
  TsSkinProvider* provider = ProviderOfForm(form);
  TacBorderForm* border = provider ? provider->BorderWindow() : nullptr;
  if (!border || !IsWindowVisible(border->Window())) return false;
  HWND next = GetWindow(form->Handle(), GW_HWNDNEXT);
  while (next && !IsWindowVisible(next)) next = GetWindow(next, GW_HWNDNEXT);
  return next == border->Window();
}

// A second skin beside "Dialogs": the same pictures, another frame width, title height and
// title colour.
constexpr TColor kOtherTitle = 0x00A000;
void WriteOtherSkin() {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(efir::GetCurrentDir()) / "dialog_skins";
  fs::remove_all(dir / "OtherSkin");
  fs::create_directories(dir / "OtherSkin");
  for (const auto& entry : fs::directory_iterator(dir / "Dialogs"))
    if (entry.path().filename() != "Options.dat") fs::copy_file(entry.path(), dir / "OtherSkin" / entry.path().filename());
  std::string options;
  {
    FILE* f = _wfopen((dir / "Dialogs" / "Options.dat").c_str(), L"rb");
    ASSERT_NE(f, nullptr);
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) options.append(buffer, n);
    fclose(f);
  }
  auto replace = [&](const std::string& from, const std::string& to) {
    const size_t at = options.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    options.replace(at, from.size(), to);
  };
  replace("BORDERWIDTH=12", "BORDERWIDTH=7");
  replace("TITLEHEIGHT=40", "TITLEHEIGHT=30");
  replace("HOTCOLOR=" + Hex(dlg::TitleActive), "HOTCOLOR=" + Hex(kOtherTitle));
  FILE* f = _wfopen((dir / "OtherSkin" / "Options.dat").c_str(), L"wb");
  ASSERT_NE(f, nullptr);
  fwrite(options.data(), 1, options.size(), f);
  fclose(f);
}

// The form shown modally runs `inside` from a timer, then ends.
std::function<void()> modalInside;
TForm* modalForm = nullptr;
void ShowModalLooking(TForm* form, const std::function<void()>& inside) {
  modalInside = inside;
  modalForm = form;
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    pumpFor(150);
    modalInside();
    modalForm->SetModalResult(mrOk);
  });
  form->ShowModal();
  modalInside = nullptr;
}

// What a showing looks like: the picture of `area`, taken with the form in front and the mouse
// away, and whether the border window lies right behind the form.
struct Look {
  Image Screen;
  bool BorderBehind = false;
  RECT Area{};
};

Look LookAt(TForm* form, const RECT* area) {
  SetForegroundWindow(form->Handle());
  moveMouse({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
  pumpFor(200);
  Look look;
  look.Area = area ? *area : ShownArea(form);
  look.BorderBehind = BorderRightBehind(form);
  look.Screen = captureScreen(look.Area);
  return look;
}

struct HideWay {
  const char* name;
  bool modal;
  std::function<void(TForm*)> hide;                // a plain showing's end
  std::function<void(TForm*)> show;                // a plain showing
};

const HideWay kHideWays[] = {
    {"Hide", false, [](TForm* f) { f->Hide(); }, [](TForm* f) { f->Show(); }},
    {"Visible", false, [](TForm* f) { f->SetVisible(false); }, [](TForm* f) { f->SetVisible(true); }},
    {"to the tray", false,
     [](TForm* f) {
       ShowWindow(f->Handle(), SW_MINIMIZE);
       pumpFor(100);
       f->Hide();
     },
     [](TForm* f) {
       f->Show();
       ShowWindow(f->Handle(), SW_RESTORE);
     }},
    {"a modal showing's end", true, nullptr, nullptr},
};

// What the program does while the form is hidden, at the first hiding and at the second: to the
// skin, and to the form (the fresh form is given the bounds and state the form then shows with).
struct Step {
  std::function<void(TsSkinManager&)> skin;
  std::function<void(TForm*)> form;
};
struct Between {
  const char* name;
  Step first, second;
};

void Hue(TsSkinManager& m, int hue) { m.SetHueOffset(hue); }

const Between kBetweens[] = {
    {"the hue turned, then turned back", {[](TsSkinManager& m) { Hue(m, 120); }}, {[](TsSkinManager& m) { Hue(m, 0); }}},
    {"the hue turned twice", {[](TsSkinManager& m) { Hue(m, 120); }}, {[](TsSkinManager& m) { Hue(m, 240); }}},
    {"the skin removed, then set again", {[](TsSkinManager& m) { m.SetActive(false); }},
     {[](TsSkinManager& m) { m.SetActive(true); }}},
    {"the skin removed and the hue turned, then set again",
     {[](TsSkinManager& m) {
       m.SetActive(false);
       Hue(m, 90);
     }},
     {[](TsSkinManager& m) { m.SetActive(true); }}},
    {"switched to another skin, then back", {[](TsSkinManager& m) { m.SetSkinName("OtherSkin"); }},
     {[](TsSkinManager& m) { m.SetSkinName("Dialogs"); }}},
    {"switched to another skin, then the hue turned", {[](TsSkinManager& m) { m.SetSkinName("OtherSkin"); }},
     {[](TsSkinManager& m) { Hue(m, 60); }}},
    {"moved, then resized", {nullptr, [](TForm* f) { f->SetBounds(300, 240, 380, 260); }},
     {nullptr, [](TForm* f) { f->SetBounds(300, 240, 460, 330); }}},
    {"resized, then the skin switched", {nullptr, [](TForm* f) { f->SetBounds(220, 200, 300, 200); }},
     {[](TsSkinManager& m) { m.SetSkinName("OtherSkin"); }}},
    {"maximized, then the skin switched", {nullptr, [](TForm* f) { f->SetWindowState(wsMaximized); }},
     {[](TsSkinManager& m) { m.SetSkinName("OtherSkin"); }}},
    {"maximized, then the skin removed and set again",
     {[](TsSkinManager& m) { m.SetActive(false); }, [](TForm* f) { f->SetWindowState(wsMaximized); }},
     {[](TsSkinManager& m) { m.SetActive(true); }}},
};

void RunStep(const Step& step, TsSkinManager& manager, TForm* form) {
  if (step.skin) step.skin(manager);
  if (step.form) step.form(form);
  pumpFor(100);
}

void ShowOnce(const HideWay& way, TForm* form, const std::function<void()>& whileShown) {
  if (way.modal) {
    ShowModalLooking(form, whileShown);
    return;
  }
  way.show(form);
  pumpFor(150);
  whileShown();
  way.hide(form);
  pumpFor(100);
}

// Wide enough for every form of the table with its frame and shadow, and a part of a maximized one.
constexpr RECT kArea{150, 130, 820, 640};

// Three showings, the program's operations between them; the third against a fresh form given
// the same operations and shown once (the same way).
TEST(ShownAfterChanges, TheThirdShowingAfterChangesLooksAsAFreshFormsFirst) {
  const RECT bounds{220, 200, 600, 460};
  for (const HideWay& way : kHideWays)
    for (const Between& between : kBetweens) {
      const std::string what = std::string(way.name) + ", " + between.name;
      SCOPED_TRACE(what);
      WideFrameSkin skin(true);
      WriteOtherSkin();
      TForm* form = NewBorderedForm(bounds);
      NewClickMarker(form->Handle(), {10, 10, 130, 90});
      ShowOnce(way, form, [] {});
      RunStep(between.first, *skin.manager, form);
      ShowOnce(way, form, [] {});
      RunStep(between.second, *skin.manager, form);
      Look seen;
      RECT placed{};
      bool maximized = false;
      ShowOnce(way, form, [&] {
        seen = LookAt(form, &kArea);
        maximized = IsZoomed(form->Handle()) != FALSE;
        placed = {form->Left(), form->Top(), form->Width(), form->Height()};
      });
      form->Free();
      pumpFor(100);

      TForm* fresh = NewBorderedForm(bounds);
      NewClickMarker(fresh->Handle(), {10, 10, 130, 90});
      // Where the form is (bounds given to a form hidden in the tray from minimized stay
      // unapplied, skinned or not: the framework's, not the skin's).
      if (maximized) fresh->SetWindowState(wsMaximized);
      else fresh->SetBounds(placed.left, placed.top, placed.right, placed.bottom);
      Look reference;
      ShowOnce(way, fresh, [&] { reference = LookAt(fresh, &kArea); });
      fresh->Free();
      pumpFor(100);

      EXPECT_EQ(seen.BorderBehind, reference.BorderBehind) << "its border window right behind it as the fresh one's";
      const int diff = differingPixels(reference.Screen, seen.Screen);
      EXPECT_EQ(diff, 0) << "as the fresh form's first showing";
      if (diff) {
        savePng(reference.Screen, "probe-fresh-" + what + ".png");
        savePng(seen.Screen, "probe-third-" + what + ".png");
      }
    }
}

// A message box's picture on the screen (the box and its border window), the mouse away.
Image MessageBoxLook() {
  Image look;
  WithMessageBox(L"Эфир: станция сохранена", MB_OKCANCEL, [&](HWND box) {
    moveMouse({GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1});
    pumpFor(250);
    RECT area = screenRectOf(box);
    TacDialogWnd* adapter = DialogAdapterOf(box);
    if (adapter && adapter->BorderForm && IsWindowVisible(adapter->BorderForm->Window())) {
      const RECT border = screenRectOf(adapter->BorderForm->Window());
      UnionRect(&area, &area, &border);
    }
    InflateRect(&area, 20, 20);
    look = captureScreen(area);
  });
  return look;
}

// Message boxes with a border window shown again and again while the program changes the skin
// between them: a box shown once the skin is back as it was looks as the first box did.
TEST(ShownAfterChanges, AMessageBoxAfterChangesLooksAsTheFirstInTheSameSkin) {
  // Each leaves the skin as it was at the first box.
  const Between* ways[] = {&kBetweens[0], &kBetweens[2], &kBetweens[4]};
  for (const Between* between : ways) {
    SCOPED_TRACE(between->name);
    WideFrameSkin skin(true);
    WriteOtherSkin();
    const Image first = MessageBoxLook();
    ASSERT_FALSE(first.pixels.empty());
    between->first.skin(*skin.manager);
    pumpFor(100);
    MessageBoxLook();
    between->second.skin(*skin.manager);
    pumpFor(100);
    const Image again = MessageBoxLook();
    const int diff = differingPixels(first, again);
    EXPECT_EQ(diff, 0) << "as the first box";
    if (diff) {
      savePng(first, std::string("probe-box-first-") + between->name + ".png");
      savePng(again, std::string("probe-box-again-") + between->name + ".png");
    }
  }
}

}  // namespace
}  // namespace efir::test::shown_after_changes
