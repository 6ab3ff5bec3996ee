// Worker threads reaching the GUI thread, and window timers.
#include "framework/controls/dialogs.h"
#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/controls/forms.h"
#include "framework/tests/ui_fixture.h"
#include "framework/core/text_encoding.h"
#include "framework/controls/thread.h"
#include "framework/controls/timer.h"
#include "tests/support/window.h"

#include <gtest/gtest.h>

#include <dlgs.h>

#include <functional>

namespace {

using efir::test::UiTest;
using UiThreads = UiTest;

// A worker that runs the given body.
class Worker : public TThread {
 public:
  // The body runs on the new thread through Execute and receives the worker, so it can check
  // Terminated.
  explicit Worker(std::function<void(Worker&)> body) : body_(std::move(body)) {}

 protected:
  void Execute() override { body_(*this); }

 private:
  std::function<void(Worker&)> body_;
};

TEST_F(UiThreads, SynchronizeCompletesWhileAModalFormRuns) {
  TForm* owner = NewForm();
  auto* dialog = efir::Construct<TForm>(owner);
  dialog->SetBorderStyle(bsNone);
  dialog->SetBounds(60, 60, 100, 60);
  DWORD gui = GetCurrentThreadId();
  DWORD ranOn = 0;
  bool returned = false;
  Worker worker([&](Worker&) {
    // The first call records which thread ran it. The second ends the modal loop from the GUI
    // thread.
    TThread::Synchronize([&] { ranOn = GetCurrentThreadId(); });
    returned = true;  // Synchronize returns only after the GUI thread ran the call
    TThread::Synchronize([&] { dialog->SetModalResult(mrOk); });
  });
  // Start the worker from inside the modal loop.
  Application.QueueCall([&] { worker.Start(); });
  // ShowModal returns mrOk only if its loop served the worker's second Synchronize.
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  // Waiting for the worker makes sure its writes are done before they are read.
  worker.WaitFor();
  EXPECT_EQ(ranOn, gui);
  EXPECT_TRUE(returned);
  EXPECT_TRUE(IsWindowEnabled(owner->Handle())) << "the modal loop gives the other windows back";
}

// The GUI thread waits with no message loop running, so WaitFor itself must run the queued calls.
// Otherwise the worker would stay blocked in its first Synchronize.
TEST_F(UiThreads, WaitForOnTheGuiThreadServesSynchronizeAndOnTerminate) {
  int synced = 0;
  DWORD terminatedOn = 0;
  Worker worker([&](Worker& self) {
    for (int i = 0; i < 3 && !self.Terminated(); ++i) TThread::Synchronize([&] { ++synced; });
  });
  worker.OnTerminate = [&](TObject*) { terminatedOn = GetCurrentThreadId(); };
  worker.Start();
  worker.WaitFor();
  EXPECT_EQ(synced, 3);
  // OnTerminate must run on the GUI thread, the thread that waits.
  EXPECT_EQ(terminatedOn, GetCurrentThreadId());
  EXPECT_TRUE(worker.Finished());
}

TEST_F(UiThreads, WhatTheSynchronizedCallRaisesIsRaisedInTheWorker) {
  std::string caught;
  Worker worker([&](Worker&) {
    try {
      // The exception is thrown on the GUI thread and must come back out of Synchronize in the
      // worker.
      TThread::Synchronize([] { throw EInOutError("Cannot write radiolog.txt"); });
    } catch (const Exception& e) {
      caught = e.Message();
    }
  });
  worker.Start();
  worker.WaitFor();
  EXPECT_EQ(caught, "Cannot write radiolog.txt");
  EXPECT_TRUE(shown.empty());
}

// The worker is never waited for or deleted here. Pumping messages serves its Synchronize, and it
// frees itself when it ends.
TEST_F(UiThreads, AThreadThatFreesItselfEndsOnItsOwn) {
  bool done = false;
  auto* worker = new Worker([&](Worker&) { TThread::Synchronize([&] { done = true; }); });
  worker->SetFreeOnTerminate(true);
  worker->Start();
  EXPECT_TRUE(efir::test::pumpUntil([&] { return done; }, 3000));
}

TEST_F(UiThreads, ATimerFiresAndItsHandlerCanSwitchItOff) {
  TTimer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(5);
  timer.OnTimer = [&](TObject*) {
    // The timer is switched off from inside its own handler.
    if (++ticks == 3) timer.SetEnabled(false);
  };
  ASSERT_TRUE(efir::test::pumpUntil([&] { return ticks == 3; }, 3000));
  EXPECT_FALSE(timer.Enabled());
  // At 5 ms, a timer still running would tick many more times in 100 ms.
  efir::test::pumpFor(100);
  EXPECT_EQ(ticks, 3);
}

TEST_F(UiThreads, ATimerFiresInsideAModalLoop) {
  TForm* owner = NewForm();
  auto* dialog = efir::Construct<TForm>(owner);
  dialog->SetBorderStyle(bsNone);
  dialog->SetBounds(60, 60, 100, 60);
  TTimer timer(nullptr);
  timer.SetInterval(5);
  // The timer is never enabled by hand, so it must already be running. Its tick must be served by
  // ShowModal's loop.
  timer.OnTimer = [&](TObject*) { dialog->SetModalResult(mrCancel); };
  EXPECT_EQ(dialog->ShowModal(), mrCancel);
}

}  // namespace

namespace {

HWND FindFileDialog() {
  // #32770 is the window class of the system's dialog boxes.
  return efir::test::shownThreadWindow(L"#32770");
}

// The system's own loops (here a file dialog's) serve Synchronize too: the worker finds the
// dialog from the GUI thread and answers it.
TEST_F(UiThreads, SynchronizeRunsInsideASystemDialogsLoop) {
  std::string target = efir::GetCurrentDir() + "\\record.mp3";
  TSaveDialog dialog(nullptr);
  dialog.SetFilter("Записи (*.mp3)|*.mp3|Все файлы|*.*");
  bool answered = false;
  Worker worker([&](Worker&) {
    // Tries every 20 ms for about kHangMs in all, stopping once the dialog is answered.
    for (int attempt = 0; attempt < efir::test::kHangMs / 20 && !answered; ++attempt) {
      TThread::Synchronize([&] {
        HWND box = FindFileDialog();
        if (!box) return;
        // cmb13 is the file-name box of the common file dialog. The ANSI path is converted to wide
        // text for it.
        SetDlgItemTextW(box, cmb13, efir::text::fromAnsi(target).c_str());
        // The answer is posted rather than sent, so Synchronize returns before the dialog closes.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        answered = true;
      });
      Sleep(20);
    }
  });
  worker.Start();
  // Execute runs the dialog's own loop on the GUI thread, and that loop must serve the worker's
  // calls.
  ASSERT_TRUE(dialog.Execute());
  worker.WaitFor();
  EXPECT_TRUE(answered);
  EXPECT_EQ(dialog.FileName(), target);
  // The filter index counts from 1, so 1 is the first filter, the recordings, which nothing
  // changed.
  EXPECT_EQ(dialog.FilterIndex(), 1);
}

}  // namespace
