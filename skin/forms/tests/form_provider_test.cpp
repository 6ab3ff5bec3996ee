// The form skin provider on real forms: the hook gives an activated framework form its
// provider, the client area shows the skin's FORM section with the form's graphic controls
// over it, the form snaps to the work area, shows animated or not, has its controls adapted,
// and is given back whole when the skin goes.
#include "skin/forms/provider/skin_provider.h"

#include "framework/graphics/bitmap.h"
#include "framework/controls/stdctrls.h"
#include "framework/controls/tab_controls.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/controls/s_button.h"
#include "skin/engine/controls/s_label.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/controls/control_adapter.h"
#include "skin/forms/menus/skinnable_menus.h"
#include "skin/forms/provider/form_animation.h"
#include "skin/forms/provider/skin_hook.h"
#include "skin/forms/adapters/window_adapter.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

using efir::test::ScratchFolder;
using efir::test::WriteSkinFolder;
using efir::test::TColourShape;
using efir::test::UiTest;


// Colours of the synthetic skin "Forms", as 0x00BBGGRR.
constexpr TColor kFormActive = 0x00A0C0, kFormInactive = 0x406040, kGlobal = 0x303030, kGlobalInk = 0x00FFFF;
constexpr TColor kShape = 0xC00000;

std::string Colours(TColor fill, TColor hotFill, TColor ink) {
  return "COLOR=" + efir::test::Hex(fill) + "\r\nHOTCOLOR=" + efir::test::Hex(hotFill) +
         "\r\nFONTCOLOR=" + efir::test::Hex(ink) + "\r\nHOTFONTCOLOR=" + efir::test::Hex(ink) + "\r\n";
}

std::string FormSkinOptions(TColor formActive) {
  return "[GLOBALINFO]\r\n" + Colours(kGlobal, kGlobal, kGlobalInk) + "[FORM]\r\n" +
         Colours(kFormInactive, formActive, kGlobalInk) + "[BUTTON]\r\n" + Colours(0x400000, 0x004000, kGlobalInk);
}

// "Forms", and "Forms2" that differs in the active form colour only.
std::string WriteFormSkin() {
  const std::string dir = efir::GetCurrentDir() + "\\form_skins";
  ScratchFolder scratch("form_skins");
  WriteSkinFolder(dir + "\\Forms", {{"Options.dat", FormSkinOptions(kFormActive)}});
  WriteSkinFolder(dir + "\\Forms2", {{"Options.dat", FormSkinOptions(0x2080C0)}});
  return dir;
}

class FormProvider : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    StartWindowSkinning();
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(WriteFormSkin());
    manager->SetSkinName("Forms");
    ASSERT_TRUE(manager->Active());
  }
  void TearDown() override {
    AnimationFrameShown = nullptr;
    for (TForm* form : made) form->Free();
    if (manager) manager->SetActive(false);
    manager.reset();
    UiTest::TearDown();
  }

  // A form with a shape on it (borderless unless asked), shown and activated.
  TForm* ShownForm(intptr_t tag = 0, TColor colour = clWhite, int left = 100, TFormBorderStyle border = bsNone) {
    auto* form = efir::Construct<TForm>(nullptr);
    form->SetTag(tag);
    form->SetBorderStyle(border);
    form->SetBounds(left, 100, 200, 150);
    form->SetColor(colour);
    shape = efir::Place(new TColourShape(form, kShape), form, 20, 20, 40, 30);
    made.push_back(form);
    form->Show();
    SetForegroundWindow(form->Handle());
    efir::test::pumpFor(50);
    return form;
  }

  static bool AnswersSkinned(TForm* form) { return WindowAcknowledgesSkinCommand(form->Handle(), SKC_ISSKINNED); }

  std::unique_ptr<TsSkinManager> manager;
  std::vector<TForm*> made;
  TColourShape* shape = nullptr;
};

TEST_F(FormProvider, AnActivatedFormGetsItsProviderUnlessTaggedOut) {
  TForm* skinned = ShownForm();
  EXPECT_TRUE(AnswersSkinned(skinned));
  TsSkinProvider* provider = ProviderOfForm(skinned);
  ASSERT_NE(provider, nullptr);
  EXPECT_EQ(provider->HostForm(), skinned);
  EXPECT_EQ(provider->SnapBuffer(), 10);
  EXPECT_FALSE(provider->ScreenSnap());
  EXPECT_TRUE(provider->DrawNonClientArea() && provider->AllowExtBorders() && provider->ShowAppIcon() &&
              provider->UseGlobalColor());
  EXPECT_FALSE(provider->HasBorder()) << "a bsNone form gets no frame";
  const auto& forms = SkinnedForms();
  EXPECT_NE(std::find(forms.begin(), forms.end(), skinned), forms.end());
  EXPECT_EQ(skinned->Color(), kGlobal) << "the form takes the skin's colour";

  TForm* plain = ShownForm(-98);
  EXPECT_FALSE(AnswersSkinned(plain));
  EXPECT_EQ(ProviderOfForm(plain), nullptr);
  EXPECT_TRUE(shown.empty());
}

// A form whose layout holds its own provider and a button, as a program's form may.
class FormWithProvider : public TForm {
 public:
  explicit FormWithProvider(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetBounds(100, 100, 200, 150);
    Provider = new TsSkinProvider(this);
    efir::Place(new TButton(this), this, 10, 10, 80, 24);
  }
  TsSkinProvider* Provider = nullptr;
};

// Such a provider is ready for the active skin once the layout is loaded: its controls are
// adapted before the form ever shows, and it is the one that skins the shown form.
TEST_F(FormProvider, AProviderInAFormsLayoutIsReadyForTheSkinOnceLoaded) {
  auto* form = efir::Construct<FormWithProvider>(nullptr);
  made.push_back(form);
  TsSkinProvider* provider = form->Provider;
  EXPECT_NE(provider->ControlAdapter(), nullptr) << "ready before the form shows";
  form->Show();
  SetForegroundWindow(form->Handle());
  efir::test::pumpFor(50);
  EXPECT_EQ(ProviderOfForm(form), provider);
  ASSERT_NE(provider->ControlAdapter(), nullptr);
  EXPECT_EQ(provider->ControlAdapter()->Count(), 1) << "the button";
  form->Repaint();
  efir::test::pumpFor(30);
  EXPECT_EQ(efir::test::captureScreenOf(form->Handle()).at(150, 100), kFormActive);
}

// What the form paints itself goes over the skinned client on every paint, also when it
// paints otherwise than when the skin's picture was last built.
TEST_F(FormProvider, TheFormsOwnPaintingShowsOverTheSkinOnEveryPaint) {
  auto* form = efir::Construct<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 200, 150);
  TColor square = clRed;
  int paints = 0;
  form->OnPaint = [&](TObject*) {
    ++paints;
    form->Canvas().Brush().SetColor(square);
    const RECT r{10, 10, 50, 50};
    form->Canvas().FillRect(r);
  };
  made.push_back(form);
  form->Show();
  SetForegroundWindow(form->Handle());
  efir::test::pumpFor(50);
  ASSERT_NE(ProviderOfForm(form), nullptr);
  auto repainted = [&] {
    InvalidateRect(form->Handle(), nullptr, TRUE);
    efir::test::pumpFor(50);
    return efir::test::captureScreenOf(form->Handle());
  };
  // The skin's plain FORM section: the form keeps no picture, it paints straight away.
  EXPECT_EQ(ProviderOfForm(form)->FormSkinData()->SkinState & 1, 1);
  efir::test::Image screen = repainted();
  EXPECT_EQ(screen.at(30, 30), clRed);
  EXPECT_EQ(screen.at(150, 100), kFormActive) << "the skin round it";
  square = clBlue;
  paints = 0;
  screen = repainted();
  EXPECT_GT(paints, 0);
  EXPECT_EQ(screen.at(30, 30), clBlue) << "painted anew, not the picture's old square";
}

// The mouse leaving a skinned button for the form's own client leaves no control hot.
TEST_F(FormProvider, TheMouseOverTheFormLeavesNoControlHot) {
  TForm* form = ShownForm();
  auto* button = efir::Place(new TsButton(form), form, 100, 80, 80, 24);
  efir::test::pumpFor(30);
  POINT over{140, 92}, away{20, 130};
  ClientToScreen(form->Handle(), &over);
  ClientToScreen(form->Handle(), &away);
  SetCursorPos(over.x, over.y);
  efir::test::pumpFor(80);
  ASSERT_EQ(manager->HotWindow, button->Handle()) << "the button is hot under the mouse";
  SetCursorPos(away.x, away.y);
  efir::test::pumpFor(80);
  EXPECT_EQ(manager->HotWindow, nullptr);
}

TEST_F(FormProvider, ClientShowsTheFormSectionWithTheGraphicControlsOverIt) {
  struct Case {
    intptr_t tag;
    TColor exposed;
  };
  const Case cases[] = {{0, kFormActive}, {-98, clWhite}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    TForm* form = ShownForm(c.tag);
    form->Repaint();
    efir::test::pumpFor(50);
    for (const efir::test::Image& image :
         {efir::test::captureWindow(form->Handle()), efir::test::captureScreenOf(form->Handle())}) {
      EXPECT_EQ(image.at(150, 100), c.exposed);
      EXPECT_EQ(image.at(5, 5), c.exposed);
      EXPECT_EQ(image.at(40, 35), kShape) << "the shape is painted over the background";
      EXPECT_EQ(image.at(19, 35), c.exposed);
    }
    if (c.tag == 0) efir::test::saveScreenshot(form->Handle(), "form_provider_client");
    form->Hide();
  }
  EXPECT_TRUE(shown.empty());
}

// A borderless form the user can size shows its sizing frame in the skin's colour of the
// form, active and inactive, and keeps the client as it was.
TEST_F(FormProvider, ABorderlessSizableFormShowsItsSizingFrameFromTheSkin) {
  TForm* form = ShownForm();
  HWND wnd = form->Handle();
  SetWindowLongPtrW(wnd, GWL_STYLE, GetWindowLongPtrW(wnd, GWL_STYLE) | WS_THICKFRAME);
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  efir::test::pumpFor(50);
  RECT client;
  GetClientRect(wnd, &client);
  ASSERT_LT(client.right, form->Width()) << "the window has a sizing frame";
  const int frame = (form->Width() - client.right) / 2;
  auto expectFrame = [&](TColor colour) {
    const efir::test::Image screen = efir::test::captureScreenOf(wnd);
    const int w = form->Width(), h = form->Height();
    for (POINT p : {POINT{0, 0}, POINT{frame - 1, h / 2}, POINT{w / 2, h - 1}, POINT{w - 1, h / 2}, POINT{w / 2, 1}})
      EXPECT_EQ(screen.at(p.x, p.y), colour) << "at " << p.x << "," << p.y;
    EXPECT_EQ(screen.at(frame + 40, frame + 35), kShape) << "the client as it was";
  };
  expectFrame(kFormActive);
  auto* other = efir::Construct<TForm>(nullptr);
  made.push_back(other);
  other->SetBounds(400, 300, 150, 100);
  other->Show();
  SetForegroundWindow(other->Handle());
  efir::test::pumpFor(80);
  ASSERT_NE(GetForegroundWindow(), wnd);
  expectFrame(kFormInactive);
}

// A borderless form whose program gives it a window menu.
class TWindowMenuForm : public TForm {
 public:
  using TForm::TForm;

 protected:
  void CreateParams(TCreateParams& params) override {
    TForm::CreateParams(params);
    params.Style |= WS_SYSMENU;
  }
};

int systemMenusOpened = 0;
WNDPROC formProcedure = nullptr;

LRESULT CALLBACK CountSystemMenus(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITMENUPOPUP && HIWORD(lParam)) {
    ++systemMenusOpened;
    SetTimer(nullptr, 0, 30, [](HWND, UINT, UINT_PTR id, DWORD) {
      KillTimer(nullptr, id);
      EndMenu();
    });
  }
  return CallWindowProcW(formProcedure, wnd, msg, wParam, lParam);
}

// The skin draws no caption on a borderless form, so it offers no window menu of its own: the
// form keeps its system menu style, and Alt+Space still opens the system's window menu.
TEST_F(FormProvider, ABorderlessFormKeepsItsWindowMenu) {
  auto* form = efir::Construct<TWindowMenuForm>(nullptr);
  made.push_back(form);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 200, 150);
  form->Show();
  SetForegroundWindow(form->Handle());
  efir::test::pumpFor(50);
  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider, nullptr);
  ASSERT_TRUE(provider->DrawNonClientArea());
  EXPECT_TRUE(GetWindowLongPtrW(form->Handle(), GWL_STYLE) & WS_SYSMENU);
  systemMenusOpened = 0;
  formProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(form->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountSystemMenus)));
  efir::test::pressKey(VK_SPACE, false, true);
  efir::test::pumpUntil([] { return systemMenusOpened > 0; }, 1000);
  SetWindowLongPtrW(form->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(formProcedure));
  EXPECT_EQ(systemMenusOpened, 1);
}

// While a skin change animates, the client is painted only into the picture the animation
// renders, not into any other device context.
TEST_F(FormProvider, WhileASkinChangeAnimatesTheClientPaintsOnlyIntoTheAnimationsPicture) {
  TForm* form = ShownForm();
  ASSERT_NE(ProviderOfForm(form), nullptr);
  constexpr TColor kMarker = 0x123456;
  TBitmap target(60, 60, pf24bit), other(60, 60, pf24bit);
  for (TBitmap* bitmap : {&target, &other}) FillRectSolid(bitmap->Canvas().Handle(), {0, 0, 60, 60}, kMarker);
  {
    struct AnimationState {
      AnimationState(HDC dc) {
        SkinChangeAnimating = true;
        AnimationTargetDC = dc;
      }
      ~AnimationState() {
        SkinChangeAnimating = false;
        AnimationTargetDC = nullptr;
      }
    } animating(target.Canvas().Handle());
    for (UINT msg : {static_cast<UINT>(WM_ERASEBKGND), static_cast<UINT>(WM_PAINT)}) {
      SendMessageW(form->Handle(), msg, reinterpret_cast<WPARAM>(other.Canvas().Handle()), 0);
      SendMessageW(form->Handle(), msg, reinterpret_cast<WPARAM>(target.Canvas().Handle()), 0);
    }
  }
  EXPECT_EQ(static_cast<TColor>(GetPixel(other.Canvas().Handle(), 5, 55)), kMarker) << "nothing painted elsewhere";
  EXPECT_EQ(static_cast<TColor>(GetPixel(target.Canvas().Handle(), 5, 55)), kFormActive);
}

// Without a skin the form is its own colour to the skinned controls that ask it for their
// background (its skin data belongs to the provider, which has no colour of its own).
TEST_F(FormProvider, WithoutASkinTheFormAnswersTheBackgroundQueryWithItsColour) {
  TForm* form = ShownForm();
  ASSERT_NE(ProviderOfForm(form), nullptr);
  manager->SetActive(false);
  efir::test::pumpFor(50);
  ASSERT_NE(ProviderOfForm(form), nullptr) << "the form keeps its provider";
  form->SetColor(clWhite);
  BackgroundInfo info;
  SendMessageW(form->Handle(), SM_ALPHACMD, MakeSkinWParam(SKC_GETBGINFO), reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.Kind, BG_COLOR);
  EXPECT_EQ(info.Color, clWhite);
}

TEST_F(FormProvider, SnapsToTheWorkAreaEdgeWithinTheBuffer) {
  TForm* form = ShownForm();
  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider, nullptr);
  provider->SetScreenSnap(true);
  const RECT area = form->MonitorWorkArea();
  struct Case {
    int gap;
    int expectedLeft;
  };
  const Case cases[] = {{9, static_cast<int>(area.left)}, {10, static_cast<int>(area.left) + 10}, {3, static_cast<int>(area.left)}};
  for (const Case& c : cases) {
    SetWindowPos(form->Handle(), nullptr, area.left + c.gap, area.top + 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    RECT r;
    GetWindowRect(form->Handle(), &r);
    EXPECT_EQ(r.left, c.expectedLeft) << "gap " << c.gap;
  }
  // The right edge snaps with the form's width.
  SetWindowPos(form->Handle(), nullptr, area.right - 200 - 5, area.top + 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  RECT r;
  GetWindowRect(form->Handle(), &r);
  EXPECT_EQ(r.right, area.right);
  provider->SetScreenSnap(false);
  SetWindowPos(form->Handle(), nullptr, area.left + 4, area.top + 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  GetWindowRect(form->Handle(), &r);
  EXPECT_EQ(r.left, area.left + 4) << "no snapping while it is off";
}

TEST_F(FormProvider, ShowsAgainWithoutAnimationAtTimeZeroAndWithFramesFromEightOn) {
  TForm* form = ShownForm();
  ASSERT_NE(ProviderOfForm(form), nullptr);
  struct Case {
    uint16_t time;
    size_t frames;
  };
  const Case cases[] = {{0, 0}, {7, 0}, {80, CrossFadeWeights(80).size()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    form->Hide();
    efir::test::pumpFor(20);
    manager->AnimEffects.DialogShow.Time = c.time;
    size_t frames = 0;
    AnimationFrameShown = [&](HWND, int) { ++frames; };
    form->Show();
    AnimationFrameShown = nullptr;
    EXPECT_EQ(frames, c.frames);
    EXPECT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_FALSE(GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED);
    efir::test::pumpFor(50);
    const efir::test::Image screen = efir::test::captureScreenOf(form->Handle());
    EXPECT_EQ(screen.at(150, 100), kFormActive);
    EXPECT_EQ(screen.at(40, 35), kShape);
  }
  EXPECT_TRUE(shown.empty());
}

TEST_F(FormProvider, AdaptsButtonsAgainAfterRecreationHonoursAVetoAndLeavesSkinnedLabels) {
  auto* form = efir::Construct<TForm>(nullptr);
  made.push_back(form);
  form->SetBorderStyle(bsNone);
  form->SetBounds(100, 100, 240, 160);
  auto* button = efir::Place(new TButton(form), form, 10, 10, 80, 24);
  auto* vetoed = efir::Place(new TButton(form), form, 10, 40, 80, 24);
  vetoed->SetName("Vetoed");
  auto* label = efir::Place(new TLabel(form), form, 10, 80, 80, 16);
  auto* skinnedLabel = efir::Place(new TsLabel(form), form, 10, 100, 80, 16);
  label->Font().SetColor(clRed);
  skinnedLabel->Font().SetColor(clRed);
  form->HandleNeeded();
  auto* provider = new TsSkinProvider(form);
  provider->OnSkinItem = [](TComponent* item, bool& canBeAdded, std::string&) {
    if (item->Name() == "Vetoed") canBeAdded = false;
  };
  provider->AfterConstruction();
  provider->CreateControlAdapter();
  ASSERT_NE(provider->ControlAdapter(), nullptr);
  EXPECT_NE(AdapterOfWindow(button->Handle()), nullptr);
  EXPECT_EQ(AdapterOfWindow(vetoed->Handle()), nullptr);
  EXPECT_TRUE(label->Transparent());
  EXPECT_EQ(label->Font().Color(), kGlobalInk) << "a plain label takes the skin's font colour";
  EXPECT_EQ(skinnedLabel->Font().Color(), clRed) << "a skinned label is left to itself";

  TacMainWnd* first = AdapterOfWindow(button->Handle());
  button->RecreateWnd();
  form->Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(static_cast<TControl*>(button)), 1);
  TacMainWnd* again = AdapterOfWindow(button->Handle());
  ASSERT_NE(again, nullptr) << "adapted again";
  EXPECT_FALSE(again->Detached);
  EXPECT_EQ(provider->ControlAdapter()->Count(), 1) << "one item a control: " << (first == again ? "same" : "new");
  EXPECT_TRUE(shown.empty());
}

// The skin's removal gives the form back its own look; its provider stays with it and skins
// it again as soon as a skin comes, before the form is ever activated again.
TEST_F(FormProvider, RemovingTheSkinGivesTheFormBackAndANewSkinReachesItAtOnce) {
  TForm* form = ShownForm();
  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider, nullptr);
  manager->SetActive(false);
  efir::test::pumpFor(20);
  EXPECT_EQ(ProviderOfForm(form), provider) << "the provider stays with its form";
  EXPECT_EQ(form->Color(), clWhite) << "the colour the program gave it";
  form->Repaint();
  efir::test::pumpFor(20);
  efir::test::Image image = efir::test::captureWindow(form->Handle());
  EXPECT_EQ(image.at(150, 100), static_cast<COLORREF>(ColorToRGB(clWhite)));
  EXPECT_EQ(image.at(40, 35), kShape);

  manager->SetActive(true);
  efir::test::pumpFor(50);
  EXPECT_EQ(ProviderOfForm(form), provider);
  form->Repaint();
  efir::test::pumpFor(20);
  image = efir::test::captureScreenOf(form->Handle());
  EXPECT_EQ(image.at(150, 100), kFormActive) << "skinned again without an activation";
  EXPECT_EQ(image.at(40, 35), kShape);
  EXPECT_TRUE(shown.empty());
}

// The skin's colour is the form's only while a skin paints it: when the skin goes, after
// another came meanwhile, the form has the colour the program gave it and shows as a twin that
// was never skinned does.
TEST_F(FormProvider, AFormHasItsOwnColourBackOnceTheSkinGoesAsANeverSkinnedTwin) {
  constexpr TColor kOwn = 0x33210F;
  TForm* twin = ShownForm(-98, kOwn, 350);
  TForm* form = ShownForm(0, kOwn);
  ASSERT_NE(ProviderOfForm(form), nullptr);
  ASSERT_EQ(ProviderOfForm(twin), nullptr);
  ASSERT_EQ(form->Color(), kGlobal) << "the skin's colour meanwhile";
  auto shows = [](TForm* f, COLORREF colour) {
    return efir::test::captureScreenOf(f->Handle()).at(150, 100) == colour;
  };
  manager->SetSkinName("Forms2");
  ASSERT_TRUE(efir::test::pumpUntil([&] { return shows(form, 0x2080C0); }, 2000)) << "the second skin shows";

  manager->SetActive(false);
  EXPECT_TRUE(efir::test::pumpUntil([&] { return shows(form, kOwn); }, 2000));
  EXPECT_EQ(form->Color(), twin->Color());
  EXPECT_EQ(form->ParentColor(), twin->ParentColor());
  const efir::test::Image shown = efir::test::captureScreenOf(form->Handle());
  const efir::test::Image plain = efir::test::captureScreenOf(twin->Handle());
  for (POINT p : {POINT{150, 100}, POINT{5, 140}, POINT{40, 35}})
    EXPECT_EQ(shown.at(p.x, p.y), plain.at(p.x, p.y)) << p.x << "," << p.y;
  EXPECT_EQ(plain.at(150, 100), kOwn) << "the twin shows the colour itself";
}

// The form's own colour comes back as well when the global colour is switched off under the
// skin (switched on again, the skin's is the form's again), and the provider freed leaves the
// form with the colour (the last the program gave it), the window menu and the shape of a
// never-skinned twin.
TEST_F(FormProvider, TheGlobalColourSwitchedOffOrTheProviderFreedGiveTheFormsOwnLookBack) {
  constexpr TColor kOwn = 0x33210F;
  TForm* twin = ShownForm(-98, kOwn, 350, bsSizeable);
  TForm* form = ShownForm(0, kOwn, 100, bsSizeable);
  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider, nullptr);
  ASSERT_EQ(form->Color(), kGlobal);
  auto windowMenu = [](TForm* f) { return (GetWindowLongPtrW(f->Handle(), GWL_STYLE) & WS_SYSMENU) != 0; };
  ASSERT_TRUE(windowMenu(twin));
  ASSERT_FALSE(windowMenu(form)) << "the skin draws the caption buttons";
  provider->SetUseGlobalColor(false);
  EXPECT_EQ(form->Color(), twin->Color()) << "the global colour off";
  provider->SetUseGlobalColor(true);
  EXPECT_EQ(form->Color(), kGlobal) << "and on again";
  // The program gives both forms another colour under the skin: that one is the form's own now.
  for (TForm* f : {form, twin}) f->SetColor(static_cast<TColor>(0x406080));

  provider->Free();
  EXPECT_EQ(form->Color(), twin->Color()) << "the provider freed";
  EXPECT_EQ(form->ParentColor(), twin->ParentColor());
  EXPECT_EQ(windowMenu(form), windowMenu(twin));
  efir::gdi::Object<HRGN> region(CreateRectRgn(0, 0, 0, 0));
  EXPECT_EQ(GetWindowRgn(form->Handle(), region.get()), GetWindowRgn(twin->Handle(), region.get()))
      << "the window's shape";
}

// A popup menu of the form that the program draws itself, with its own animation, is the
// program's again once the skin goes, as a twin made with the same values that no skin took;
// so is the owner drawing or animation the program gives it while the skin is on, the skin's
// own values (read from the skinned menu) or others.
TEST_F(FormProvider, APopupMenuTheProgramDrawsItselfIsItsOwnAgainOnceTheSkinGoes) {
  TForm* form = ShownForm();
  ASSERT_NE(ProviderOfForm(form), nullptr);
  struct Look {
    bool OwnerDraw;
    TMenuAnimation Animation;
  };
  const struct Case {
    const char* Name;
    std::optional<Look> Before;
    // Nothing: the skinned menu's own, as the skin set them.
    std::optional<Look> While;
    bool SetWhile;
  } cases[] = {
      {"its own look before the skin", Look{true, maTopToBottom | maNone}, {}, false},
      {"the skin's look set while skinned", {}, {}, true},
      {"its own look before, the skin's set while skinned", Look{false, maLeftToRight}, {}, true},
      {"another look set while skinned", {}, Look{false, maBottomToTop}, true},
  };
  struct Pair {
    TPopupMenu* Popup;
    TMenuItem* Item;
    std::unique_ptr<TPopupMenu> Twin;
  };
  std::vector<Pair> pairs;
  for (const Case& c : cases) {
    Pair pair{new TPopupMenu(form), nullptr, std::make_unique<TPopupMenu>(nullptr)};
    pair.Item = new TMenuItem(pair.Popup);
    pair.Item->SetCaption("One");
    pair.Popup->Items()->Add(pair.Item);
    if (c.Before)
      for (TPopupMenu* menu : {pair.Popup, pair.Twin.get()}) {
        menu->SetOwnerDraw(c.Before->OwnerDraw);
        menu->SetMenuAnimation(c.Before->Animation);
      }
    pairs.push_back(std::move(pair));
  }
  manager->SetSkinName("Forms2");
  efir::test::pumpFor(50);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    ASSERT_TRUE(MeasuredBySkinnedMenus(pairs[i].Item)) << c.Name << ": the skin took it";
    if (!c.SetWhile) continue;
    const Look skins{pairs[i].Popup->OwnerDraw(), pairs[i].Popup->MenuAnimation()};
    const Look given = c.While.value_or(skins);
    for (TPopupMenu* menu : {pairs[i].Popup, pairs[i].Twin.get()}) {
      menu->SetOwnerDraw(given.OwnerDraw);
      menu->SetMenuAnimation(given.Animation);
    }
  }

  manager->SetActive(false);
  efir::test::pumpFor(20);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(pairs[i].Popup->OwnerDraw(), pairs[i].Twin->OwnerDraw()) << cases[i].Name;
    EXPECT_EQ(pairs[i].Popup->MenuAnimation(), pairs[i].Twin->MenuAnimation()) << cases[i].Name;
  }
}

// The provider turns the form's double buffering off while it has the form; freed, it gives
// the form what the program last gave it, as on a twin no provider took given the same values
// in the same order: the program's own from before, or what it set while the skin was on,
// the provider's own value included.
TEST_F(FormProvider, TheProviderFreedLeavesTheFormsDoubleBufferingAsTheProgramLastSetIt) {
  const struct Case {
    const char* Name;
    bool Before;
    std::optional<bool> While;
  } cases[] = {
      {"on before, nothing while skinned", true, {}},
      {"on before, the provider's off set while skinned", true, false},
      {"off before, on set while skinned", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TForm* forms[2];
    for (int i = 0; i < 2; ++i) {
      forms[i] = efir::Construct<TForm>(nullptr);
      made.push_back(forms[i]);
      forms[i]->SetTag(i == 0 ? 0 : -98);  // the second never skinned
      forms[i]->SetBorderStyle(bsNone);
      forms[i]->SetBounds(100 + 250 * i, 100, 200, 150);
      forms[i]->SetDoubleBuffered(c.Before);
      forms[i]->Show();
      SetForegroundWindow(forms[i]->Handle());
      efir::test::pumpFor(50);
    }
    TsSkinProvider* provider = ProviderOfForm(forms[0]);
    ASSERT_NE(provider, nullptr);
    ASSERT_EQ(ProviderOfForm(forms[1]), nullptr);
    ASSERT_FALSE(forms[0]->DoubleBuffered()) << "off while the provider has the form";
    if (c.While)
      for (TForm* f : forms) f->SetDoubleBuffered(*c.While);
    provider->Free();
    EXPECT_EQ(forms[0]->DoubleBuffered(), forms[1]->DoubleBuffered());
  }
}

// Counts the skin changes a control hears, in front of whatever procedure it has now.
void CountNewSkins(TControl* control, std::map<TControl*, int>& counts) {
  TWndMethod previous = control->WindowProc();
  control->SetWindowProc([control, previous, &counts](TMessage& m) {
    if (m.Msg == SM_ALPHACMD && SkinSubCommand(m.WParam) == SKC_NEWSKIN) ++counts[control];
    previous(m);
  });
}

TEST_F(FormProvider, EachFormAndControlHearsASkinChangeOnce) {
  TForm* form = ShownForm();
  ASSERT_NE(ProviderOfForm(form), nullptr);
  auto* skinned = efir::Place(new TsButton(form), form, 10, 60, 80, 24);
  auto* plain = efir::Place(new TButton(form), form, 10, 90, 80, 24);
  auto* panel = efir::Place(new TPanel(form), form, 100, 60, 90, 60);
  auto* inner = efir::Place(new TsButton(panel), panel, 5, 5, 70, 24);
  TForm* other = ShownForm();
  efir::test::pumpFor(30);
  std::map<TControl*, int> counts;
  for (TControl* c : std::initializer_list<TControl*>{form, skinned, plain, panel, inner, other}) CountNewSkins(c, counts);
  manager->SetSkinName("Forms2");
  efir::test::pumpFor(30);
  const struct {
    const char* Name;
    TControl* Control;
  } expected[] = {{"form", form}, {"skinned button", skinned}, {"plain button", plain},
                  {"panel", panel}, {"button on the panel", inner}, {"other form", other}};
  for (const auto& e : expected) EXPECT_EQ(counts[e.Control], 1) << e.Name;
  EXPECT_TRUE(shown.empty());
}

// A window filled with the colour it is given, which it shows when it paints.
class TMarkWindow : public TWinControl {
 public:
  using TWinControl::TWinControl;
  void SetMark(COLORREF colour) {
    mark_ = colour;
    Invalidate();
  }

 protected:
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_ERASEBKGND) {
      message.Result = 1;
      return;
    }
    if (message.Msg != WM_PAINT) return TWinControl::WndProc(message);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(Handle(), &ps);
    const RECT all{0, 0, Width(), Height()};
    HBRUSH brush = CreateSolidBrush(mark_);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    EndPaint(Handle(), &ps);
  }

 private:
  COLORREF mark_ = 0;
};

// A skin change turns the forms' redraw off and gives it back to the very forms it took it
// from, whatever became of them meanwhile: a form minimized or hidden while the change runs,
// or the whole program minimized, paints again once it is back.
TEST_F(FormProvider, AFormOrTheProgramGoneDuringASkinChangePaintsAgainOnceBack) {
  TForm* main = nullptr;
  TForm* second = nullptr;
  Application.CreateForm(main);
  Application.CreateForm(second);
  ASSERT_EQ(Application.MainForm(), main);
  struct Free {
    TForm* Forms[2];
    ~Free() {
      for (TForm* form : Forms) form->Free();
    }
  } free{{second, main}};
  main->SetBounds(40, 40, 200, 150);
  second->SetBorderStyle(bsNone);
  second->SetBounds(300, 100, 200, 150);
  for (TForm* form : {main, second}) {
    form->Show();
    SetForegroundWindow(form->Handle());
    efir::test::pumpFor(50);
  }
  TsSkinProvider* provider = ProviderOfForm(second);
  ASSERT_NE(provider, nullptr);
  ASSERT_NE(ProviderOfForm(main), nullptr);
  auto* mark = efir::Place(new TMarkWindow(second), second, 10, 10, 30, 30);
  efir::test::pumpFor(50);
  HWND mainWindow = main->Handle(), secondWindow = second->Handle();
  struct Case {
    const char* Name;
    std::function<void()> Away, Back;
    bool OutOfSight;  // the form is off the screen until it is back
  };
  const Case cases[] = {
      {"the program minimized", [] { Application.Minimize(); },
       [=] { SendMessageW(mainWindow, WM_SYSCOMMAND, SC_RESTORE, 0); }, false},
      {"the form minimized", [=] { ShowWindow(secondWindow, SW_MINIMIZE); },
       [=] { ShowWindow(secondWindow, SW_RESTORE); }, true},
      {"the form hidden", [=] { second->Hide(); }, [=] { second->Show(); }, true},
  };
  const TColor marks[] = {0x00FF00, 0xFF00FF, 0x00FFFF};
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].Name);
    // The change is under way (the forms' redraw is off) when the form or the program goes.
    bool gone = false;
    TWndMethod previous = main->WindowProc();
    main->SetWindowProc([&, previous](TMessage& m) {
      if (!gone && m.Msg == SM_ALPHACMD && SkinSubCommand(m.WParam) == SKC_NEWSKIN) {
        gone = true;
        EXPECT_TRUE(provider->SkinChangeRunning());
        cases[i].Away();
      }
      previous(m);
    });
    manager->SetSkinName(i % 2 ? "Forms" : "Forms2");
    main->SetWindowProc(previous);
    ASSERT_TRUE(gone);
    EXPECT_FALSE(provider->SkinChangeRunning()) << "the change is over for the form";
    efir::test::pumpFor(50);
    if (cases[i].OutOfSight) {
      EXPECT_NE(GetAncestor(WindowFromPoint({400, 175}), GA_ROOT), secondWindow) << "out of sight meanwhile";
    }
    cases[i].Back();
    efir::test::pumpFor(100);
    ASSERT_FALSE(IsIconic(mainWindow));
    ASSERT_FALSE(IsIconic(secondWindow));
    EXPECT_TRUE(IsWindowVisible(secondWindow));
    // A new colour on the form: it shows once the form paints.
    mark->SetMark(marks[i]);
    efir::test::pumpFor(100);
    EXPECT_EQ(efir::test::captureScreenOf(secondWindow).at(25, 25), marks[i]) << "the form paints";
  }
  EXPECT_TRUE(shown.empty());
}

// A page the program fills when it is first shown: its controls are skinned like the rest.
TEST_F(FormProvider, ControlsMadeOnAChangeOfPageAreAdapted) {
  TForm* form = ShownForm();
  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider, nullptr);
  ASSERT_NE(provider->ControlAdapter(), nullptr);
  auto* pages = efir::Place(new TPageControl(form), form, 10, 60, 180, 80);
  TTabSheet* sheets[2];
  for (int i = 0; i < 2; ++i) {
    sheets[i] = new TTabSheet(form);
    sheets[i]->SetPageControl(pages);
    sheets[i]->SetCaption(i == 0 ? "First" : "Second");
  }
  pages->SetActivePage(sheets[0]);
  TButton* made = nullptr;
  pages->OnChange = [&](TObject*) {
    if (!made && pages->ActivePage() == sheets[1]) made = efir::Place(new TButton(form), sheets[1], 5, 5, 80, 24);
  };
  efir::test::pumpFor(50);
  RECT tab;
  ASSERT_TRUE(SendMessageW(pages->Handle(), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab)));
  MapWindowPoints(pages->Handle(), nullptr, reinterpret_cast<POINT*>(&tab), 2);
  const POINT centre{(tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2};
  efir::test::dragMouse(centre, centre, 1);
  ASSERT_TRUE(efir::test::pumpUntil([&] { return made != nullptr; }, 2000)) << "the click changed the page";
  efir::test::pumpFor(30);
  EXPECT_NE(AdapterOfWindow(made->Handle()), nullptr);
  EXPECT_TRUE(shown.empty());
}

// With a provider the form is drawn from the skin: its key colour is nowhere, so the overlay
// of the skin-change animation never shows it, and the form looks the same before and after.
TEST_F(FormProvider, AColourKeyedFormsOverlayNeverShowsTheKeyColour) {
  auto* form = efir::Construct<TForm>(nullptr);
  made.push_back(form);
  form->SetBorderStyle(bsNone);
  form->SetBounds(60, 60, 120, 80);
  form->SetTransparentColorValue(clLime);
  form->SetTransparentColor(true);
  form->SetColor(clLime);
  auto* panel = efir::Place(new TPanel(form), form, 0, 0, 60, 80);
  panel->SetColor(clRed);
  panel->SetBevelOuter(bvNone);
  form->Show();
  SetForegroundWindow(form->Handle());
  efir::test::pumpFor(50);
  ASSERT_NE(ProviderOfForm(form), nullptr);
  SendMessageW(form->Handle(), WM_SETREDRAW, FALSE, 0);
  std::vector<COLORREF> keyArea;
  AnimationFrameShown = [&](HWND, int) {
    efir::test::pumpFor(30);
    keyArea.push_back(efir::test::captureScreen({60, 60, 180, 140}).at(100, 40));
  };
  SkinChangeAnimating = true;
  AnimateFormAppearance(form, 40);
  SkinChangeAnimating = false;
  AnimationFrameShown = nullptr;
  efir::test::pumpFor(50);
  const COLORREF after = efir::test::captureScreen({60, 60, 180, 140}).at(100, 40);
  EXPECT_NE(after, RGB(0, 255, 0));
  ASSERT_FALSE(keyArea.empty());
  for (size_t i = 0; i < keyArea.size(); ++i) {
    EXPECT_NE(keyArea[i], RGB(0, 255, 0)) << "frame " << i;
    EXPECT_EQ(keyArea[i], after) << "frame " << i;
  }
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  EXPECT_TRUE(shown.empty());
}

}  // namespace
