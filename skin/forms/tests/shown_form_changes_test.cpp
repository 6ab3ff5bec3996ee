// A skinned, sizeable form with controls, changed while it shows, in the order a program and a
// user go: the skin switched (with and without the change animation), an icon set, title
// buttons added, the caption written, the border icons and the border style changed (the
// window is made again), minimized and restored, maximized and restored by real clicks on its
// title buttons, and resized; its border window brought and taken by each setting that does
// so, the skin removed and set again. After each change the screen is read as it is: the
// client's controls show (and take real clicks), the border window (when the skin has extended
// borders) lies directly behind the form, and the title band looks as that of a fresh form
// made with the same values.
//
// A real drag of an edge does not end under this Wine (the system's sizing loop never sees a
// release queued by the test), so the resize is made by the program.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "framework/controls/stdctrls.h"
#include "framework/graphics/gdi.h"
#include "skin/engine/manager/skin_startup.h"
#include "skin/forms/dialogs/system_menu.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/tests/mdi_fixtures.h"

namespace {

using namespace efir::test::mdi;
using efir::test::Image;

constexpr TColor kShape = 0x20E040, kIcon = 0x30C0E0;

// Whether the stacking can be read after the border window grew (a restore from minimized, a
// resize): the display exposes a resized window whole, and this Wine, as it takes that
// exposure, may lift the border window over the form in the stacking order without a message
// to either window (the screen still shows the client, through the border window's region).
constexpr bool kStackingAfterResize = false;

// What a form is given, by the program, before or while it shows.
struct FormValues {
  std::string Caption = "Форма";
  bool Icon = false;
  TBorderIcons Icons = biSystemMenu | biMinimize | biMaximize;
  TFormBorderStyle Style = bsSizeable;
  int TitleButtons = 0;
  TWindowState State = wsNormal;
  RECT Bounds{140, 120, 520, 400};
  // The provider's own settings.
  bool ExtBorders = true, OwnFrame = true;
  // A control far beyond the client gives the form its own scroll bars.
  bool Scrolling = false;
};

void GiveIcon(TForm* form) {
  TIcon icon;
  icon.SetHandle(SolidIcon(kIcon));
  form->SetIcon(icon);
}

RECT ScreenRect(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return r;
}

// What the screen shows of the form's title band: across the frame (the border window's,
// inside its shadow, when it shows one) from its top down to the client's top.
Image TitleBand(TForm* form) {
  TsSkinProvider* provider = ProviderOfForm(form);
  RECT r = ScreenRect(form->Handle());
  if (provider && provider->BorderWindow() && IsWindowVisible(provider->BorderWindow()->Window())) {
    r = ScreenRect(provider->BorderWindow()->Window());
    const RECT m = provider->FormFrame().ExtShadowMargins();
    r.left += m.left;
    r.top += m.top;
    r.right -= m.right;
  }
  POINT client{0, 0};
  ClientToScreen(form->Handle(), &client);
  r.bottom = client.y;
  // A read reaching past the screen reads black.
  const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  IntersectRect(&r, &r, &screen);
  return efir::test::captureScreen(r);
}

void MouseAway() {
  efir::test::moveMouse({GetSystemMetrics(SM_CXSCREEN) - 2, GetSystemMetrics(SM_CYSCREEN) - 2});
  efir::test::pumpFor(100);
}

class ShownFormChanges : public MdiAndMenuLine, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    MdiAndMenuLine::SetUp();
    if (GetParam() && !ShadowPngActive) StartSkinEngine();  // the built-in shadow: margins round the frame
    manager->SetExtendedBorders(GetParam());
  }

  // A form made with these values and shown in front, as a program makes one.
  TForm* Made(const FormValues& v) {
    auto* form = efir::Construct<TForm>(nullptr);
    form->SetBounds(v.Bounds.left, v.Bounds.top, v.Bounds.right - v.Bounds.left, v.Bounds.bottom - v.Bounds.top);
    form->SetCaption(v.Caption);
    form->SetBorderStyle(v.Style);
    form->SetBorderIcons(v.Icons);
    if (v.Icon) GiveIcon(form);
    form->SetWindowState(v.State);
    if (v.Scrolling) {
      auto* beyond = new efir::test::TColourShape(form, kShape);
      beyond->SetBounds(700, 600, 10, 10);
      beyond->SetParent(form);
      form->SetAutoScroll(true);
    }
    if (v.TitleButtons > 0 || !v.ExtBorders || !v.OwnFrame) {
      // Title buttons and the settings belong to the provider: it is made before the form shows.
      auto* provider = new TsSkinProvider(form);
      provider->AfterConstruction();
      provider->SetAllowExtBorders(v.ExtBorders);
      provider->SetDrawNonClientArea(v.OwnFrame);
      for (int i = 0; i < v.TitleButtons; ++i) provider->UserTitleButtons().Add();
    }
    form->Show();
    SetForegroundWindow(form->Handle());
    efir::test::pumpFor(150);
    return form;
  }

  void ShowLive() {
    live = Made(values);
    made.push_back(live);
    shape = new efir::test::TColourShape(live, kShape);
    shape->SetBounds(10, 10, 120, 60);
    shape->SetParent(live);
    shape->OnClick = [this](TObject*) { ++shapeClicks; };
    edit = new TEdit(live);
    edit->SetBounds(10, 90, 160, 24);
    edit->SetParent(live);
    efir::test::pumpFor(100);
    edit->SetFocus();
    efir::test::pumpFor(50);
  }

  TsSkinProvider* Provider() const { return ProviderOfForm(live); }

  // A real click on the middle of one of the live form's title buttons.
  void ClickTitleButton(int hitCode) {
    TsSkinProvider* provider = Provider();
    ASSERT_NE(provider, nullptr);
    const TitleButtonData* button = provider->FormCaptionButtons().TitleButtonOfCode(hitCode);
    ASSERT_NE(button, nullptr);
    ASSERT_FALSE(IsRectEmpty(&button->Rect));
    const RECT r = ScreenRect(live->Handle());
    const POINT centre = efir::test::centre(button->Rect), origin = provider->FormFrame().WindowInFrame();
    const POINT at{r.left + centre.x - origin.x, r.top + centre.y - origin.y};
    efir::test::moveMouse(at);
    efir::test::pumpFor(50);
    efir::test::clickMouse(at);
    efir::test::pumpFor(200);
  }

  // What the screen shows after a change: the form in sight with its controls, the border
  // window right behind it, and a title band as a fresh form with the same values has.
  void ExpectAsFresh(const std::string& what, bool remade = false, bool stackingKept = true) {
    SCOPED_TRACE(what);
    MouseAway();
    HWND wnd = live->Handle();
    ASSERT_TRUE(IsWindowVisible(wnd)) << "the form still shows";
    TsSkinProvider* provider = Provider();
    ASSERT_NE(provider, nullptr);
    const bool bordered = values.Style != bsNone && values.ExtBorders && values.OwnFrame && manager->Active() &&
                          manager->ExtendedBorders();
    ASSERT_EQ(provider->BorderWindow() != nullptr, bordered);
    if (bordered) {
      HWND border = provider->BorderWindow()->Window();
      EXPECT_TRUE(IsWindowVisible(border));
      if (stackingKept) {
        EXPECT_EQ(GetWindow(wnd, GW_HWNDNEXT), border) << "the border window lies directly behind the form";
      }
    }
    // The client's controls, as the screen shows them.
    RECT s = shape->BoundsRect();
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&s), 2);
    const Image shown = efir::test::captureScreen(s);
    int inShape = 0;
    for (int y = 0; y < shown.height; ++y)
      for (int x = 0; x < shown.width; ++x) inShape += static_cast<TColor>(shown.at(x, y)) == kShape;
    EXPECT_GT(inShape, shown.width * shown.height * 95 / 100) << "the graphic control shows";
    if (inShape <= shown.width * shown.height * 95 / 100) {
      RECT whole = ScreenRect(wnd);
      efir::test::savePng(efir::test::captureScreen(whole), efir::test::saveScreenshot(wnd, "shown_form_shape_" + what));
    }
    EXPECT_LT(efir::test::shareNotOnScreen(edit->Handle()), 0.05) << "the edit shows";
    if (remade) {
      EXPECT_EQ(GetFocus(), edit->Handle()) << "the edit keeps the focus";
      const RECT now = ScreenRect(wnd);
      EXPECT_TRUE(EqualRect(&now, &values.Bounds)) << "in its place";
    }

    const Image band = TitleBand(live);
    const std::string name = std::string("shown_form_") + (GetParam() ? "border_" : "plain_") + what;
    efir::test::saveScreenshot(wnd, name);
    FormValues same = values;
    same.Bounds = ScreenRect(wnd);
    if (values.State != wsNormal) same.Bounds = values.Bounds;
    TForm* fresh = Made(same);
    const Image freshBand = TitleBand(fresh);
    efir::test::saveScreenshot(fresh->Handle(), name + "_fresh");
    fresh->Free();
    efir::test::pumpFor(50);
    EXPECT_EQ(band.width, freshBand.width);
    EXPECT_EQ(band.height, freshBand.height);
    const int differing = efir::test::differingPixels(band, freshBand);
    EXPECT_LE(differing, 0) << "the title band as a fresh form's";
    if (differing > 0) {
      efir::test::savePng(band, efir::test::saveScreenshot(wnd, name + "_band"));
      efir::test::savePng(freshBand, efir::test::saveScreenshot(wnd, name + "_band_fresh"));
    }
    // The user comes back to the form.
    SetForegroundWindow(wnd);
    efir::test::pumpFor(100);
    if (GetFocus() != edit->Handle()) edit->SetFocus();
  }

  // Real clicks reach the client of a scrolling live form: its control, and the arrows of its
  // own vertical bar (down a step, then back up), which the skin draws when it is on.
  void ExpectClientTakesClicks(const std::string& what) {
    SCOPED_TRACE(what);
    HWND wnd = live->Handle();
    RECT s = shape->BoundsRect();
    MapWindowPoints(wnd, nullptr, reinterpret_cast<POINT*>(&s), 2);
    const POINT onShape = efir::test::centre(s);
    EXPECT_EQ(WindowFromPoint(onShape), wnd) << "the form answers over its control";
    const int clicks = shapeClicks;
    efir::test::clickMouse(onShape);
    efir::test::pumpUntil([&] { return shapeClicks > clicks; }, 1000);
    EXPECT_EQ(shapeClicks, clicks + 1) << "a click on the control reaches it";

    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(wnd, OBJID_VSCROLL, &bar));
    ASSERT_FALSE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE) << "the form has its own vertical bar";
    if (manager->Active() && values.OwnFrame) {
      const Image shown = efir::test::captureScreen(bar.rcScrollBar);
      int skinned = 0;
      for (int y = 0; y < shown.height; ++y)
        for (int x = 0; x < shown.width; ++x) skinned += efir::test::scrollskin::BarColour(static_cast<TColor>(shown.at(x, y)));
      EXPECT_GT(skinned, shown.width * shown.height * 9 / 10) << "the bar in the skin's look";
    }
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    ASSERT_EQ(GetScrollPos(wnd, SB_VERT), 0);
    efir::test::clickMouse({x, bar.rcScrollBar.bottom - 4});
    EXPECT_TRUE(efir::test::pumpUntil([&] { return GetScrollPos(wnd, SB_VERT) > 0; }, 1000)) << "the down arrow scrolls";
    efir::test::clickMouse({x, bar.rcScrollBar.top + 4});
    EXPECT_TRUE(efir::test::pumpUntil([&] { return GetScrollPos(wnd, SB_VERT) == 0; }, 1000)) << "the up arrow scrolls back";
    efir::test::pumpFor(50);
  }

  FormValues values;
  TForm* live = nullptr;
  efir::test::TColourShape* shape = nullptr;
  int shapeClicks = 0;
  TEdit* edit = nullptr;
};

TEST_P(ShownFormChanges, EachChangeShowsAsAFreshFormWithTheSameValues) {
  ShowLive();
  ExpectAsFresh("shown");

  manager->AnimEffects.SkinChanging.Active = false;
  manager->SetSkinName("Mdi2");
  efir::test::pumpFor(150);
  ExpectAsFresh("skin_switched");
  manager->AnimEffects.SkinChanging.Active = true;
  manager->SetSkinName("Mdi");
  efir::test::pumpFor(150);
  ExpectAsFresh("skin_switched_animated");

  values.Icon = true;
  GiveIcon(live);
  efir::test::pumpFor(100);
  ExpectAsFresh("icon_set");

  values.TitleButtons = 1;
  Provider()->UserTitleButtons().Add();
  efir::test::pumpFor(100);
  ExpectAsFresh("title_button_added");

  values.Caption = "Другой заголовок";
  live->SetCaption(values.Caption);
  efir::test::pumpFor(100);
  ExpectAsFresh("caption_written");

  const struct {
    TBorderIcons Icons;
    const char* Name;
  } icons[] = {{biSystemMenu | biMaximize, "icons_without_minimize"},
               {0, "icons_none"},
               {biSystemMenu | biMinimize | biMaximize, "icons_all"}};
  for (const auto& step : icons) {
    values.Icons = step.Icons;
    live->SetBorderIcons(step.Icons);
    efir::test::pumpFor(150);
    ExpectAsFresh(step.Name, true);
  }

  const struct {
    TFormBorderStyle Style;
    const char* Name;
  } styles[] = {{bsSingle, "style_single"}, {bsDialog, "style_dialog"}, {bsSizeable, "style_sizeable"}};
  for (const auto& step : styles) {
    values.Style = step.Style;
    live->SetBorderStyle(step.Style);
    efir::test::pumpFor(150);
    ExpectAsFresh(step.Name, true);
  }

  ClickTitleButton(HTMINBUTTON);
  ASSERT_TRUE(IsIconic(live->Handle())) << "minimized by its button";
  if (GetParam()) {
    EXPECT_FALSE(IsWindowVisible(Provider()->BorderWindow()->Window())) << "the shadow goes with it";
  }
  // Restored as the task bar restores it: a minimized window has no place on the screen of
  // its own where the user could click (this Wine shows it as a small caption without a task
  // bar, a look of its own).
  MouseAway();
  SendMessageW(live->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  efir::test::pumpFor(150);
  ASSERT_FALSE(IsIconic(live->Handle())) << "restored";
  ExpectAsFresh("restored_from_minimized", false, kStackingAfterResize);

  ClickTitleButton(HTMAXBUTTON);
  ASSERT_TRUE(IsZoomed(live->Handle())) << "maximized by its button";
  values.State = wsMaximized;
  ExpectAsFresh("maximized");
  ClickTitleButton(HTMAXBUTTON);
  ASSERT_FALSE(IsZoomed(live->Handle())) << "restored by its button";
  values.State = wsNormal;
  ExpectAsFresh("restored_from_maximized");

  values.Bounds = ScreenRect(live->Handle());
  values.Bounds.right += 60;
  values.Bounds.bottom += 40;
  live->SetBounds(values.Bounds.left, values.Bounds.top, values.Bounds.right - values.Bounds.left,
                  values.Bounds.bottom - values.Bounds.top);
  efir::test::pumpFor(100);
  ExpectAsFresh("resized", false, kStackingAfterResize);
}

// The user minimizes the form by its button and the task bar brings it back while the mouse
// still rests on that button (with the form still active, or after another window took the
// activation): once the mouse leaves, the title band shows as before, and the form can be
// minimized again. The rounds restore at other points of the button's fade and leave at other
// points of the form's coming back.
TEST_P(ShownFormChanges, MinimizeButtonUnderTheMouseAsTheFormComesBackShowsNormalOnceLeft) {
  ShowLive();
  ExpectAsFresh("shown");
  efir::test::TestWindow other(200, 100, [](HDC, const RECT&) {});
  SetWindowPos(other.handle(), HWND_BOTTOM, 700, 600, 200, 100, SWP_NOACTIVATE);
  SetForegroundWindow(live->Handle());
  efir::test::pumpFor(100);
  const Image normal = TitleBand(live);
  const TitleButtonData* button = Provider()->FormCaptionButtons().TitleButtonOfCode(HTMINBUTTON);
  ASSERT_NE(button, nullptr);
  const RECT r = ScreenRect(live->Handle());
  const POINT centre = efir::test::centre(button->Rect), origin = Provider()->FormFrame().WindowInFrame();
  const POINT at{r.left + centre.x - origin.x, r.top + centre.y - origin.y};
  const int afterClick[] = {0, 30, 80, 200}, afterRestore[] = {0, 20, 60, 150};
  for (int round = 0; round < 16; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Clicks a round apart lie farther apart than a double click reaches.
    const POINT on{at.x + (round % 2 ? 3 : -3), at.y};
    efir::test::moveMouse(on);
    efir::test::pumpFor(50);
    efir::test::clickMouse(on);
    efir::test::pumpUntil([&] { return IsIconic(live->Handle()) != 0; }, 1000);
    efir::test::pumpFor(afterClick[round % 4]);
    ASSERT_TRUE(IsIconic(live->Handle())) << "minimized by its button";
    if (round % 2) {
      SetWindowPos(other.handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
      SetForegroundWindow(other.handle());
      efir::test::pumpFor(30);
    }
    SendMessageW(live->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
    // The mouse stirs on the button as a hand resting on it does.
    if (round % 3 == 1) efir::test::moveMouse({on.x + 1, on.y + 1});
    efir::test::pumpFor(afterRestore[(round / 4) % 4]);
    if (round % 3 == 2) efir::test::moveMouse({on.x + 1, on.y + 1});
    ASSERT_FALSE(IsIconic(live->Handle())) << "restored";
    MouseAway();
    efir::test::pumpFor(250);
    TsSystemMenu* menu = Provider()->FormCaptionButtons().FormSystemMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->EnabledMin()) << "the form can be minimized";
    const Image band = TitleBand(live);
    const int differing = efir::test::differingPixels(band, normal);
    EXPECT_LE(differing, 0) << "the title band as before it was minimized";
    if (differing > 0) {
      const std::string name = std::string("shown_form_") + (GetParam() ? "border_" : "plain_") + "min_under_mouse";
      efir::test::savePng(band, efir::test::saveScreenshot(live->Handle(), name + "_band"));
      efir::test::savePng(normal, efir::test::saveScreenshot(live->Handle(), name + "_band_normal"));
      break;
    }
  }
}

// The border window comes to the shown form, and goes, in each way a program brings it: the
// form's own setting, the manager's extended borders, the skinned frame, the skin removed and
// set again (with and without the change animation). After each the form shows as a fresh
// form made with the same values, its border window (when it has one) directly behind it,
// and real clicks reach its client.
TEST_P(ShownFormChanges, ABorderWindowComingOrGoingLeavesTheClientWholeAndTakingClicks) {
  values.Scrolling = true;
  ShowLive();
  ExpectAsFresh("shown");
  ExpectClientTakesClicks("shown");
  const bool extended = GetParam();
  const struct {
    const char* Name;
    std::function<void()> Change;
  } steps[] = {
      {"own_setting_off", [&] { Provider()->SetAllowExtBorders(values.ExtBorders = false); }},
      {"own_setting_on", [&] { Provider()->SetAllowExtBorders(values.ExtBorders = true); }},
      {"manager_switched", [&] { manager->SetExtendedBorders(!extended); }},
      {"manager_back", [&] { manager->SetExtendedBorders(extended); }},
      {"frame_off", [&] { Provider()->SetDrawNonClientArea(values.OwnFrame = false); }},
      {"frame_on", [&] { Provider()->SetDrawNonClientArea(values.OwnFrame = true); }},
      {"skin_removed", [&] { manager->SetActive(false); }},
      {"skin_set_again",
       [&] {
         manager->AnimEffects.SkinChanging.Active = false;
         manager->SetActive(true);
       }},
      {"skin_removed_again", [&] { manager->SetActive(false); }},
      {"skin_set_again_animated",
       [&] {
         manager->AnimEffects.SkinChanging.Active = true;
         manager->SetActive(true);
       }},
  };
  for (const auto& step : steps) {
    step.Change();
    efir::test::pumpFor(150);
    ExpectAsFresh(step.Name);
    ExpectClientTakesClicks(step.Name);
    if (HasFatalFailure()) return;
  }
}

// The program gives the shown form its own scroll bars (a control beyond the client, the
// form scrolling), switches the skin while they show, and takes them again: the frame makes
// room for them, or gives it back, and the form shows as a fresh form made with the same
// values, its client whole and its bars taking real clicks.
TEST_P(ShownFormChanges, ScrollBarsGivenOrTakenLeaveTheClientWholeAndTakingClicks) {
  ShowLive();
  ExpectAsFresh("shown");
  values.Scrolling = true;
  auto* beyond = new efir::test::TColourShape(live, kShape);
  beyond->SetBounds(700, 600, 10, 10);
  beyond->SetParent(live);
  live->SetAutoScroll(true);
  efir::test::pumpFor(150);
  ExpectAsFresh("bars_given");
  ExpectClientTakesClicks("bars_given");
  // Another skin, whose bars are drawn otherwise, and back.
  manager->AnimEffects.SkinChanging.Active = false;
  manager->SetSkinName("Mdi2");
  efir::test::pumpFor(150);
  ExpectAsFresh("bars_skin_switched");
  manager->SetSkinName("Mdi");
  efir::test::pumpFor(150);
  ExpectAsFresh("bars_skin_back");
  ExpectClientTakesClicks("bars_skin_back");
  values.Scrolling = false;
  live->SetAutoScroll(false);
  beyond->Free();
  efir::test::pumpFor(150);
  ExpectAsFresh("bars_taken");
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutBorderWindow, ShownFormChanges, ::testing::Bool());

}  // namespace

