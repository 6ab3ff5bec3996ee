// The application object: task-bar title, creation of the program's forms, the message loop,
// and the default exception handler.
//
//   int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
//     Application.Initialize();
//     Application.SetTitle("Эфирушка Плюс");
//     Application.CreateForm(Form1);     // the first form created becomes MainForm
//     Application.CreateForm(Form2);
//     Application.Run();                 // until the main form closes or Terminate
//   }
//
// Failures end the current command, never the program: the window procedures and callbacks
// of the framework catch every exception and hand it to HandleException, which shows its
// message in a message box captioned with the title (or hands it to OnException, when the
// program has assigned one; an EAbort is not shown at all). Code that runs a Win32 callback
// of its own wraps its body in efir::Guarded.
//
// Threads reach the GUI thread through TThread::Synchronize, which every loop services: the
// main loop, modal forms, ProcessMessages, and also the loops of message boxes, menus and
// common dialogs, since the request arrives as a posted message to the application's window.
#pragma once

#include "framework/core/component.h"
#include "framework/core/messages.h"

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/messages.h"

class Exception;
class TForm;

using TMessageEvent = std::function<void(MSG& Msg, bool& Handled)>;
// Sender: what failed (a control, a form, a worker thread), or nullptr when nothing says.
using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

class TApplication : public TComponent {
 public:
  TApplication();
  ~TApplication() override;

  // Creates the application's hidden window on the GUI thread (also done on first need).
  void Initialize();
  // The application's hidden window: the owner of the forms, carrier of the title, receiver
  // of timers and thread requests. Created on first use.
  HWND Handle();
  bool HandleAllocated() const { return handle_ != nullptr; }

  // The task-bar text. The main form's task-bar button carries it: the main form's window
  // text is the title while one is set (its Caption stays what the layout gave it).
  const std::string& Title() const { return title_; }
  void SetTitle(const std::string& title);
  // The program's name, which captions its message boxes: a box speaks for the program, also
  // while the title follows what the program shows (the player's track). Unset, the title
  // serves, and without one the program file's name.
  void SetBoxTitle(const std::string& name) { boxTitle_ = name; }
  std::wstring BoxCaption() const;
  // A message box over `owner` captioned with the program's name; returns the button pressed.
  int ShowBox(HWND owner, const std::wstring& text, UINT flags) const;
  // The window a box of the program goes over: the active one, else (the program not the
  // active one: a hot key pressed in another, the window hidden in the tray) the topmost
  // enabled form shown, else the main form, shown or hidden. Owned, the box disables it while
  // it is up and shows over it, never ownerless in a corner of the screen.
  HWND BoxOwner();
  // Whether a modal box of the program is up, whoever owns it and whether its owner shows: a
  // message box, a common dialog, a form shown modally. What a command would change under it
  // (the file a save dialog offers, say) waits for the box.
  bool ModalBoxShown() const;

  // The program-wide hint switch: while off, controls show no hints of their own (a grid's
  // text-fit hint excepted, which shows text the cell cuts off). On by default.
  bool ShowHint() const { return showHint_; }
  void SetShowHint(bool value) { showHint_ = value; }

  // Creates a form owned by the application and stores it in `reference` before its second
  // phase runs (so its OnCreate may already use the variable). The first becomes MainForm.
  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(this);
    Adopt(reference);
  }
  TForm* MainForm() const { return mainForm_; }

  // Runs the message loop until Terminate or the main form closes; then frees the forms.
  void Run();
  // Handles every message waiting in the queue, then returns.
  void ProcessMessages();
  // Waits for one message and handles it (or returns at once when terminated).
  void HandleMessage();
  // Ends the message loop (posts WM_QUIT).
  void Terminate();
  bool Terminated() const { return terminated_; }

  // The program as one window: Minimize hides every other shown form of the program and
  // minimizes the main form to its task-bar button; Restore (or the user restoring the main
  // form) brings the main form back and shows the hidden forms again as they were.
  void Minimize();
  void Restore();
  bool Minimized() const { return minimized_; }

  // Sees every message of the loops before it is dispatched; Handled drops it.
  TMessageEvent OnMessage;

  // Hooks on the application's window: each sees its messages first, in the order hooked
  // (system-wide notices such as WM_WININICHANGE reach it, as every top-level window); one
  // that returns true has handled the message. The window also hears CM_ACTIVATE when the
  // program becomes the active one.
  using TWindowHook = std::function<bool(TMessage& Message)>;
  int HookMainWindow(TWindowHook hook);  // the id to unhook with
  void UnhookMainWindow(int id);

  // The default exception handler, for the exception in flight (call it inside a catch
  // block): an EAbort is dropped unseen; any other failure goes to OnException when assigned,
  // else ShowException shows its message. It never raises. Its box (ShowBox) shows the error
  // icon.
  void HandleException(TObject* Sender = nullptr);
  // The program's own handler of every failure HandleException meets, in place of the box;
  // a raised object that is not an Exception reaches it as an Exception with its message.
  TExceptionEvent OnException;
  void ShowException(const std::string& message);
  // A failure in Unicode: for a path the code page cannot hold.
  void ShowException(const std::wstring& message);
  // A notice after which everything works: the same way as ShowException (held alike, and
  // to ExceptionHook), with the information icon instead of the error one.
  void ShowNotice(const std::string& message);
  // A notice in Unicode: for a path the code page cannot hold.
  void ShowNotice(const std::wstring& message);
  // A notice from work that must not stop for a box (a skin read while windows are made, a
  // paint): held with the start-up's notices while they are held, else shown from the next
  // loop.
  void QueueNotice(const std::string& message);
  // For tests: when set, receives the message instead of the message box.
  std::function<void(const std::string& message)> ExceptionHook;

  // For start-up work that must finish (its window shown, its sound started) before anyone is
  // asked to press OK: while held, ShowException gathers its messages (each text once);
  // ShowHeldExceptions stops holding and tells them all in one box from the next loop.
  // The box shows the error icon when any failure was held, else the information icon.
  // Holds nest: the messages wait for the outermost hold's end.
  void HoldExceptions() { ++holding_; }
  void ShowHeldExceptions();

  // Runs `call` later on the GUI thread, from whatever loop dispatches messages next (a menu
  // item's click after its menu has closed, a form that frees itself). GUI thread only.
  void QueueCall(std::function<void()> call);

 protected:
  void Notification(TComponent* component, TOperation operation) override;

 private:
  void Adopt(TForm* form);
  bool ProcessMessage(MSG& msg);
  void RunQueuedCall();
  static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

  HWND handle_ = nullptr;
  std::string title_;
  std::string boxTitle_;
  TForm* mainForm_ = nullptr;
  bool terminated_ = false;
  bool minimized_ = false;
  std::vector<HWND> hiddenByMinimize_;
  bool running_ = false;
  bool showHint_ = true;
  void Show(const std::wstring& message, bool failure);
  // A failure HandleException kept: to OnException, else shown.
  void Report(TObject* Sender, const Exception& e);

  int holding_ = 0;
  std::vector<std::wstring> held_;
  bool heldFailure_ = false;
  std::vector<std::pair<int, TWindowHook>> hooks_;
  int nextHookId_ = 1;
};

extern TApplication Application;

// Holds the default handler's messages for the start-up work of a scope (HoldExceptions
// until the scope ends): the window shows first, and what went wrong is told once, in one
// box, from the next loop.
//   void TForm1::FormCreate(TObject*) { TStartupMessagesHeld held; ... }
class TStartupMessagesHeld {
 public:
  TStartupMessagesHeld() { Application.HoldExceptions(); }
  ~TStartupMessagesHeld() { Application.ShowHeldExceptions(); }
  TStartupMessagesHeld(const TStartupMessagesHeld&) = delete;
  TStartupMessagesHeld& operator=(const TStartupMessagesHeld&) = delete;
};

namespace efir {

// Runs `body` and hands any exception to the application's handler: the body of every Win32
// callback the framework and the programs install.
template <class F>
void Guarded(F&& body) noexcept {
  try {
    body();
  } catch (...) {
    Application.HandleException();
  }
}

// The text of an exception in flight: the message of Exception and std::exception kinds.
std::string CurrentExceptionMessage();

}  // namespace efir
