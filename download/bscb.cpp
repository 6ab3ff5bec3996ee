/*
 * Carries one transfer for a TCustomWebDownload owner and answers the platform's download
 * callbacks for it. Run copies the owner's settings into Info, readies the time-out, then takes
 * one of three ways: a moniker binding that this object waits for in its own loop, a file
 * download, or a cache-file download. The platform reaches the object through its COM interfaces,
 * and nearly every one of those methods runs its body through Guarded so an exception becomes a
 * reported failure and a fixed HRESULT. The first failure recorded in failure_ outranks a later
 * success, and every way out ends in EndAttempt, which takes effect only once.
 */
#include "download/bscb.h"

#include <wininet.h>

#include <cstring>
#include <vector>

#include "download/download_texts.h"
#include "download/web_download.h"
#include "framework/controls/application.h"
#include "framework/core/convert.h"
#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/core/io_error.h"
#include "framework/core/text_encoding.h"

using efir::ComPtr;
using efir::text::fromAnsi;
using efir::text::toAnsi;

namespace {

// Size of each read from the data stream in ReadData; the block is resized back to this before
// every read.
constexpr ULONG kBlockSize = 64 * 1024;
// A server that keeps redirecting is given up after this many hops.
constexpr int kMaxRedirects = 20;
// Key under which the bind context holds a callback object: revoked to make room for registering
// this one, and used again in Stop to hand a chained callback back.
constexpr wchar_t kHolderParam[] = L"_BSCB_Holder_";

// A text handed to the platform, which frees it with the task allocator.
LPWSTR CoTaskWideCopy(const std::wstring& text) {
  // Two bytes for each wide character plus two for the terminator: "ab" takes 6 bytes.
  size_t bytes = text.size() * 2 + 2;
  auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
  // Callers hand a null result on to the platform as is.
  if (!copy) return nullptr;
  // Zeroing the whole block writes the terminator that the copy below does not.
  std::memset(copy, 0, bytes);
  std::memcpy(copy, text.data(), text.size() * 2);
  return copy;
}

// A text the platform may leave out.
std::wstring wide(LPCWSTR text) { return text ? std::wstring(text) : std::wstring(); }

// An empty text becomes null, so the platform sees no value at all (no extra info, no user name)
// rather than an empty string.
LPWSTR CopyOrNone(const std::wstring& text) {
  return text.empty() ? nullptr : CoTaskWideCopy(text);
}

// Takes a reference of its own on a pointer the platform only lends, so the ComPtr's later release
// is balanced; a null pointer stays null.
template <class T>
ComPtr<T> share(T* p) {
  if (p) p->AddRef();
  return ComPtr<T>::attach(p);
}

// Joins the two 32-bit halves of the size; a file that cannot be queried counts as 0 bytes, which
// FileExistsRule uses as the start of a resumed range.
int64_t fileSize(const std::wstring& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (int64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

}  // namespace

TBSCB::TBSCB(TCustomWebDownload* owner, TDownloadKind kind) : Owner(owner), kind_(kind) {}

// A binding still held is aborted, and the request-body block that FillBindInfo lent the platform
// is freed here and nowhere else.
TBSCB::~TBSCB() {
  if (Binding) Binding->Abort();
  if (RequestBody) GlobalFree(RequestBody);
}

// Every owner event goes through here; once detached_ is set, callbacks that still arrive raise
// nothing.
template <class Event, class... Args>
void TBSCB::Fire(Event TCustomWebDownload::*event, Args&&... args) {
  if (!detached_) TCustomWebDownload::Raise(Owner->*event, std::forward<Args>(args)...);
}

bool TBSCB::Cancelled() const { return detached_ || Owner->cancel_; }

// Keeps exceptions from reaching the platform: the binding is aborted, the failure recorded as
// E_FAIL, and if that reporting itself throws, the application's handler takes it; the caller
// chooses the HRESULT returned in that case.
template <class Body>
HRESULT TBSCB::Guarded(HRESULT onException, Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    try {
      Abort();
      ReportFailure(E_FAIL, efir::CurrentExceptionMessage());
    } catch (...) {
      Application.HandleException();
    }
    return onException;
  }
}

// ---- the transfer ---------------------------------------------------------------------

void TBSCB::Run() {
  // An attempt that has already ended is not run again. OLE is set up for this thread, and OleDone
  // undoes it only when the set-up succeeded, on every way out, exceptions included.
  if (ended_) return;
  HRESULT ole = OleInitialize(nullptr);
  struct OleDone {
    HRESULT hr;
    ~OleDone() {
      if (SUCCEEDED(hr)) OleUninitialize();
    }
  } oleDone{ole};
  // The snapshot must come first: Prepare reads the time-out from Info.
  TakeSnapshot();
  Prepare();
  switch (kind_) {
    case TDownloadKind::Moniker:
      BindAndWait();
      // The moniker way sets the owner's file names only after the wait; the file download sets
      // them itself.
      SetFileNames();
      break;
    case TDownloadKind::ToFile:
      DownloadToFile();
      break;
    case TDownloadKind::ToCacheFile:
      DownloadToCacheFile();
      break;
  }
}

// Callbacks read and change Info (FileName, range, renamed state), never the owner's own settings,
// so changes made on the owner during a transfer do not reach it.
void TBSCB::TakeSnapshot() {
  Info = std::make_unique<TInfoData>();
  TCustomWebDownload& o = *Owner;
  Info->AdditionalHeader = o.AdditionalHeader;
  Info->BindFValue = o.BindFValue();
  Info->BindF2Value = o.BindF2Value();
  Info->BindInfoFValue = o.BindInfoFValue();
  Info->BindVerbValue = o.BindVerbValue();
  Info->CodePageValue = o.CodePageValue();
  Info->CustomVerb = o.CustomVerb;
  Info->InheritHandle = o.Security.InheritHandle;
  Info->DownloadFolder = o.DownloadFolder;
  Info->ExtraInfo = o.ExtraInfo;
  Info->FileName = o.FileName;
  Info->PostData = o.PostData;
  Info->PutFileName = o.PutFileName;
  Info->RangeBegin = o.Range.RangeBegin;
  Info->RangeEnd = o.Range.RangeEnd;
  Info->TimeOut = o.TimeOut;
  Info->Url = o.Url;
  Info->DownloadMethod = o.DownloadMethod;
  Info->FileExistsOption = o.FileExistsOption;
  Info->Renamed = o.renamed_;
}

// The performance counter start feeds the elapsed time in ProgressTexts, lastActivity_ feeds
// TimeLeft, and a time-out of 0 or less leaves the timer interval at 0.
void TBSCB::Prepare() {
  QueryPerformanceFrequency(&frequency_);
  QueryPerformanceCounter(&start_);
  Timer = std::make_unique<TTimer>(nullptr);
  Timer->SetInterval(Info->TimeOut > 0 ? static_cast<unsigned>(Info->TimeOut) : 0);
  Timer->OnTimer = [this](TObject*) { OnTimeOut(); };
  TimedOut = false;
  lastActivity_ = GetTickCount();
  efir::FormatSettings().LongTimeFormat = "mm:ss.zzz";
}

// Sets up an asynchronous binding with this object as its callback, then pumps waits until the
// binding ends, the owner cancels or the time is up.
void TBSCB::BindAndWait() {
  BindingDone = false;
  BindingEvent.Reset();
  HRESULT hr = CreateURLMonikerEx(nullptr, Info->Url.c_str(), Moniker.put(), URL_MK_UNIFORM);
  // A failed step ends the attempt with its code; the wait loop below then ends at once, because
  // EndAttempt sets BindingDone.
  if (!Step(hr, "CreateURLMonikerEx: ", "Error while CreateURLMonikerEx: ")) return EndAttempt(hr);
  hr = CreateAsyncBindCtx(0, static_cast<IBindStatusCallback*>(this), nullptr, BindCtx.put());
  if (!Step(hr, "CreateAsyncBindCtx: ", "Error while CreateAsyncBindCtx: ")) return EndAttempt(hr);

  ComPtr<IBindStatusCallback> previous;
  // Registration can fail when the context already holds a callback: if one is reported and the
  // holder entry can be revoked, registration is tried once more.
  hr = RegisterBindStatusCallback(BindCtx.get(), this, previous.put(), 0);
  if (FAILED(hr) && previous &&
      SUCCEEDED(BindCtx->RevokeObjectParam(const_cast<LPOLESTR>(kHolderParam))))
    hr = RegisterBindStatusCallback(BindCtx.get(), this, previous.put(), 0);
  // The bind context made above already holds this object: only another callback is chained.
  if (SUCCEEDED(hr) && previous && previous.get() != static_cast<IBindStatusCallback*>(this))
    PreviousCallback = previous;
  // A failed registration is reported, but the binding still goes ahead.
  Step(hr, "RegisterBindStatusCallback: ", "Error while RegisterBindStatusCallback: ");

  ComPtr<IStream> stream;
  // The stream returned here is not read: data arrives through OnDataAvailable.
  hr = Moniker->BindToStorage(BindCtx.get(), nullptr, IID_IStream, stream.out());
  if (!Step(hr, "MonikerBindToStorage: ", "Error while MonikerBindToStorage ")) EndAttempt(hr);

  try {
    while (!BindingDone) {
      // A cancel stops the transfer with E_ABORT, unless a callback has already ended it.
      if (Owner->cancel_) {
        Abort();
        if (!ended_) Stop(E_ABORT, nullptr);
        break;
      }
      // The timer's message may never come (a busy machine, a timer the window could not
      // take): the wait itself ends a transfer whose time is up.
      DWORD left = TimeLeft();
      if (left == 0) {
        OnTimeOut();
        break;
      }
      // Waits on the binding event for no longer than the time left, so the loop checks cancel and
      // time again after each wake.
      Owner->WaitForDownload(BindingEvent.handle(), left);
    }
  } catch (...) {
    // On a failing wait the binding is aborted, ended with E_FAIL and unregistered, and the
    // exception goes on to Run's caller.
    Owner->DoError(E_FAIL, "ProcessEvents fails to wait until complete.");
    Abort();
    EndAttempt(E_FAIL);
    RevokeBindStatusCallback(BindCtx.get(), this);
    throw;
  }

  // Reached on every way out of the loop, cancel and time-out included.
  hr = RevokeBindStatusCallback(BindCtx.get(), this);
  if (SUCCEEDED(hr))
    Fire(&TCustomWebDownload::OnConnect, this, hr,
         "RevokeBindStatusCallback: " + DownloadStatusText(0));
  else
    Owner->DoError(hr, "Error while RevokeBindStatusCallback. " + DownloadStatusText(hr));
}

// A failed code is recorded and reported with the failure text; a success fires OnConnect with the
// success text. Returns whether the step succeeded.
bool TBSCB::Step(HRESULT hr, const char* success, const char* failure) {
  if (FAILED(hr)) {
    ReportFailure(hr, failure + DownloadStatusText(hr));
    return false;
  }
  Fire(&TCustomWebDownload::OnConnect, this, hr, success + DownloadStatusText(hr));
  return true;
}

// The platform call blocks until the file is written, with this object taking its callbacks.
void TBSCB::DownloadToFile() {
  std::wstring path = TargetPath();
  HRESULT hr = URLDownloadToFileW(nullptr, Info->Url.c_str(), path.c_str(), 0,
                                  static_cast<IBindStatusCallback*>(this));
  // The time-out wins over any code; next, a failure a callback recorded replaces a reported
  // success; a platform failure is reported only if nothing was reported before, so a status of
  // 404 recorded in OnResponse is not reported twice.
  if (TimedOut) {
    hr = INET_E_CONNECTION_TIMEOUT;
    ReportFailure(hr, DownloadStatusText(hr));
  } else if (SUCCEEDED(hr) && FAILED(failure_)) {
    hr = failure_;
  } else if (FAILED(hr) && SUCCEEDED(failure_)) {
    ReportFailure(hr, "Error while UrlDownloadToFile" + efir::SystemErrorMessage(hr));
  }
  if (SUCCEEDED(hr))
    Fire(&TCustomWebDownload::OnConnect, this, hr, "UrlDownloadToFile" + DownloadStatusText(hr));
  SetFileNames();
  EndAttempt(hr);
}

void TBSCB::DownloadToCacheFile() {
  // The buffer's length in characters is the count handed to the call.
  wchar_t path[2049] = {};
  HRESULT hr = URLDownloadToCacheFileW(nullptr, Info->Url.c_str(), path, 2049, 0,
                                       static_cast<IBindStatusCallback*>(this));
  // The cached path goes to the owner only on success, and a failure is reported only when no
  // callback reported one first.
  if (SUCCEEDED(hr) && FAILED(failure_)) hr = failure_;
  if (SUCCEEDED(hr))
    Owner->SetFileParts(path);
  else if (SUCCEEDED(failure_))
    ReportFailure(hr, DownloadStatusText(hr));
  EndAttempt(hr);
}

// Copies the folder, the name, their joined path and the name's extension back to the owner.
void TBSCB::SetFileNames() {
  std::wstring path = Info->DownloadFolder + Info->FileName;
  Owner->fileNameAndPath_ = path;
  Owner->extension_ = fromAnsi(efir::ExtractFileExt(toAnsi(Info->FileName)));
  Owner->FileName = Info->FileName;
  Owner->DownloadFolder = Info->DownloadFolder;
}

// The name comes from the URL, else from the owner's default; it is kept in Info, so later calls
// reuse it.
std::wstring TBSCB::TargetPath() {
  if (Info->FileName.empty()) Info->FileName = Owner->FileNameFromUrl(Info->Url);
  if (Info->FileName.empty()) Info->FileName = fromAnsi(Owner->DefaultUrlFileName);
  SetFileNames();
  return Owner->fileNameAndPath_;
}

// A chained callback is first handed back to the bind context under the holder key; then the
// binding's result is reported before the binding is let go.
void TBSCB::Stop(HRESULT result, LPCWSTR error) {
  if (PreviousCallback && BindCtx) {
    HRESULT hr =
        BindCtx->RegisterObjectParam(const_cast<LPOLESTR>(kHolderParam), PreviousCallback.get());
    if (FAILED(hr))
      Owner->DoError(hr, efir::SystemErrorMessage(static_cast<unsigned long>(hr)));
    else
      Fire(&TCustomWebDownload::OnConnect, this, result,
           "Registering new moniker: " + DownloadStatusText(hr));
    PreviousCallback.reset();
  }
  ReportBindResult();
  // Same order as in DownloadToFile, with one more case: a Content-Length of 1000 with 600 bytes
  // read turns S_OK into a download failure. Failures caused by a cancel are not reported.
  if (TimedOut) {
    result = INET_E_CONNECTION_TIMEOUT;
    ReportFailure(result, DownloadStatusText(result));
  } else if (SUCCEEDED(result) && FAILED(failure_)) {
    result = failure_;
  } else if (result == S_OK && contentLengthKnown_ && BytesRead < contentLength_) {
    // The connection closed before the announced length arrived.
    result = INET_E_DOWNLOAD_FAILURE;
    ReportFailure(result, DownloadStatusText(result));
  } else if (FAILED(result) && SUCCEEDED(failure_) && !Owner->cancel_) {
    ReportFailure(result, DownloadStatusText(result));
  }
  // Order kept: the stop event, then the binding released, the owner stopped, and the memory
  // stream with all data read handed to OnStreamComplete before the attempt ends.
  Fire(&TCustomWebDownload::OnStopBinding, this, result, wide(error));
  Binding.reset();
  Owner->SetState(sStopped);
  Fire(&TCustomWebDownload::OnStreamComplete, this, MemoryStream, result);
  EndAttempt(result);
}

// Runs once: it wakes the wait loop, stops the timer, closes the target file before OnTerminate
// fires, and lets the owner count this transfer out.
void TBSCB::EndAttempt(HRESULT result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
  BindingDone = true;
  BindingEvent.Set();
  if (Timer) Timer->SetEnabled(false);
  FileStream.reset();
  Finish();
  Owner->CountOut();
}

// An OnTerminate handler that sets cancel cancels all of the owner's downloads.
void TBSCB::Finish() {
  bool cancel = false;
  Fire(&TCustomWebDownload::OnTerminate, this, GetCurrentThreadId(),
       Info ? Info->FileName : std::wstring(), cancel);
  if (cancel) Owner->CancelAll();
}

void TBSCB::Abort() {
  if (Binding) Binding->Abort();
}

// Reached from the timer and from the wait loop; the two flags make it run once and never after
// the end.
void TBSCB::OnTimeOut() {
  if (ended_ || TimedOut) return;
  TimedOut = true;
  Timer->SetEnabled(false);
  Abort();
  // The platform may not stop a binding it has not started yet, or may report its end late:
  // the transfer ends here, once, with the time-out as its result.
  if (kind_ == TDownloadKind::Moniker && !ended_) Stop(E_ABORT, nullptr);
}

// Activity restarts the timer's count (disabling and enabling it again) and the clock TimeLeft
// reads; called on each data notice and each transaction start.
void TBSCB::Restart() {
  lastActivity_ = GetTickCount();
  if (Timer->Interval() > 0) {
    Timer->SetEnabled(false);
    Timer->SetEnabled(true);
  }
}

// Unsigned subtraction stays right across a tick-count wrap. With a 5000 ms time-out, 3200 ms
// since activity leaves 1800; 6000 ms leaves 0.
DWORD TBSCB::TimeLeft() const {
  if (Info->TimeOut <= 0) return INFINITE;
  DWORD limit = static_cast<DWORD>(Info->TimeOut);
  DWORD spent = GetTickCount() - lastActivity_;
  return spent >= limit ? 0 : limit - spent;
}

// Only the first failure is kept; a code that is not a failure, such as an HTTP status 404, is
// kept as E_ABORT so failure_ still tests as failed, while the error event gets the code as given.
void TBSCB::ReportFailure(HRESULT code, const std::string& text) {
  if (SUCCEEDED(failure_)) failure_ = FAILED(code) ? code : E_ABORT;
  if (!detached_) Owner->DoError(static_cast<int>(code), text);
}

// The result text the platform allocates is copied and freed with the task allocator before
// anything else runs.
void TBSCB::ReportBindResult() {
  if (!Binding) return;
  CLSID protocol = {};
  DWORD code = 0;
  LPWSTR text = nullptr;
  HRESULT hr = Binding->GetBindResult(&protocol, &code, &text, nullptr);
  std::wstring resultText = wide(text);
  CoTaskMemFree(text);
  if (FAILED(hr)) {
    Owner->DoError(hr, DownloadStatusText(hr));
    return;
  }
  Fire(&TCustomWebDownload::OnGetBindResults, this, protocol, code, resultText,
       DownloadStatusText(static_cast<int32_t>(code)));
}

// ---- IUnknown --------------------------------------------------------------------------

STDMETHODIMP TBSCB::QueryInterface(REFIID riid, void** ppv) {
  // The owner's OnQueryInterface hook sees the request first, but anything it writes is cleared:
  // only the list below decides the answer.
  if (!ppv) return E_POINTER;
  Guarded(S_OK, [&] {
    Fire(&TCustomWebDownload::OnQueryInterface, riid, ppv);
    return S_OK;
  });
  *ppv = nullptr;
  if (riid == IID_IUnknown || riid == IID_IBindStatusCallback || riid == IID_IBindStatusCallbackEx)
    *ppv = static_cast<IBindStatusCallbackEx*>(this);
  else if (riid == IID_IServiceProvider)
    *ppv = static_cast<IServiceProvider*>(this);
  else if (riid == IID_IPropertyNotifySink)
    *ppv = static_cast<IPropertyNotifySink*>(this);
  else if (riid == IID_IHttpSecurity)
    *ppv = static_cast<IHttpSecurity*>(this);
  else if (riid == IID_IWindowForBindingUI)
    *ppv = static_cast<IWindowForBindingUI*>(static_cast<IHttpSecurity*>(this));
  else if (riid == IID_IHttpNegotiate || riid == IID_IHttpNegotiate2 || riid == IID_IHttpNegotiate3)
    *ppv = static_cast<IHttpNegotiate3*>(this);
  else if (riid == IID_ICodeInstall)
    *ppv = static_cast<ICodeInstall*>(this);
  else if (riid == IID_IBindHost)
    *ppv = static_cast<IBindHost*>(this);
  else if (riid == IID_IMonikerProp)
    *ppv = static_cast<IMonikerProp*>(this);
  else if (riid == IID_IAuthenticate || riid == IID_IAuthenticateEx)
    *ppv = static_cast<IAuthenticateEx*>(this);
  if (!*ppv) return E_NOINTERFACE;
  // The interface returned carries one reference for the caller.
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) TBSCB::AddRef() { return ++refCount_; }

// The count is read into a local first, since the object may be deleted before the return.
STDMETHODIMP_(ULONG) TBSCB::Release() {
  ULONG left = --refCount_;
  if (left == 0) delete this;
  return left;
}

// ---- IBindStatusCallback ---------------------------------------------------------------

STDMETHODIMP TBSCB::OnStartBinding(DWORD, IBinding* pib) {
  // Refuses a binding that starts after the end, a cancel or a time-out. The binding is kept for
  // Abort and the HTTP queries.
  return Guarded(E_FAIL, [&] {
    if (ended_ || Owner->cancel_ || TimedOut) return E_FAIL;
    Binding = share(pib);
    // A chained callback is told to stop, so two callbacks do not serve the same binding.
    if (PreviousCallback) PreviousCallback->OnStopBinding(200, nullptr);
    // The stream method writes no file, so no target name is kept.
    if (Info->DownloadMethod == dmStream) Info->FileName.clear();
    bool cancel = false;
    Fire(&TCustomWebDownload::OnStartBinding, this, cancel, pib);
    if (!cancel) return S_OK;
    // A handler's cancel is set on the owner, so every later callback aborts.
    Owner->cancel_ = true;
    return E_FAIL;
  });
}

// Used only as a point to notice a cancel.
STDMETHODIMP TBSCB::GetPriority(LONG*) {
  if (Cancelled()) Abort();
  return S_OK;
}

STDMETHODIMP TBSCB::OnLowResource(DWORD) { return E_NOTIMPL; }

STDMETHODIMP TBSCB::OnProgress(ULONG ulProgress, ULONG ulProgressMax, ULONG ulStatusCode,
                               LPCWSTR szStatusText) {
  // Progress maximum is raised to at least the progress, so a percentage never passes 100. A
  // chained callback gets each notice first, except the content-disposition one, which is then not
  // handled here either.
  return Guarded(E_ABORT, [&] {
    if (ended_) return S_OK;
    if (Owner->cancel_) {
      Abort();
      return S_OK;
    }
    std::string status = DownloadStatusText(static_cast<int32_t>(ulStatusCode));
    ulProgressMax = std::max(ulProgressMax, ulProgress);
    if (PreviousCallback) {
      if (ulStatusCode == BINDSTATUS_CONTENTDISPOSITIONATTACH) return S_OK;
      PreviousCallback->OnProgress(ulProgress, ulProgressMax, ulStatusCode, szStatusText);
    }
    std::wstring text = wide(szStatusText);
    std::string downloaded, speed, remaining, percent;
    switch (ulStatusCode) {
      case BINDSTATUS_REDIRECTING: {
        Redirected = true;
        // The 21st redirect fails the transfer.
        if (++redirects_ > kMaxRedirects) {
          ReportFailure(INET_E_REDIRECT_FAILED, "Too many redirects: " + toAnsi(text));
          Abort();
          return E_ABORT;
        }
        bool abort = false;
        // The event fires only when the new address differs from the snapshot URL; a handler's
        // abort cancels the owner.
        if (text != Info->Url) Fire(&TCustomWebDownload::OnRedirect, this, abort, Info->Url, text);
        if (abort) {
          Owner->cancel_ = true;
          return E_INVALIDARG;
        }
        break;
      }
      case BINDSTATUS_DOWNLOADINGDATA:
        ProgressTexts(ulProgress, ulProgressMax, downloaded, speed, remaining, percent);
        break;
      case BINDSTATUS_ENDDOWNLOADDATA:
        // At the end of data the texts are fixed values and both counts are sent as 0.
        downloaded = status = "Done.";
        speed = "0/00kb/sec";
        remaining = "00.00.00";
        percent = "100%";
        ulProgress = ulProgressMax = 0;
        break;
    }
    Fire(&TCustomWebDownload::OnProgress, this, ulProgress, ulProgressMax, ulStatusCode,
         ulProgressMax, text, downloaded, elapsedTime_, speed, remaining, status, percent);
    return S_OK;
  });
}

// Example: 512000 of 1024000 bytes after 10 s gives "50.0 %" and 50.0 kb/sec; the time left is
// Round(20.48) minus Round(10.24), 20 minus 10 = 10. Elapsed time is whole seconds, so before half
// a second speed reads 0, and its text is rebuilt only when that second changes.
void TBSCB::ProgressTexts(ULONG progress, ULONG max, std::string& downloaded, std::string& speed,
                          std::string& remaining, std::string& percent) {
  downloaded = SizeText(progress);
  if (progress && max) percent = efir::Format("%.1f %%", 100.0 * progress / max);
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  int elapsed = efir::Round(static_cast<double>(now.QuadPart - start_.QuadPart) /
                            static_cast<double>(frequency_.QuadPart));
  if (elapsed != lastElapsed_) {
    lastElapsed_ = elapsed;
    elapsedTime_ = DurationText(elapsed);
  }
  double kbPerSecond = progress > 0 && elapsed > 0 ? progress / 1024.0 / elapsed : 0;
  speed = efir::Format("%.1f ", kbPerSecond) + "kb/sec";
  if (max > 0 && kbPerSecond > 0 && progress < max)
    remaining = DurationText(efir::Round(max / kbPerSecond / 1000) -
                             efir::Round(progress / kbPerSecond / 1000));
  else
    remaining = efir::TimeToStr(0);
}

STDMETHODIMP TBSCB::OnStopBinding(HRESULT hresult, LPCWSTR szError) {
  // Only the moniker way ends here; the other kinds take their result from their blocking call.
  // The answer is the result Stop settled on.
  if (kind_ != TDownloadKind::Moniker || ended_) return S_OK;
  return Guarded(hresult, [&] {
    Stop(hresult, szError);
    return result_;
  });
}

STDMETHODIMP TBSCB::GetBindInfo(DWORD* grfBINDF, BINDINFO* pbindinfo) {
  // Null outputs are refused before anything is filled in.
  if (!grfBINDF || !pbindinfo) return E_INVALIDARG;
  return Guarded(E_FAIL, [&] {
    *grfBINDF = Info->BindFValue;
    FillBindInfo(pbindinfo);
    Fire(&TCustomWebDownload::OnGetBindInfo, this, *grfBINDF, *pbindinfo);
    return S_OK;
  });
}

STDMETHODIMP TBSCB::GetBindInfoEx(DWORD* grfBINDF, BINDINFO* pbindinfo, DWORD* grfBINDF2,
                                  DWORD* pdwReserved) {
  if (!grfBINDF || !pbindinfo || !grfBINDF2) return E_INVALIDARG;
  return Guarded(E_FAIL, [&] {
    *grfBINDF = Info->BindFValue;
    *grfBINDF2 = Info->BindF2Value;
    if (pdwReserved) *pdwReserved = 0;
    FillBindInfo(pbindinfo);
    Fire(&TCustomWebDownload::OnGetBindInfoEx, this, *grfBINDF, *pbindinfo, *grfBINDF2);
    return S_OK;
  });
}

// The caller states the structure's size: one too short to reach iid is left untouched, and the
// rest is zeroed only up to that size.
void TBSCB::FillBindInfo(BINDINFO* info) {
  DWORD size = info->cbSize;
  if (size < offsetof(BINDINFO, iid)) return;
  std::memset(info, 0, size);
  info->cbSize = size;
  // After a redirect the request goes on as GET, whatever verb was set.
  info->dwBindVerb = Redirected ? static_cast<DWORD>(BINDVERB_GET) : Info->BindVerbValue;
  info->grfBindInfoF = Info->BindInfoFValue;
  info->dwCodePage = Info->CodePageValue;
  info->securityAttributes.nLength = sizeof(SECURITY_ATTRIBUTES);
  // The descriptor setting is a text: the system would read its characters as a descriptor.
  info->securityAttributes.lpSecurityDescriptor = nullptr;
  // Any nonzero value reads as true.
  info->securityAttributes.bInheritHandle = Info->InheritHandle ? -1 : 0;
  info->szExtraInfo = CopyOrNone(fromAnsi(Info->ExtraInfo));
  std::string body;
  switch (info->dwBindVerb) {
    case BINDVERB_POST:
      body = Info->PostData;
      break;
    case BINDVERB_PUT: {
      TMemoryStream content;
      content.LoadFromFile(Info->PutFileName);
      body.assign(reinterpret_cast<const char*>(content.Memory()),
                  static_cast<size_t>(content.Size()));
      break;
    }
    case BINDVERB_CUSTOM:
      // Any verb but GET carries a medium; a custom one's is empty.
      info->szCustomVerb = CoTaskWideCopy(fromAnsi(Info->CustomVerb));
      break;
    default:
      // GET and any other verb return here with no medium attached.
      return;
  }
  // The block is made once per object and reused by later calls, such as after a redirect, so the
  // first body stands; one byte at least, so an empty body still has a block.
  if (!RequestBody) {
    RequestBody = GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, std::max<size_t>(body.size(), 1));
    if (!RequestBody) throw Exception("Not enough memory for the request body");
    std::memcpy(RequestBody, body.data(), body.size());
  }
  info->stgmedData.tymed = TYMED_HGLOBAL;
  info->stgmedData.hGlobal = RequestBody;
  // The platform releases the medium through this object, which keeps the block.
  info->stgmedData.pUnkForRelease = static_cast<IBindStatusCallbackEx*>(this);
  // Balances the platform's release of this object when it frees the medium.
  AddRef();
  info->cbstgmedData = static_cast<DWORD>(body.size());
}

STDMETHODIMP TBSCB::OnDataAvailable(DWORD grfBSCF, DWORD, FORMATETC*, STGMEDIUM* pstgmed) {
  // Cancel is checked again after the info event, since its handler may cancel. The first stream
  // the platform offers is kept for all later notices.
  return Guarded(E_INVALIDARG, [&] {
    if (ended_) return S_OK;
    if (Owner->cancel_) {
      Abort();
      return S_OK;
    }
    Fire(&TCustomWebDownload::OnDataAvailableInfo, this, grfBSCF, DataFlagsText(grfBSCF));
    if (Owner->cancel_) {
      Abort();
      return S_OK;
    }
    Restart();
    if (!DataStream && pstgmed && pstgmed->tymed == TYMED_ISTREAM)
      DataStream = share(pstgmed->pstm);
    return ReadData();
  });
}

HRESULT TBSCB::ReadData() {
  if (!DataStream) return S_OK;
  // Read until the stream has nothing more for now: the platform sends the next notice only
  // after a read found the data exhausted.
  std::vector<uint8_t> block;
  for (;;) {
    if (Owner->cancel_) {
      Abort();
      return S_OK;
    }
    block.resize(kBlockSize);
    ULONG got = 0;
    HRESULT hr = DataStream->Read(block.data(), kBlockSize, &got);
    if (got > 0) {
      block.resize(got);
      Fire(&TCustomWebDownload::OnDataAvailable, this, block);
      try {
        // A write error aborts the binding, records the system code (or E_FAIL) as the failure,
        // closes the file and refuses the data.
        Store(block);
      } catch (const EInOutError& e) {
        Abort();
        ReportFailure(e.ErrorCode() ? HRESULT_FROM_WIN32(e.ErrorCode()) : E_FAIL, e.Message());
        FileStream.reset();
        return E_INVALIDARG;
      }
      // Counted only once stored; Stop compares this against the announced length.
      BytesRead += got;
    }
    // Any answer but S_OK, such as the end of data or a pending read, ends this round.
    if (hr != S_OK || got == 0) return S_OK;
  }
}

// All data is kept in memory; only the file method also writes a file, opened on the first block,
// so an empty body leaves no file.
void TBSCB::Store(const std::vector<uint8_t>& block) {
  MemoryStream.WriteBuffer(block.data(), block.size());
  if (Info->DownloadMethod != dmFile) return;
  if (!FileStream) OpenTargetFile();
  FileStream->WriteBuffer(block.data(), block.size());
}

void TBSCB::OpenTargetFile() {
  std::wstring path = TargetPath();
  std::string ansi = toAnsi(path);
  // A resumed transfer appends at the end of the existing file; otherwise the file is created
  // anew.
  if (resume_ && efir::FileExists(toAnsi(path))) {
    FileStream = std::make_unique<TFileStream>(ansi, TFileStream::fmOpenReadWrite);
    FileStream->Seek(0, soEnd);
  } else {
    FileStream = std::make_unique<TFileStream>(ansi, TFileStream::fmCreate);
  }
}

STDMETHODIMP TBSCB::OnObjectAvailable(REFIID, IUnknown*) {
  if (Cancelled()) Abort();
  return S_OK;
}

// ---- IHttpNegotiate --------------------------------------------------------------------

STDMETHODIMP TBSCB::BeginningTransaction(LPCWSTR szURL, LPCWSTR szHeaders, DWORD,
                                         LPWSTR* pszAdditionalHeaders) {
  // Cleared first, so every refusal returns no extra headers.
  if (pszAdditionalHeaders) *pszAdditionalHeaders = nullptr;
  return Guarded(E_ABORT, [&] {
    if (ended_ || Owner->cancel_ || TimedOut) {
      Abort();
      return E_ABORT;
    }
    if (!FileExistsRule()) {
      Abort();
      return E_ABORT;
    }
    std::wstring extra = RequestHeaders(Owner->userAgentHeader_, Info->RangeBegin, Info->RangeEnd,
                                        Info->AdditionalHeader);
    HRESULT result = S_OK;
    Fire(&TCustomWebDownload::OnBeginningTransaction, this, wide(szURL), wide(szHeaders), extra,
         result);
    // The headers as the handler left them go to the platform, and the handler's result is
    // returned.
    if (pszAdditionalHeaders) *pszAdditionalHeaders = CoTaskWideCopy(extra);
    Restart();
    return result;
  });
}

// Returns false only when the target should be skipped. With no name, no range is asked for. For
// an existing file, an OnResume handler makes the range start at the file's size; OnFileExists
// then decides: overwrite starts at 0, skip returns false, and any other action keeps the resumed
// start, so a 3000-byte file asks for bytes 3000 on.
bool TBSCB::FileExistsRule() {
  if (Info->FileName.empty()) {
    Info->RangeBegin = Info->RangeEnd = 0;
    return true;
  }
  std::wstring path = Info->DownloadFolder + Info->FileName;
  if (!efir::FileExists(toAnsi(path))) return true;
  Info->RangeEnd = 0;
  TFileExistsOption resumeAction = Info->FileExistsOption;
  if (Owner->OnResume) {
    Fire(&TCustomWebDownload::OnResume, this, path, resumeAction);
    Info->RangeBegin = fileSize(path);
  }
  TFileExistsOption action = Info->FileExistsOption;
  std::wstring newName;
  Fire(&TCustomWebDownload::OnFileExists, action, path, newName);
  switch (action) {
    case feOverWrite:
      Fire(&TCustomWebDownload::OnResume, this, path, resumeAction);
      Info->RangeBegin = 0;
      return true;
    case feSkip:
      return false;
    case feRename:
      // The renamed target does not exist yet: it is fetched from the start.
      Info->FileName =
          newName.empty() ? TCustomWebDownload::TimeStampedName(Info->FileName) : newName;
      Info->RangeBegin = 0;
      return true;
  }
  return true;
}

std::wstring TBSCB::RequestHeaders(const std::string& userAgentHeader, int64_t rangeBegin,
                                   int64_t rangeEnd, const TStringList& additional) {
  // The user-agent line already ends with CR LF; a further one would end the header block.
  std::string text = userAgentHeader;
  // A start of 3000 and no end gives "Range: bytes=3000-"; 0 and 499 give "bytes=0-499".
  if (rangeBegin != 0 || rangeEnd != 0)
    text += "Range: bytes=" + std::to_string(rangeBegin) + "-" +
            (rangeEnd ? std::to_string(rangeEnd) : "") + "\r\n";
  // Each added header line gets its own CR LF.
  for (int i = 0; i < additional.Count(); ++i) text += additional[i] + "\r\n";
  return fromAnsi(text);
}

STDMETHODIMP TBSCB::OnResponse(DWORD dwResponseCode, LPCWSTR szResponseHeaders,
                               LPCWSTR szRequestHeaders, LPWSTR* pszAdditionalRequestHeaders) {
  if (pszAdditionalRequestHeaders) *pszAdditionalRequestHeaders = nullptr;
  return Guarded(E_ABORT, [&] {
    if (ended_) return E_ABORT;
    if (Owner->cancel_) {
      Abort();
      return E_ABORT;
    }
    DWORD number = 0;
    // The announced length is kept for the short-read check in Stop.
    contentLengthKnown_ = QueryHttpNumber(HTTP_QUERY_CONTENT_LENGTH, contentLength_);
    bool empty = (QueryHttpNumber(0xFFFF, number) && number == 0) ||
                 (contentLengthKnown_ && contentLength_ == 0);
    HRESULT answer = S_OK;
    // An empty body or a status of 400 or above is reported with that status, and the answer
    // becomes E_ABORT; the handler may still change it.
    if (empty || dwResponseCode >= 400) {
      ReportFailure(static_cast<HRESULT>(dwResponseCode),
                    DownloadStatusText(static_cast<int32_t>(dwResponseCode)));
      answer = E_ABORT;
    }
    Fire(&TCustomWebDownload::OnResponse, this, dwResponseCode, wide(szResponseHeaders),
         wide(szRequestHeaders), answer);
    // The answer alone does not stop every binding: the abort does.
    if (answer == E_ABORT) {
      Abort();
      return answer;
    }
    // Naming and resuming apply only to the moniker way.
    if (kind_ != TDownloadKind::Moniker) return answer;
    std::wstring disposition;
    if (Info->DownloadMethod == dmFile && Info->FileName.empty() && !Info->Renamed &&
        QueryHttpText(HTTP_QUERY_CONTENT_DISPOSITION, disposition))
      Info->FileName = DispositionFileName(disposition);
    if (Info->RangeBegin != 0 && !Info->FileName.empty()) {
      std::wstring ranges;
      QueryHttpText(HTTP_QUERY_ACCEPT_RANGES, ranges);
      // Resuming holds only when the server accepts byte ranges or answers 206; otherwise the
      // range start goes back to 0 and OpenTargetFile recreates the file.
      resume_ = ranges == L"bytes" || dwResponseCode == 206;
      if (!resume_) Info->RangeBegin = 0;
    }
    return answer;
  });
}

// `attachment; filename="a b.mp3"; size=1` gives "a b.mp3"; an unquoted `filename=x.txt; y` gives
// "x.txt"; a quoted value with no `";` after it loses its first and last characters. An empty
// result means no name.
std::wstring TBSCB::DispositionFileName(const std::wstring& header) {
  size_t at = header.find(L"filename=");
  if (at == std::wstring::npos) return {};
  std::wstring rest = header.substr(at + 9);
  std::wstring name;
  if (!rest.empty() && rest[0] == L'"') {
    size_t close = rest.find(L"\";", 1);
    name = close != std::wstring::npos ? rest.substr(1, close - 1)
                                       : rest.substr(1, rest.size() >= 2 ? rest.size() - 2 : 0);
  } else {
    name = rest.substr(0, rest.find(L';'));
  }
  // A server names a file, never a place: any folder part is dropped.
  size_t slash = name.find_last_of(L"\\/:");
  if (slash != std::wstring::npos) name.erase(0, slash + 1);
  if (name == L"." || name == L"..") return {};
  return name;
}

STDMETHODIMP TBSCB::GetRootSecurityId(BYTE* pbSecurityId, DWORD* pcbSecurityId,
                                      DWORD_PTR dwReserved) {
  return Guarded(E_NOTIMPL, [&] {
    HRESULT result = E_NOTIMPL;
    Fire(&TCustomWebDownload::OnGetRootSecurityId, this, pbSecurityId, pcbSecurityId, dwReserved,
         result);
    return result;
  });
}

STDMETHODIMP TBSCB::GetSerializedClientCertContext(BYTE** ppbCert, DWORD* pcbCert) {
  return Guarded(S_FALSE, [&] {
    HRESULT result = S_FALSE;
    Fire(&TCustomWebDownload::OnGetSerializedClientCertContext, this, ppbCert, pcbCert, result);
    return result;
  });
}

// True only for an S_OK answer; on failure `value` is left as it was.
bool TBSCB::QueryHttpNumber(DWORD level, DWORD& value) {
  ComPtr<IWinInetHttpInfo> info;
  if (!Binding || FAILED(Binding->QueryInterface(IID_IWinInetHttpInfo, info.out()))) return false;
  DWORD number = 0, size = sizeof(number);
  if (info->QueryInfo(level | HTTP_QUERY_FLAG_NUMBER, &number, &size, nullptr, nullptr) != S_OK)
    return false;
  value = number;
  return true;
}

bool TBSCB::QueryHttpText(DWORD level, std::wstring& text) {
  ComPtr<IWinInetHttpInfo> info;
  if (!Binding || FAILED(Binding->QueryInterface(IID_IWinInetHttpInfo, info.out()))) return false;
  // The narrow form of the query answers in the network library's own code page.
  char buffer[2049] = {};
  // One byte is held back, so the text always has a terminator; strnlen stops at the returned
  // size.
  DWORD size = sizeof(buffer) - 1;
  if (info->QueryInfo(level, buffer, &size, nullptr, nullptr) != S_OK) return false;
  text = fromAnsi(std::string(buffer, strnlen(buffer, size)));
  return true;
}

// ---- the other interfaces --------------------------------------------------------------

STDMETHODIMP TBSCB::GetWindow(REFGUID rguidReason, HWND* phwnd) {
  if (!phwnd) return E_INVALIDARG;
  *phwnd = nullptr;
  // The window stays null unless a handler sets one.
  return Guarded(S_OK, [&] {
    HRESULT result = S_OK;
    Fire(&TCustomWebDownload::OnGetWindow, this, rguidReason, *phwnd, result);
    return result;
  });
}

STDMETHODIMP TBSCB::OnSecurityProblem(DWORD dwProblem) {
  return Guarded(S_FALSE, [&] {
    HRESULT result = S_FALSE;
    Fire(&TCustomWebDownload::OnSecurityProblem, this, dwProblem,
         DownloadStatusText(static_cast<int32_t>(dwProblem)), result);
    return result;
  });
}

STDMETHODIMP TBSCB::OnCodeInstallProblem(ULONG ulStatusCode, LPCWSTR szDestination,
                                         LPCWSTR szSource, DWORD dwReserved) {
  return Guarded(S_OK, [&] {
    HRESULT result = S_OK;
    Fire(&TCustomWebDownload::OnCodeInstallProblem, this, ulStatusCode, wide(szDestination),
         wide(szSource), dwReserved, DownloadStatusText(static_cast<int32_t>(ulStatusCode)),
         result);
    return result;
  });
}

STDMETHODIMP TBSCB::QueryService(REFGUID guidService, REFIID riid, void** ppv) {
  if (!ppv) return E_POINTER;
  *ppv = nullptr;
  return Guarded(E_NOINTERFACE, [&] {
    void* object = nullptr;
    Fire(&TCustomWebDownload::OnQueryService, this, guidService, riid, object);
    *ppv = object;
    // With no object from the handler, no interface is returned.
    return object ? S_OK : E_NOINTERFACE;
  });
}

STDMETHODIMP TBSCB::OnChanged(DISPID) { return S_OK; }
STDMETHODIMP TBSCB::OnRequestEdit(DISPID) { return E_NOTIMPL; }

STDMETHODIMP TBSCB::CreateMoniker(LPOLESTR, IBindCtx*, IMoniker** ppmk, DWORD) {
  if (!ppmk) return E_POINTER;
  *ppmk = nullptr;
  // Before Run there is no URL to make a moniker from.
  if (!Info) return E_UNEXPECTED;
  // The new moniker replaces the stored one, and the caller gets a reference of its own.
  HRESULT hr = CreateURLMonikerEx(nullptr, Info->Url.c_str(), Moniker.put(), URL_MK_UNIFORM);
  if (SUCCEEDED(hr)) {
    *ppmk = Moniker.get();
    Moniker->AddRef();
  }
  return hr;
}

STDMETHODIMP TBSCB::MonikerBindToStorage(IMoniker*, IBindCtx*, IBindStatusCallback*, REFIID,
                                         void** ppvObj) {
  if (ppvObj) *ppvObj = nullptr;
  // Its arguments are ignored: the stored moniker is bound in the stored context, the stream kept
  // in DataStream, and the caller's output stays null.
  if (!Moniker || !BindCtx) return E_UNEXPECTED;
  return Moniker->BindToStorage(BindCtx.get(), nullptr, IID_IStream, DataStream.out());
}

STDMETHODIMP TBSCB::MonikerBindToObject(IMoniker* pMk, IBindCtx* pBC, IBindStatusCallback* pBSC,
                                        REFIID riid, void** ppvObj) {
  return MonikerBindToStorage(pMk, pBC, pBSC, riid, ppvObj);
}

STDMETHODIMP TBSCB::PutProperty(MONIKERPROPERTY mkp, LPCWSTR val) {
  return Guarded(E_NOTIMPL, [&] {
    HRESULT result = E_NOTIMPL;
    Fire(&TCustomWebDownload::OnPutProperty, this, mkp, wide(val), result);
    return result;
  });
}

STDMETHODIMP TBSCB::Authenticate(HWND* phwnd, LPWSTR* pszUsername, LPWSTR* pszPassword) {
  // With no authentication info, OnAuthenticate fires rather than OnAuthenticateEx.
  return AuthenticateEx(phwnd, pszUsername, pszPassword, nullptr);
}

STDMETHODIMP TBSCB::AuthenticateEx(HWND* phwnd, LPWSTR* pszUsername, LPWSTR* pszPassword,
                                   AUTHENTICATEINFO* pauthinfo) {
  // Outputs are cleared before the handler runs; an empty user or password goes back as null.
  if (!phwnd || !pszUsername || !pszPassword) return E_INVALIDARG;
  *phwnd = nullptr;
  *pszUsername = *pszPassword = nullptr;
  return Guarded(E_ACCESSDENIED, [&] {
    HWND window = nullptr;
    std::wstring user, password;
    HRESULT result = S_OK;
    if (pauthinfo)
      Fire(&TCustomWebDownload::OnAuthenticateEx, this, window, user, password, pauthinfo, result);
    else
      Fire(&TCustomWebDownload::OnAuthenticate, this, window, user, password, result);
    *phwnd = window;
    *pszUsername = CopyOrNone(user);
    *pszPassword = CopyOrNone(password);
    return result;
  });
}
