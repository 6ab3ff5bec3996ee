// The application object: the default exception handler, the message loop and its hook, the
// main form's life.
#include "framework/controls/application.h"
#include "framework/controls/forms.h"
#include "framework/controls/stdctrls.h"
#include "framework/controls/timer.h"
#include "framework/core/exceptions.h"
#include "framework/core/text_encoding.h"
#include "framework/tests/ui_fixture.h"
#include "tests/support/window.h"

#include <gtest/gtest.h>

namespace {

using efir::test::UiTest;
using UiApplication = UiTest;

// Two clicks, of which only the first throws: the test expects the second click to reach OnClick
// as well, and the EInOutError text to appear exactly once in the fixture's shown list, so a
// failure inside the button's window procedure is reported and then dropped, not carried out
// through SendMessageW.
TEST_F(UiApplication, AFailingHandlerEndsInTheDefaultHandlerAndTheProgramGoesOn) {
  TForm* form = NewForm();
  auto* button = new TButton(form);
  button->SetParent(form);
  int clicks = 0;
  button->OnClick = [&](TObject*) {
    if (++clicks == 1) throw EInOutError("Cannot open config.txt");
  };
  SendMessageW(button->Handle(), BM_CLICK, 0, 0);
  SendMessageW(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(shown, std::vector<std::string>{"Cannot open config.txt"});

  // A timer's handler, and a plain C++ exception.
  shown.clear();
  // The timer has no owner and ticks every millisecond; its handler disables it before throwing,
  // so exactly one failure is reported however long pumpUntil keeps pumping, for at most 3000 ms.
  TTimer timer(nullptr);
  timer.SetInterval(1);
  timer.OnTimer = [&](TObject*) {
    timer.SetEnabled(false);
    throw std::runtime_error("Timer failed");
  };
  ASSERT_TRUE(efir::test::pumpUntil([&] { return !shown.empty(); }, 3000));
  EXPECT_EQ(shown, std::vector<std::string>{"Timer failed"});
  // The form's window must still exist after both failures, the click's and the timer's.
  EXPECT_TRUE(IsWindow(form->Handle()));
}

// The program's own handler takes every failure in place of the box, with the control whose
// window procedure caught it as Sender (a plain C++ exception as an Exception with its
// message); an EAbort reaches neither it nor the box; a handler that fails in turn has its own
// failure shown.
TEST_F(UiApplication, FailuresGoToOnExceptionWhenAssignedAndAnAbortNowhere) {
  TForm* form = NewForm();
  auto* button = new TButton(form);
  button->SetParent(form);
  // None leaves OnException empty, so failures go to the default box; Records appends each message
  // and tags an EInOutError by its dynamic type; Fails throws from within the handler itself.
  enum class Handler { None, Records, Fails };
  struct Case {
    const char* name;
    std::function<void()> raise;
    Handler handler;
    std::vector<std::string> handled, shown;
  };
  const auto abort = [] { throw EAbort(); };
  const auto inOut = [] { throw EInOutError("Cannot open config.txt"); };
  const Case cases[] = {
      {"abort, no handler", abort, Handler::None, {}, {}},
      {"abort, a handler", abort, Handler::Records, {}, {}},
      {"failure, no handler", inOut, Handler::None, {}, {"Cannot open config.txt"}},
      {"failure, a handler", inOut, Handler::Records, {"Cannot open config.txt (EInOutError)"}, {}},
      {"C++ exception, a handler", [] { throw std::runtime_error("Bad value"); }, Handler::Records,
       {"Bad value"}, {}},
      {"the handler fails", inOut, Handler::Fails, {}, {"Handler failed"}},
  };
  // Each case starts from an empty shown list, a fresh handled vector and a cleared OnException,
  // so that no case sees another's results.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    std::vector<std::string> handled;
    // Cleared before each case: otherwise the previous case's handler, whose captured handled
    // vector has gone, would stay assigned whenever this case sets none.
    Application.OnException = nullptr;
    if (c.handler == Handler::Records)
      Application.OnException = [&](TObject* sender, const Exception& e) {
        // Sender is expected to be the form, not the button.
        EXPECT_EQ(sender, form) << "the window whose procedure the click's notice reached";
        handled.push_back(e.Message() + (dynamic_cast<const EInOutError*>(&e) ? " (EInOutError)" : ""));
      };
    if (c.handler == Handler::Fails)
      Application.OnException = [](TObject*, const Exception&) { throw Exception("Handler failed"); };
    // The lambda captures the case by reference; this holds because SendMessageW delivers the
    // click before the loop moves on.
    button->OnClick = [&](TObject*) { c.raise(); };
    SendMessageW(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(shown, c.shown);
  }
  // Reset so that later tests get the default box again.
  Application.OnException = nullptr;
  EXPECT_TRUE(IsWindow(form->Handle()));
}

// A borderless, visible form whose OnCreate throws an EConvertError while the form is being
// constructed.
class FailingCreate : public TForm {
 public:
  explicit FailingCreate(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetBounds(30, 30, 100, 80);
    SetVisible(true);
    OnCreate = [](TObject*) { throw EConvertError("'x' is not a valid integer value"); };
  }
};

TEST_F(UiApplication, AFailingOnCreateIsReportedAndTheFormStillAppears) {
  // Construct runs the constructor and the creation phase that fires OnCreate; the test expects
  // the message to be reported and the window to be visible anyway. The form has no owner, so the
  // test frees it.
  auto* form = efir::Construct<FailingCreate>(nullptr);
  EXPECT_EQ(shown, std::vector<std::string>{"'x' is not a valid integer value"});
  EXPECT_TRUE(IsWindowVisible(form->Handle()));
  form->Free();
}

TEST_F(UiApplication, HeldMessagesAreToldOnceTogetherAfterTheWorkIsDone) {
  // From here on, messages are collected instead of shown.
  Application.HoldExceptions();
  TForm* form = NewForm();
  auto* button = new TButton(form);
  button->SetParent(form);
  button->OnClick = [](TObject*) { throw EInOutError("Не удалось прочитать config.txt"); };
  SendMessageW(button->Handle(), BM_CLICK, 0, 0);
  // Two identical click failures and one direct ShowException are expected to end up as one box,
  // with the repeated text kept once and the two texts joined by a blank line.
  SendMessageW(button->Handle(), BM_CLICK, 0, 0);  // the same text is told once
  Application.ShowException("Не удалось прочитать логотип");
  EXPECT_TRUE(shown.empty());
  // This only schedules the combined box; it appears once the next ProcessMessages runs.
  Application.ShowHeldExceptions();
  EXPECT_TRUE(shown.empty()) << "told from the next loop, not from within the work";
  Application.ProcessMessages();
  EXPECT_EQ(shown, std::vector<std::string>{
                       "Не удалось прочитать config.txt\n\nНе удалось прочитать логотип"});
  // No longer held, and nothing left over.
  shown.clear();
  // With nothing held any more, this call adds nothing, and the following ShowException shows at
  // once, as in the default mode.
  Application.ShowHeldExceptions();
  Application.ShowException("сразу");
  Application.ProcessMessages();
  EXPECT_EQ(shown, std::vector<std::string>{"сразу"});
}

// The program's boxes speak for the program: captioned with its name while one is set, though
// the title follows something else (a track), else with the title, else with the program
// file's name; a failure shows the error icon, a notice after which everything works the
// information icon.
TEST_F(UiApplication, BoxesAreCaptionedWithTheProgramsNameAndIconedByWhatHappened) {
  // The title and the hook are saved and restored at the end, because Application is shared by
  // every test.
  const std::string title = Application.Title();
  auto hook = Application.ExceptionHook;
  // Without the hook, real message boxes are raised, which seeingMessageBoxes captures.
  Application.ExceptionHook = nullptr;  // the boxes themselves
  struct Case {
    const char* boxTitle;
    const char* title;
    const wchar_t* caption;
  };
  // The box title wins over the window title; with it empty, the title is used; with both empty,
  // the program file's name framework_tests is used.
  const Case cases[] = {{"Программа", "Artist - Song", L"Программа"},
                        {"", "Программа", L"Программа"},
                        {"", "", L"framework_tests"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Application.SetBoxTitle(c.boxTitle);
    Application.SetTitle(c.title);
    // Every box is answered with IDOK, and its caption, icon and text are returned in the order
    // shown.
    const auto boxes = efir::test::seeingMessageBoxes(IDOK, [] {
      Application.ShowException("Не удалось прочитать config.txt");
      Application.ShowNotice("Показаны не все радиостанции.");
    });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(boxes[0].icon, IDI_ERROR);
    EXPECT_EQ(boxes[1].caption, c.caption);
    EXPECT_EQ(boxes[1].icon, IDI_INFORMATION);
    // The notice text is compared after fromAnsi, in the wide form the box received.
    EXPECT_EQ(boxes[1].text, efir::text::fromAnsi("Показаны не все радиостанции."));
  }
  Application.SetBoxTitle("");
  Application.SetTitle(title);
  Application.ExceptionHook = hook;
}

// A borderless, visible form that logs its close and destroy events with its own name into one
// shared static log, so the order across two forms can be checked.
class LoggingForm : public TForm {
 public:
  explicit LoggingForm(TComponent* owner) : TForm(owner) {
    SetBorderStyle(bsNone);
    SetBounds(40, 40, 120, 90);
    SetVisible(true);
    OnClose = [this](TObject*, TCloseAction&) { log.push_back(Name() + " close"); };
    OnDestroy = [this](TObject*) { log.push_back(Name() + " destroy"); };
  }
  static std::vector<std::string> log;
};
std::vector<std::string> LoggingForm::log;

// CreateForm fills in these pointers; the first form created becomes MainForm, as the assertion
// below checks.
LoggingForm* MainWindow;
LoggingForm* SecondWindow;

TEST_F(UiApplication, ClosingASecondFormHidesItAndClosingTheMainFormEndsRun) {
  LoggingForm::log.clear();
  Application.SetTitle("Эфирушка Плюс");
  Application.CreateForm(MainWindow);
  Application.CreateForm(SecondWindow);
  MainWindow->SetName("main");
  SecondWindow->SetName("second");
  ASSERT_EQ(Application.MainForm(), MainWindow);
  SecondWindow->Show();

  wchar_t text[64] = {};
  GetWindowTextW(MainWindow->Handle(), text, 64);
  // The main form's window text is expected to equal the application title.
  EXPECT_EQ(std::wstring(text), L"Эфирушка Плюс") << "the task bar shows the title";

  bool secondHidden = false;
  // The call runs from inside Run's loop: closing the second form only hides it, while closing the
  // main form ends Run.
  Application.QueueCall([&] {
    SecondWindow->Close();
    secondHidden = !IsWindowVisible(SecondWindow->Handle());
    MainWindow->Close();
  });
  Application.Run();
  EXPECT_TRUE(secondHidden);
  // Both close events come first, then the second form is destroyed before the main one;
  // afterwards Application owns no components and has no main form.
  EXPECT_EQ(LoggingForm::log,
            (std::vector<std::string>{"second close", "main close", "second destroy", "main destroy"}));
  EXPECT_EQ(Application.MainForm(), nullptr);
  EXPECT_EQ(Application.ComponentCount(), 0);
  Application.SetTitle("");
}

// A program told to end twice (a close command after the loop has seen the end) ends once:
// a program run again afterwards lasts until its own end.
TEST_F(UiApplication, EndingTwiceLeavesNothingForTheNextRun) {
  Application.CreateForm(MainWindow);
  MainWindow->Close();
  // Pumps in 10 ms steps, for at most kHangMs, until the first close has made the program
  // terminate.
  for (int waited = 0; waited < efir::test::kHangMs && !Application.Terminated(); waited += 10) {
    Application.ProcessMessages();
    Sleep(10);
  }
  ASSERT_TRUE(Application.Terminated());
  // This second close arrives after termination; the Run that follows is expected to return and
  // leave Terminated false.
  MainWindow->Close();
  Application.Run();
  ASSERT_FALSE(Application.Terminated());

  Application.CreateForm(MainWindow);
  TTimer timer(nullptr);
  timer.SetInterval(20);
  int ticks = 0;
  timer.OnTimer = [&](TObject*) {
    if (++ticks == 1) MainWindow->Close();
  };
  // The new main form is closed on the first 20 ms tick; ticks equal to 1 shows that Run lasted
  // until that tick, instead of ending on a leftover end request.
  Application.Run();
  EXPECT_EQ(ticks, 1) << "the second run ended before its timer";
  EXPECT_EQ(Application.MainForm(), nullptr);
}

TEST_F(UiApplication, TheMessageHookSeesMessagesFirstAndHandledDropsThem) {
  TForm* form = NewForm();
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  std::vector<WORD> reached;
  edit->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { reached.push_back(key); };
  // OnMessage sees each queued message before the control does; setting handled drops the message,
  // so only VK_DOWN reaches OnKeyDown.
  Application.OnMessage = [&](MSG& msg, bool& handled) {
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_UP) handled = true;
  };
  // Posted rather than sent, because a sent message goes straight to the window procedure and
  // skips the loop where the hook runs.
  PostMessageW(edit->Handle(), WM_KEYDOWN, VK_UP, 0);
  PostMessageW(edit->Handle(), WM_KEYDOWN, VK_DOWN, 0);
  Application.ProcessMessages();
  EXPECT_EQ(reached, std::vector<WORD>{VK_DOWN});
}

}  // namespace
