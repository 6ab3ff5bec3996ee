// What the window tests share: the default exception handler's messages captured instead of
// shown, a borderless test form that is freed after each test, and the application's loop run
// while a program's test waits.
#pragma once

#include "framework/controls/application.h"
#include "framework/controls/controls.h"
#include "framework/controls/forms.h"
#include "tests/support/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace efir::test {

// A graphic control filled with one colour: where it shows on the screen tells where its
// parent painted it.
class TColourShape : public TGraphicControl {
 public:
  TColourShape(TComponent* owner, TColor colour) : TGraphicControl(owner), colour_(colour) {}

 protected:
  void Paint() override {
    Canvas().Brush().SetColor(colour_);
    RECT r{0, 0, Width(), Height()};
    Canvas().FillRect(r);
  }

 private:
  TColor colour_;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test starts with the mouse out of the way, wherever the last one left it: a cursor
    // over a new window sends it hit tests of its own (the leave tracking of a hot title
    // button asks for one at the cursor, which undoes a hit test the test sent elsewhere).
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    Application.Initialize();
    Application.ExceptionHook = [this](const std::string& message) { shown.push_back(message); };
  }
  void TearDown() override {
    for (TForm* form : forms_) form->Free();
    Application.ExceptionHook = nullptr;
    Application.OnException = nullptr;
    Application.OnMessage = nullptr;
  }

  // A shown borderless form of that client size at the screen's top left corner.
  TForm* NewForm(int width = 320, int height = 240) {
    auto* form = efir::Construct<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(20, 20, width, height);
    form->Show();
    forms_.push_back(form);
    return form;
  }

  // Messages the default exception handler would have shown.
  std::vector<std::string> shown;

 private:
  std::vector<TForm*> forms_;
};

// Runs the application's loop (its message hook and the calls other threads synchronise
// included, as a program's loop runs them) until `done` or the time is up; a wait for what comes leaves out the time and
// waits as long as the machine needs (kHangMs).
inline bool PumpApplicationUntil(const std::function<bool()>& done, int timeoutMs = kHangMs) {
  for (int waited = 0; waited < timeoutMs; waited += 10) {
    Application.ProcessMessages();
    if (done()) return true;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return done();
}

// A mouse message's position parameter.
inline LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

}  // namespace efir::test
