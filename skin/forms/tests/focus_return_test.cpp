// A skinned form activated again gives the keys back to the edit that had them, with and
// without the border window: after another window was clicked, after the task switcher,
// after a minimize by its skinned title button and a restore as the task bar does it, after
// a modal form closed; and in a skinned MDI parent, to its active child's edit.
#include <gtest/gtest.h>

#include <functional>

#include "framework/controls/stdctrls.h"
#include "skin/engine/manager/skin_startup.h"
#include "skin/forms/frames/border_form.h"
#include "skin/forms/tests/mdi_fixtures.h"

namespace {

using namespace efir::test::mdi;
using efir::test::clickMouse;
using efir::test::pumpFor;

// A click on the window's client area at (x, y) from its top left corner.
void ClickInside(HWND wnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(wnd, &p);
  clickMouse(p);
  pumpFor(150);
}

class SkinnedFocusReturn : public MdiAndMenuLine, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    MdiAndMenuLine::SetUp();
    if (GetParam() && !ShadowPngActive) StartSkinEngine();  // the built-in shadow: margins round the frame
    manager->SetExtendedBorders(GetParam());
    other = std::make_unique<efir::test::TestWindow>(160, 120, [](HDC, const RECT&) {});
    SetWindowPos(other->handle(), HWND_TOP, 900, 600, 160, 120, SWP_NOACTIVATE);
  }
  void TearDown() override {
    other.reset();
    MdiAndMenuLine::TearDown();
  }

  // Two edits on `form`, one above the other; returns the second.
  TEdit* PlaceEdits(TForm* form) {
    for (int top : {10, 50}) {
      auto* edit = new TEdit(form);
      edit->SetBounds(10, top, 150, 22);
      edit->SetParent(form);
      second = edit;
    }
    pumpFor(100);
    return second;
  }

  void ClickOther() {
    RECT r{};
    GetWindowRect(other->handle(), &r);
    clickMouse(efir::test::centre(r));
    pumpFor(150);
    ASSERT_EQ(GetActiveWindow(), other->handle());
  }

  std::unique_ptr<efir::test::TestWindow> other;
  TEdit* second = nullptr;
};

TEST_P(SkinnedFocusReturn, TheEditHasTheKeysAgainAfterTheFormIsActivatedAgain) {
  TForm* form = NewForm(fsNormal, nullptr, {140, 120, 520, 400});
  ShowInFront(form);
  TEdit* edit = PlaceEdits(form);
  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider, nullptr) << "the form is skinned";
  ASSERT_EQ(provider->BorderWindow() != nullptr, GetParam());
  HWND wnd = form->Handle();
  TForm* dialog = NewForm(fsNormal, nullptr, {200, 160, 440, 320});
  auto* cancel = new TButton(dialog);
  cancel->SetParent(dialog);
  cancel->SetBounds(10, 10, 80, 24);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);

  const struct {
    const char* name;
    std::function<void()> leaveAndReturn;
  } ways[] = {
      {"another window clicked, then the form's client area",
       [&] {
         ClickOther();
         ClickInside(wnd, 300, 200);
       }},
      {"another window activated, then the form, as the task switcher does",
       [&] {
         SetForegroundWindow(other->handle());
         pumpFor(100);
         SetForegroundWindow(wnd);
         pumpFor(150);
       }},
      {"minimized by its title button, restored as the task bar does",
       [&] {
         const RECT r = provider->FormCaptionButtons().TitleButtonOfCode(HTMINBUTTON)->Rect;
         const POINT origin = provider->FormFrame().WindowInFrame(), centre = efir::test::centre(r);
         RECT placed{};
         GetWindowRect(wnd, &placed);
         clickMouse({placed.left + centre.x - origin.x, placed.top + centre.y - origin.y});
         pumpFor(200);
         ASSERT_TRUE(IsIconic(wnd));
         PostMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
         pumpFor(200);
         ASSERT_FALSE(IsIconic(wnd));
       }},
      {"a modal form shown over it and closed with Esc",
       [&] {
         Application.QueueCall([] { efir::test::pressKey(VK_ESCAPE); });
         EXPECT_EQ(dialog->ShowModal(), mrCancel);
         pumpFor(150);
       }},
  };
  int x = 5;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    ClickInside(edit->Handle(), x += 30, 5);  // elsewhere each time: no double click
    ASSERT_EQ(GetFocus(), edit->Handle()) << "the click gave the second edit the keys";
    way.leaveAndReturn();
    EXPECT_EQ(GetActiveWindow(), wnd);
    EXPECT_EQ(GetFocus(), edit->Handle());
  }
  EXPECT_TRUE(shown.empty());
}

TEST_P(SkinnedFocusReturn, AnMdiChildsEditHasTheKeysAgainAfterTheParentIsActivatedAgain) {
  TForm* parent = NewForm(fsMDIForm, nullptr, {60, 60, 520, 420});
  parent->HandleNeeded();
  TForm* child = NewForm(fsMDIChild, parent, {0, 0, 220, 150});
  child->Show();
  ShowInFront(parent);
  TEdit* edit = PlaceEdits(child);
  ClickInside(edit->Handle(), 20, 5);
  ASSERT_EQ(GetFocus(), edit->Handle());
  ClickOther();
  ClickInside(parent->ClientHandle(), 380, 250);
  EXPECT_EQ(GetActiveWindow(), parent->Handle());
  EXPECT_EQ(parent->ActiveMDIChild(), child);
  EXPECT_EQ(GetFocus(), edit->Handle());
  EXPECT_TRUE(shown.empty());
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutBorderWindow, SkinnedFocusReturn, ::testing::Bool());

}  // namespace
