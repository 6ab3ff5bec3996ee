// A form activated again gives the keys back to the control that had them: after another
// window was clicked, after a minimize and restore as the task bar does them, after a modal
// window or a message box closed, and inside an MDI parent for its active child. A form shown
// (again) starts at its first control in tab order, or the one it names, with the focus mark
// showing; Enter and Esc press its default and cancel buttons.
#include "framework/controls/image.h"
#include "framework/controls/stdctrls.h"
#include "framework/tests/ui_fixture.h"
#include "tests/support/capture.h"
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

// An edit of the width the forms here give them, `top` pixels down.
TEdit* EditAt(TForm* form, int top) { return efir::Place(new TEdit(form), form, 10, top, 150, 22); }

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
  EditsForm made{form, EditAt(form, 10), EditAt(form, 50)};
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

// A dialog of two edits above a default "OK" and a cancel button, over the form `owner`.
struct ButtonsDialog {
  TForm* form;
  TEdit* first;
  TEdit* second;
  TButton* ok;
};

ButtonsDialog NewButtonsDialog(TForm* owner) {
  auto* form = efir::Construct<TForm>(owner);
  form->SetBounds(80, 80, 260, 170);
  ButtonsDialog made{form, EditAt(form, 10), EditAt(form, 40), efir::Place(new TButton(form), form, 10, 80, 80, 26)};
  made.ok->SetCaption("OK");
  made.ok->SetDefault(true);
  made.ok->SetModalResult(mrOk);
  auto* cancel = efir::Place(new TButton(form), form, 100, 80, 80, 26);
  cancel->SetCaption("Отмена");
  cancel->SetCancel(true);
  cancel->SetModalResult(mrCancel);
  return made;
}

TEST_F(UiFocusReturn, TheEditWithTheKeysHasThemAgainAfterTheFormIsActivatedAgain) {
  EditsForm f = NewEditsForm(nullptr);
  OtherWindow other;
  HWND wnd = f.form->Handle();
  ButtonsDialog dialog = NewButtonsDialog(f.form);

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
           ClickInside(dialog.second->Handle(), 5, 5);
           EXPECT_EQ(GetFocus(), dialog.second->Handle()) << "the modal window had the keys";
           efir::test::pressKey(VK_ESCAPE);
         });
         EXPECT_EQ(dialog.form->ShowModal(), mrCancel);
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

// A control that can no longer take the keys (hidden, disabled or freed) hands them to the
// first control in tab order, as a dialog of the system does: on the form itself no key acts.
TEST_F(UiFocusReturn, AControlThatCannotTakeTheKeysHandsThemToTheFirstInTabOrder) {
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
    EXPECT_EQ(GetFocus(), f.first->Handle());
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

// Shows `form` modally and runs `inside` once it shows; returns how it was closed.
TModalResult WhileShownModally(TForm* form, std::function<void()> inside) {
  Application.QueueCall([form, inside = std::move(inside)] {
    pumpFor(60);
    inside();
  });
  return form->ShowModal();
}

HWND Focus() { return GetFocus(); }

// Each showing starts at the first edit: after typing there and closing by a click on "OK",
// after the keys were left in the second edit, and when shown modelessly again; Enter in an
// edit presses the default button and Esc the cancel button. A form that names its start
// control starts there instead.
TEST_F(UiFocusReturn, EachShowingStartsAtTheFirstControlAndEnterAndEscPressTheButtons) {
  EditsForm main = NewEditsForm(nullptr);
  ButtonsDialog d = NewButtonsDialog(main.form);

  EXPECT_EQ(WhileShownModally(d.form, [&] {
              EXPECT_EQ(Focus(), d.first->Handle());
              efir::test::typeText(L"ab");
              pumpFor(60);
              EXPECT_EQ(d.first->Text(), "ab") << "typing reached the first edit";
              clickMouse(centre(ScreenRect(d.ok->Handle())));
              pumpFor(120);
            }),
            mrOk);
  EXPECT_EQ(WhileShownModally(d.form, [&] {
              EXPECT_EQ(Focus(), d.first->Handle()) << "not OK, the control that closed it";
              efir::test::pressKey(VK_RETURN);
              pumpFor(120);
            }),
            mrOk);
  EXPECT_EQ(WhileShownModally(d.form, [&] {
              EXPECT_EQ(Focus(), d.first->Handle());
              ClickInside(d.second->Handle(), 5, 5);
              ASSERT_EQ(Focus(), d.second->Handle());
              efir::test::pressKey(VK_ESCAPE);
              pumpFor(120);
            }),
            mrCancel);

  d.form->Show();
  pumpFor(120);
  EXPECT_EQ(Focus(), d.first->Handle()) << "shown modelessly";
  ClickInside(d.second->Handle(), 8, 5);
  ASSERT_EQ(Focus(), d.second->Handle());
  d.form->Hide();
  pumpFor(60);
  d.form->Show();
  pumpFor(120);
  EXPECT_EQ(Focus(), d.first->Handle()) << "shown modelessly again";
  d.form->Hide();
  pumpFor(60);

  d.form->SetStartControl(d.second);
  EXPECT_EQ(WhileShownModally(d.form, [&] {
              EXPECT_EQ(Focus(), d.second->Handle()) << "the start control the form names";
              efir::test::pressKey(VK_ESCAPE);
              pumpFor(120);
            }),
            mrCancel);
  main.form->Free();
}

// Enter and Esc in a form without default and cancel buttons click the controls it names
// for them (a borderless box's close picture), and nothing when it names none.
TEST_F(UiFocusReturn, EnterAndEscClickTheControlsAFormNamesForThem) {
  EditsForm f = NewEditsForm(nullptr);
  int accepted = 0, cancelled = 0;
  auto picture = [&](int& clicks) {
    auto* image = new TImage(f.form);
    image->SetParent(f.form);
    image->SetBounds(200, 10, 20, 20);
    image->OnClick = [&clicks](TObject*) { ++clicks; };
    return image;
  };
  TImage* acceptPicture = picture(accepted);
  TImage* cancelPicture = picture(cancelled);
  ClickInside(f.first->Handle(), 5, 5);
  ASSERT_EQ(Focus(), f.first->Handle());
  efir::test::pressKey(VK_RETURN);
  efir::test::pressKey(VK_ESCAPE);
  pumpFor(60);
  EXPECT_EQ(accepted + cancelled, 0) << "none named";
  f.form->SetDefaultControl(acceptPicture);
  f.form->SetCancelControl(cancelPicture);
  efir::test::pressKey(VK_RETURN);
  pumpFor(60);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(cancelled, 0);
  efir::test::pressKey(VK_ESCAPE);
  pumpFor(60);
  EXPECT_EQ(accepted, 1);
  EXPECT_EQ(cancelled, 1);
  f.form->Free();
}

// The first control of a form just shown shows its focus mark: read from the screen, it
// differs from its twin beside it, which has not the keys; once Tab has moved the keys to the
// twin, the two have swapped looks.
TEST_F(UiFocusReturn, TheControlAShownFormStartsAtShowsItsFocusMark) {
  auto* form = efir::Construct<TForm>(nullptr);
  form->SetBounds(40, 40, 260, 120);
  auto button = [form](int left) {
    auto* b = new TButton(form);
    b->SetParent(form);
    b->SetBounds(left, 20, 100, 30);
    b->SetCaption("Кнопка");
    return b;
  };
  TButton* first = button(10);
  TButton* twin = button(130);
  form->Show();
  pumpFor(200);
  ASSERT_EQ(Focus(), first->Handle());
  const efir::test::Image marked = efir::test::captureScreenOf(first->Handle());
  const efir::test::Image plain = efir::test::captureScreenOf(twin->Handle());
  EXPECT_GT(efir::test::differingPixels(marked, plain), 10) << "the mark shows";
  efir::test::pressKey(VK_TAB);
  pumpFor(200);
  ASSERT_EQ(Focus(), twin->Handle());
  EXPECT_EQ(efir::test::differingPixels(efir::test::captureScreenOf(first->Handle()), plain), 0);
  EXPECT_EQ(efir::test::differingPixels(efir::test::captureScreenOf(twin->Handle()), marked), 0);
  form->Free();
}

}  // namespace
