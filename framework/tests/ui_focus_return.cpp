// A form activated again gives the keys back to the control that had them: after another
// window was clicked, after a minimize and restore as the task bar does them, after a modal
// window or a message box closed, and inside an MDI parent for its active child.
#include "framework/controls/stdctrls.h"
#include "framework/tests/ui_fixture.h"
#include "tests/support/window.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using UiFocusReturn = efir::test::UiTest;
using efir::test::centre;
using efir::test::clickMouse;
using efir::test::pumpFor;

RECT ScreenRect(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return r;
}

// A click on the window's client area at (x, y) from its top left corner.
void ClickInside(HWND wnd, int x, int y) {
  POINT p{x, y};
  ClientToScreen(wnd, &p);
  clickMouse(p);
  pumpFor(120);
}

// A form with a caption and two edits; the second has the keys, given by a click.
struct EditsForm {
  TForm* form;
  TEdit* first;
  TEdit* second;
};

EditsForm NewEditsForm(TComponent* owner, TFormStyle style = fsNormal) {
  auto* form = efir::Construct<TForm>(owner);
  form->SetFormStyle(style);
  form->SetBounds(20, 20, 300, 200);
  auto place = [form](int top) {
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, top, 150, 22);
    return edit;
  };
  EditsForm made{form, place(10), place(50)};
  form->Show();
  pumpFor(100);
  return made;
}

// Another program's window beside the form, for the user to click.
class OtherWindow {
 public:
  OtherWindow() : window_(160, 120, [](HDC, const RECT&) {}) {
    SetWindowPos(window_.handle(), HWND_TOP, 420, 40, 160, 120, SWP_NOACTIVATE);
  }
  void Click() {
    clickMouse(centre(ScreenRect(window_.handle())));
    pumpFor(120);
  }
  HWND Handle() const { return window_.handle(); }

 private:
  efir::test::TestWindow window_;
};

TEST_F(UiFocusReturn, TheEditWithTheKeysHasThemAgainAfterTheFormIsActivatedAgain) {
  EditsForm f = NewEditsForm(nullptr);
  OtherWindow other;
  HWND wnd = f.form->Handle();
  auto* dialog = efir::Construct<TForm>(f.form);
  dialog->SetBounds(60, 60, 200, 120);
  auto* dialogEdit = new TEdit(dialog);
  dialogEdit->SetParent(dialog);
  dialogEdit->SetBounds(10, 10, 120, 22);
  auto* cancel = new TButton(dialog);
  cancel->SetParent(dialog);
  cancel->SetBounds(10, 50, 80, 24);
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);

  struct Way {
    const char* name;
    std::function<void()> leaveAndReturn;
  };
  const Way ways[] = {
      {"another window clicked, then the form's empty client area",
       [&] {
         other.Click();
         ASSERT_EQ(GetActiveWindow(), other.Handle());
         ClickInside(wnd, 250, 150);
       }},
      {"another window clicked, then the form's caption",
       [&] {
         other.Click();
         RECT r = ScreenRect(wnd);
         clickMouse({r.left + 200, r.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2});
         pumpFor(120);
       }},
      {"another window activated, then the form, as the task switcher does",
       [&] {
         SetForegroundWindow(other.Handle());
         pumpFor(60);
         SetForegroundWindow(wnd);
         pumpFor(120);
       }},
      {"minimized and restored as the task bar does",
       [&] {
         PostMessageW(wnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
         pumpFor(120);
         ASSERT_TRUE(IsIconic(wnd));
         PostMessageW(wnd, WM_SYSCOMMAND, SC_RESTORE, 0);
         pumpFor(120);
         ASSERT_FALSE(IsIconic(wnd));
       }},
      {"a modal window shown over it and closed with Esc",
       [&] {
         Application.QueueCall([&] {
           ClickInside(dialogEdit->Handle(), 5, 5);
           EXPECT_EQ(GetFocus(), dialogEdit->Handle()) << "the modal window had the keys";
           efir::test::pressKey(VK_ESCAPE);
         });
         EXPECT_EQ(dialog->ShowModal(), mrCancel);
         pumpFor(120);
       }},
      {"a message box shown over it and answered",
       [&] {
         efir::test::answeringMessageBoxes(IDOK, [&] { MessageBoxW(wnd, L"Сохранено", L"", MB_OK); });
         pumpFor(120);
       }},
  };
  int x = 5;
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    // Each time elsewhere: two clicks in one place would be a double click, which an edit
    // takes without taking the keys.
    ClickInside(f.second->Handle(), x += 25, 5);
    ASSERT_EQ(GetFocus(), f.second->Handle()) << "the click gave the second edit the keys";
    way.leaveAndReturn();
    EXPECT_EQ(GetActiveWindow(), wnd);
    EXPECT_EQ(GetFocus(), f.second->Handle());
    efir::test::pressKey('Q');
    pumpFor(60);
    EXPECT_EQ(f.second->Text(), "q") << "a key lands in the edit";
    EXPECT_EQ(f.first->Text(), "");
    f.second->SetText("");
  }
  f.form->Free();
}

// A control that can no longer take the keys (hidden, disabled or freed) leaves them with
// the form, as before.
TEST_F(UiFocusReturn, AControlThatCannotTakeTheKeysLeavesThemWithTheForm) {
  OtherWindow other;
  const std::function<void(TEdit*)> losses[] = {
      [](TEdit* e) { e->SetVisible(false); },
      [](TEdit* e) { e->SetEnabled(false); },
      [](TEdit* e) { e->Free(); },
  };
  for (const auto& lose : losses) {
    EditsForm f = NewEditsForm(nullptr);
    ClickInside(f.second->Handle(), 5, 5);
    ASSERT_EQ(GetFocus(), f.second->Handle());
    other.Click();
    lose(f.second);
    SetForegroundWindow(f.form->Handle());
    pumpFor(120);
    EXPECT_EQ(GetActiveWindow(), f.form->Handle());
    EXPECT_EQ(GetFocus(), f.form->Handle());
    f.form->Free();
  }
  EXPECT_TRUE(shown.empty());
}

// Inside an MDI parent each child keeps its own: the parent activated again gives the keys to
// its active child's edit, and a child activated again to its own.
TEST_F(UiFocusReturn, AnMdiChildKeepsItsEditWhenTheParentOrTheChildIsActivatedAgain) {
  auto* parent = efir::Construct<TForm>(nullptr);
  parent->SetFormStyle(fsMDIForm);
  parent->SetBounds(20, 20, 380, 330);
  parent->Show();
  EditsForm a = NewEditsForm(parent, fsMDIChild);
  EditsForm b = NewEditsForm(parent, fsMDIChild);
  a.form->SetBounds(0, 0, 200, 140);
  b.form->SetBounds(160, 150, 200, 120);
  OtherWindow other;
  pumpFor(100);

  ClickInside(a.second->Handle(), 5, 5);
  ASSERT_EQ(parent->ActiveMDIChild(), a.form);
  ASSERT_EQ(GetFocus(), a.second->Handle());
  other.Click();
  ClickInside(parent->ClientHandle(), 300, 10);
  EXPECT_EQ(GetActiveWindow(), parent->Handle());
  EXPECT_EQ(GetFocus(), a.second->Handle()) << "the parent activated again";

  ClickInside(b.first->Handle(), 5, 5);
  ASSERT_EQ(parent->ActiveMDIChild(), b.form);
  ASSERT_EQ(GetFocus(), b.first->Handle());
  RECT caption = ScreenRect(a.form->Handle());
  clickMouse({caption.left + 60, caption.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2});
  pumpFor(120);
  EXPECT_EQ(parent->ActiveMDIChild(), a.form);
  EXPECT_EQ(GetFocus(), a.second->Handle()) << "the first child activated again";
  parent->Free();
}

}  // namespace
