/*
 * Runs the program's message loop on the GUI thread around a hidden popup window that receives
 * thread requests, queued calls and hooked messages. Forms are adopted as they are created, and
 * the first becomes the main form. A failure caught in a callback goes through HandleException to
 * OnException, an ExceptionHook or a message box, and may be held during start-up to be told once.
 * Terminate posts WM_QUIT and records it in quitPosted, so HandleMessage ends the loop even when a
 * modal loop swallowed the quit. Calls wait in a deque, and each posted kQueuedCall message runs
 * the one at its front.
 */
#include "framework/controls/application.h"

#include "framework/core/exceptions.h"
#include "framework/core/failure_text.h"
#include "framework/controls/forms.h"
#include "framework/core/text_encoding.h"
#include "framework/controls/thread.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <deque>

TApplication Application;

namespace efir {

UINT SynchronizeMessage();  // thread.cpp

namespace {

// The program file's name without the extension.
std::wstring ProgramFileName() {
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring name(path, length);
  // find_last_of gives npos when there is no separator, and npos + 1 wraps to 0, so nothing is
  // erased; "C:\Prog\efir.exe" becomes "efir.exe", then "efir".
  name.erase(0, name.find_last_of(L"\\/") + 1);
  const size_t dot = name.find_last_of(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

constexpr wchar_t kClassName[] = L"EfirApplication";
constexpr UINT kQueuedCall = WM_APP + 0x3F00;

// Zero until the first Handle() call records its thread, so IsGuiThread is false before the window
// exists.
std::atomic<DWORD> guiThread{0};
// Terminate posted the quit: a modal loop that takes it for itself (a system dialog's, which
// dispatches what it peeks) must not keep the program running once it ends.
bool quitPosted = false;
// First in, first out: RunQueuedCall always takes the front, so calls run in the order QueueCall
// added them.
std::deque<std::function<void()>> queuedCalls;

}  // namespace

bool IsGuiThread() {
  return guiThread != 0 && guiThread == GetCurrentThreadId();
}

// The bare throw rethrows the exception in flight, so this must be called inside a catch block;
// with none in flight the language calls std::terminate.
std::string CurrentExceptionMessage() {
  try {
    throw;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

}  // namespace efir

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() {
  // Forms still alive at process exit are left to the system: their windows and the
  // libraries they would call may already be gone.
  if (handle_) DestroyWindow(handle_);
}

void TApplication::Initialize() {
  Handle();
}

HWND TApplication::Handle() {
  if (handle_) return handle_;
  if (efir::guiThread == 0) efir::guiThread = GetCurrentThreadId();
  efir::InitCommonControlClasses();
  // A function-local static initializes once, so the class is registered once however many times
  // the window is recreated.
  static const bool registered = [] {
    WNDCLASSW wc{};
    wc.lpfnWndProc = &TApplication::WndProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = efir::kClassName;
    return RegisterClassW(&wc) != 0;
  }();
  (void)registered;
  // Zero size and never shown: it exists to own forms, carry the title and receive posted
  // messages.
  handle_ = CreateWindowExW(WS_EX_TOOLWINDOW, efir::kClassName, efir::text::fromAnsi(title_).c_str(),
                            WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleW(nullptr),
                            nullptr);
  return handle_;
}

void TApplication::SetTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  if (handle_) SetWindowTextW(handle_, efir::text::fromAnsi(title_).c_str());
  // The task bar shows the main form's button: it carries the title.
  if (mainForm_ && mainForm_->HandleAllocated())
    SetWindowTextW(mainForm_->Handle(), efir::text::fromAnsi(title_).c_str());
}

void TApplication::Adopt(TForm* form) {
  Initialize();
  if (!mainForm_) mainForm_ = form;
  form->AfterConstruction();
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  // Dropping the main form clears the minimize state too, so Restore never shows windows recorded
  // for a form that is gone.
  if (operation == opRemove && component == mainForm_) {
    mainForm_ = nullptr;
    minimized_ = false;
    hiddenByMinimize_.clear();
  }
}

void TApplication::Run() {
  Initialize();
  running_ = true;
  if (mainForm_ && !terminated_) {
    try {
      // A failure while showing is reported with the main form as sender, and the loop still runs.
      mainForm_->Show();
    } catch (...) {
      HandleException(mainForm_);
    }
  }
  while (!terminated_) HandleMessage();
  running_ = false;
  // Resetting the flag and draining stray WM_QUIT messages keeps a second Run from ending at once.
  efir::quitPosted = false;
  MSG leftover;
  while (PeekMessageW(&leftover, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
  DestroyComponents();
  mainForm_ = nullptr;
  terminated_ = false;
}

void TApplication::HandleMessage() {
  MSG msg;
  // One message first, then thread requests; only when both are idle does the quitPosted check
  // decide whether to end or to block in WaitMessage.
  if (ProcessMessage(msg)) return;
  if (efir::CheckSynchronize()) return;
  // The queue is empty and the quit posted is gone: a modal loop took it.
  if (efir::quitPosted) {
    terminated_ = true;
    return;
  }
  if (!terminated_) WaitMessage();
}

void TApplication::Minimize() {
  if (minimized_ || !mainForm_ || !mainForm_->HandleAllocated()) return;
  minimized_ = true;
  hiddenByMinimize_.clear();
  HWND main = mainForm_->Handle();
  for (int i = 0; i < Screen.CustomFormCount(); ++i) {
    TForm* form = Screen.CustomForms(i);
    // MDI children and docked forms go with the window they lie in.
    if (form == mainForm_ || form->Parent() || form->FormStyle() == fsMDIChild || !form->HandleAllocated()) continue;
    HWND wnd = form->Handle();
    if (!IsWindowVisible(wnd)) continue;
    hiddenByMinimize_.push_back(wnd);
    ShowWindow(wnd, SW_HIDE);
  }
  ShowWindow(main, SW_MINIMIZE);
}

void TApplication::Restore() {
  if (!minimized_) return;
  minimized_ = false;
  if (mainForm_ && mainForm_->HandleAllocated() && IsIconic(mainForm_->Handle()))
    ShowWindow(mainForm_->Handle(), SW_RESTORE);
  // The moved-from vector is left in an unspecified state, so it is cleared explicitly.
  const std::vector<HWND> hidden = std::move(hiddenByMinimize_);
  hiddenByMinimize_.clear();
  for (HWND wnd : hidden)
    if (IsWindow(wnd)) ShowWindow(wnd, SW_SHOWNA);
}

void TApplication::ProcessMessages() {
  MSG msg;
  // WM_QUIT counts as processed, so this drains the queue even after the quit; it only sets
  // terminated_.
  while (ProcessMessage(msg)) {
  }
  efir::CheckSynchronize();
}

bool TApplication::ProcessMessage(MSG& msg) {
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  bool handled = false;
  // An OnMessage that throws has its message dropped, as if it had set Handled.
  if (OnMessage) {
    try {
      OnMessage(msg, handled);
    } catch (...) {
      HandleException();
      handled = true;
    }
  }
  if (!handled) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

void TApplication::Terminate() {
  // Once the loop has seen the end, another quit would wait in the queue and end the next
  // Run at once.
  if (terminated_ || efir::quitPosted) return;
  efir::quitPosted = true;
  PostQuitMessage(0);
}

void TApplication::HandleException(TObject* Sender) {
  // Called inside catch blocks of callbacks: nothing may leave it.
  try {
    // The inner try sorts the rethrown exception; the outer one catches a failure of Report or
    // OnException itself.
    try {
      throw;
    } catch (const EAbort&) {
    } catch (const Exception& e) {
      Report(Sender, e);
    } catch (...) {
      Report(Sender, Exception(efir::CurrentExceptionMessage()));
    }
  } catch (...) {
    // The program's own handler failed in turn: its failure is shown, never handed back to it.
    try {
      ShowException(efir::CurrentExceptionMessage());
    } catch (...) {
    }
  }
}

void TApplication::Report(TObject* Sender, const Exception& e) {
  if (OnException)
    OnException(Sender, e);
  else
    ShowException(e.Message());
}

void TApplication::ShowException(const std::string& message) {
  Show(efir::text::fromAnsi(message), true);
}

void TApplication::ShowNotice(const std::string& message) {
  Show(efir::text::fromAnsi(message), false);
}

void TApplication::ShowNotice(const std::wstring& message) { Show(message, false); }

void TApplication::ShowException(const std::wstring& message) { Show(message, true); }

void TApplication::QueueNotice(const std::string& message) {
  if (holding_ > 0)
    ShowNotice(message);
  else
    QueueCall([this, message] { ShowNotice(message); });
}

void TApplication::Show(const std::wstring& message, bool failure) {
  if (holding_ > 0) {
    // Identical texts are held once, and one failure among them makes the whole box an error box.
    if (std::find(held_.begin(), held_.end(), message) == held_.end()) held_.push_back(message);
    heldFailure_ = heldFailure_ || failure;
    return;
  }
  // The hook takes the text in place of any box, converted back to the ANSI code page.
  if (ExceptionHook) {
    ExceptionHook(efir::text::toAnsi(message));
    return;
  }
  ShowBox(BoxOwner(), message, MB_OK | (failure ? MB_ICONSTOP : MB_ICONINFORMATION));
}

std::wstring TApplication::BoxCaption() const {
  // The box title wins over the title, and the program file's name is used only when both are
  // empty.
  const std::string& caption = boxTitle_.empty() ? title_ : boxTitle_;
  return caption.empty() ? efir::ProgramFileName() : efir::text::fromAnsi(caption);
}

int TApplication::ShowBox(HWND owner, const std::wstring& text, UINT flags) const {
  return MessageBoxW(owner, BoxText(text).c_str(), BoxCaption().c_str(), flags);
}

namespace {

struct TBoxSearch {
  HWND found = nullptr;
  bool modal = false;
};

bool IsDialogBox(HWND wnd) {
  wchar_t name[16] = {};
  GetClassNameW(wnd, name, 16);
  // "#32770" is the system class name of dialog boxes, message boxes and common dialogs alike.
  return std::wstring_view(name) == L"#32770";
}

BOOL CALLBACK FindTopEnabledForm(HWND wnd, LPARAM param) {
  auto* search = reinterpret_cast<TBoxSearch*>(param);
  if (!IsWindowVisible(wnd) || !IsWindowEnabled(wnd)) return TRUE;
  if (!dynamic_cast<TForm*>(efir::FindControl(wnd)) && !IsDialogBox(wnd)) return TRUE;
  search->found = wnd;
  // Returning FALSE stops the enumeration at the first visible, enabled form or dialog.
  return FALSE;
}

BOOL CALLBACK FindModalBox(HWND wnd, LPARAM param) {
  auto* search = reinterpret_cast<TBoxSearch*>(param);
  if (!IsWindowVisible(wnd)) return TRUE;
  const auto* form = dynamic_cast<TForm*>(efir::FindControl(wnd));
  search->modal = form ? form->Modal() : IsDialogBox(wnd);
  // Each visible window overwrites modal, and the enumeration stops at the first that is modal, so
  // the result is true only if one was found.
  return search->modal ? FALSE : TRUE;
}

}  // namespace

HWND TApplication::BoxOwner() {
  // The application's hidden window is active after a menu opened from outside (the tray's).
  if (HWND active = GetActiveWindow(); active && IsWindowVisible(active)) return active;
  TBoxSearch search;
  EnumThreadWindows(GetCurrentThreadId(), FindTopEnabledForm, reinterpret_cast<LPARAM>(&search));
  if (search.found) return search.found;
  if (mainForm_ && mainForm_->HandleAllocated()) return mainForm_->Handle();
  return nullptr;
}

bool TApplication::ModalBoxShown() const {
  TBoxSearch search;
  EnumThreadWindows(GetCurrentThreadId(), FindModalBox, reinterpret_cast<LPARAM>(&search));
  return search.modal;
}

void TApplication::ShowHeldExceptions() {
  // Nested holds: a count of 2 drops to 1 and returns; 1 drops to 0 and the held messages are
  // shown; at 0 already, whatever is held is shown at once.
  if (holding_ > 0 && --holding_ > 0) return;
  if (held_.empty()) return;
  std::wstring text;
  for (const std::wstring& message : held_) text += (text.empty() ? L"" : L"\n\n") + message;
  held_.clear();
  const bool failure = std::exchange(heldFailure_, false);
  // The joined text is shown from the next loop, after the start-up work that held it has
  // finished.
  QueueCall([this, text, failure] { Show(text, failure); });
}

void TApplication::QueueCall(std::function<void()> call) {
  efir::queuedCalls.push_back(std::move(call));
  // Handle() creates the window if needed, so a call queued before Initialize still has a target.
  PostMessageW(Handle(), efir::kQueuedCall, 0, 0);
}

void TApplication::RunQueuedCall() {
  // A message whose call was already taken does nothing.
  if (efir::queuedCalls.empty()) return;
  std::function<void()> call = std::move(efir::queuedCalls.front());
  efir::queuedCalls.pop_front();
  call();
}

LRESULT CALLBACK TApplication::WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Thread requests are served before the hooks see anything, so no hook can swallow them.
  if (msg == efir::SynchronizeMessage()) {
    efir::CheckSynchronize();
    return 0;
  }
  if (msg == efir::kQueuedCall) {
    efir::Guarded([] { Application.RunQueuedCall(); });
    return 0;
  }
  // Sent to this same window, so hooks see CM_ACTIVATE when the program becomes the active one.
  if (msg == WM_ACTIVATEAPP && wp) SendMessageW(hwnd, CM_ACTIVATE, 0, 0);
  TMessage message{msg, wp, lp, 0};
  bool handled = false;
  efir::Guarded([&] {
    // A hook may unhook itself or others: walk a copy.
    std::vector<std::pair<int, TWindowHook>> hooks = Application.hooks_;
    for (auto& entry : hooks)
      if (entry.second(message)) {
        handled = true;
        break;
      }
  });
  // A hook that handled the message decides its result; otherwise default processing applies.
  return handled ? message.Result : DefWindowProcW(hwnd, msg, wp, lp);
}

int TApplication::HookMainWindow(TWindowHook hook) {
  hooks_.emplace_back(nextHookId_, std::move(hook));
  // Ids start at 1 and only grow, so an id is never handed out twice.
  return nextHookId_++;
}

void TApplication::UnhookMainWindow(int id) {
  // An unknown or already removed id leaves the hooks unchanged.
  std::erase_if(hooks_, [id](const auto& entry) { return entry.first == id; });
}
