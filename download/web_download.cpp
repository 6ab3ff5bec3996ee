/*
 * Runs single downloads and lists of them for the component, reporting each step through its
 * events. A call first passes EnterCall's guard against a second call. BeginDownload then resets
 * the per-download fields, counts a connection and makes a fresh completion event, and
 * PrepareDownload settles URL, folder and file name or refuses. RunTransfer hands the work to a
 * TBSCB callback object, and DownloadUrl dispatches messages until CountOut brings
 * activeConnections_ to zero and sets the event, or cancel_ is set. FinishDownload then raises
 * OnComplete and returns to sReady.
 */
#include "download/web_download.h"

#include <shellapi.h>
#include <wininet.h>

#include <iterator>

#include "download/bscb.h"
#include "download/inet_handle.h"
#include "download/url.h"
#include "download/web_parser.h"
#include "framework/controls/application.h"
#include "framework/core/convert.h"
#include "framework/core/files.h"
#include "framework/core/io_error.h"
#include "framework/core/text_encoding.h"

using efir::text::fromAnsi;
using efir::text::toAnsi;

namespace {

// The GUI thread's COM apartment, for as long as the program runs.
struct ComApartment {
  ComApartment() { CoInitialize(nullptr); }
  ~ComApartment() { CoUninitialize(); }
} comApartment;

// NormalizeUrl compares these, ignoring case, with the text before the first ":".
constexpr const wchar_t* kKnownProtocols[] = {
    L"about", L"cdl",        L"dvd",      L"file",   L"ftp",      L"gopher",  L"http",    L"ipp",
    L"its",   L"javascript", L"local",    L"mailto", L"mk",       L"msdaipp", L"ms-help", L"ms-its",
    L"mso",   L"res",        L"sysimage", L"tv",     L"vbscript", L"via",     L"https"};

// Resets the flag on every way out of the scope, exceptions included, so an ended call never
// leaves running_ set.
struct ClearOnExit {
  bool& flag;
  ~ClearOnExit() { flag = false; }
};

// Characters a file name cannot hold become "_".
std::wstring safeFileName(std::wstring name) {
  for (wchar_t& c : name)
    if (c < 32 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) c = L'_';
  return name;
}

}  // namespace

TCustomWebDownload::TCustomWebDownload(TComponent* AOwner) : TComponent(AOwner) {
  AdditionalHeader.Add("Content-Type: application/x-www-form-BindInfoFd ");
  // The "_" separator keeps ":" out of the times that TimeStampedName puts into file names.
  efir::FormatSettings().TimeSeparator = '_';
  // Built once, before any UserAgent can be set: the parentheses stay empty.
  userAgentHeader_ =
      "User-agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)(" + UserAgent + ")\r\n";
}

TCustomWebDownload::~TCustomWebDownload() {
  // Undoes the proxy that Loaded set by pointing the default connection at an empty server.
  if (ProxySettings.AutoLoadProxy) efir::SwitchProxy("", "");
}

void TCustomWebDownload::Loaded() {
  TComponent::Loaded();
  // 2147483647 is the largest int and stands in for no limit.
  if (TimeOut == 0) TimeOut = 2147483647;
  if (ProxySettings.AutoLoadProxy && !ProxySettings.Server.empty())
    efir::SwitchProxy(userAgentHeader_,
                      ProxySettings.Server + ":" + std::to_string(ProxySettings.Port));
}

void TCustomWebDownload::DownloadUrlList(const TStringList& Urls, const TStringList& FileNames) {
  stopAll_ = false;
  for (int i = 0; i < Urls.Count(); ++i) {
    // continue rather than break: after CancelAll every later line is still visited but skipped. A
    // line beyond the end of FileNames gets an empty name and is named after its URL.
    if (Urls[i].empty() || stopAll_) continue;
    std::string name = i < FileNames.Count() ? FileNames[i] : "";
    DownloadUrl(fromAnsi(Urls[i]), fromAnsi(name), {});
  }
  // Opens only the folder of the last download attempted, once for the whole list, because
  // BeginDownload clears DownloadFolder at each start.
  if (OpenDownloadFolder) OpenFolder(DownloadFolder);
}

bool TCustomWebDownload::DownloadUrl(const std::wstring& url, const std::wstring& fileName,
                                     const std::wstring& folder) {
  // The guard is built only after EnterCall succeeds, so a refused call does not clear the flag of
  // the call already running.
  if (!EnterCall()) return false;
  ClearOnExit leave{running_};

  BeginDownload();
  // A refusal has already counted out and completed inside PrepareDownload.
  if (!PrepareDownload(url, fileName, folder)) return false;
  HRESULT result = RunTransfer(TDownloadKind::Moniker);
  try {
    // Calls asked for by messages dispatched here are refused by EnterCall. The loop ends once
    // CountOut has brought the count to zero or CancelAll has set cancel_; an exception from the
    // wait is reported, then passed on.
    while (activeConnections_ > 0 && !cancel_)
      WaitForDownload(completionEvent_->handle(), INFINITE);
  } catch (...) {
    DoError(E_FAIL, "ProcessEvents fails to wait until complete.");
    throw;
  }
  FinishDownload();
  return result == S_OK;
}

HRESULT TCustomWebDownload::DownloadUrlToFile(const std::wstring& url) {
  if (!EnterCall()) return E_FAIL;
  ClearOnExit leave{running_};

  BeginDownload();
  if (!PrepareDownload(url, {}, {})) return E_FAIL;
  HRESULT result = RunTransfer(TDownloadKind::ToFile);
  // Unlike DownloadUrl, no wait follows the transfer. OnStateChange sees sStopped here and then
  // sReady from FinishDownload.
  EndFileDownload();
  FinishDownload();
  return result;
}

bool TCustomWebDownload::EnterCall() {
  if (running_) {
    DoError(E_FAIL, "A download is already under way.");
    return false;
  }
  running_ = true;
  return true;
}

HRESULT TCustomWebDownload::RunTransfer(TDownloadKind kind) {
  // The platform may still hold the object after the transfer: give back our reference only.
  auto* transfer = new TBSCB(this, kind);
  struct Release {
    TBSCB* transfer;
    ~Release() {
      transfer->Detach();
      transfer->Release();
    }
  } release{transfer};
  transfer->Run();
  // The result is read before the guard's destructor detaches and releases the object, which
  // happens on a normal return and on an exception from Run alike.
  return transfer->Result();
}

// Only Busy is asked: an OnTerminate handler, which is where cancelling is asked for, runs
// after its binding has stopped, when the state no longer says busy.
void TCustomWebDownload::CancelAll() {
  if (!busy_) return;
  stopAll_ = true;
  // cancel_ also ends DownloadUrl's wait loop; pending messages are dispatched at once, so they
  // run with both flags already set.
  cancel_ = true;
  Application.ProcessMessages();
}

bool TCustomWebDownload::OpenFolder(const std::wstring& Folder) {
  if (DownloadMethod != dmFile) return false;
  auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"explore", Folder.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  // ShellExecuteW reports success with values above 32; smaller values are its error codes and go
  // to OnError.
  if (result > 32) return true;
  DoError(static_cast<int>(result), "Error while openning folder");
  return false;
}

bool TCustomWebDownload::WaitForDownload(HANDLE event, DWORD wait) {
  // Sent messages wake the wait too: other threads send theirs synchronously.
  DWORD woken = MsgWaitForMultipleObjects(1, &event, FALSE, wait, QS_ALLINPUT);
  if (woken == WAIT_OBJECT_0) return true;
  // WAIT_OBJECT_0 + 1 means messages arrived, not that the event was set. They are dispatched and
  // false lets the caller check its own conditions and wait again. A time-out also returns false,
  // without OnError.
  if (woken == WAIT_OBJECT_0 + 1) {
    Application.ProcessMessages();
  } else if (woken != WAIT_TIMEOUT) {
    DWORD code = GetLastError();
    DoError(static_cast<int>(code), efir::SystemErrorMessage(code));
  }
  return false;
}

void TCustomWebDownload::BeginDownload() {
  busy_ = true;
  renamed_ = false;
  cancel_ = false;
  fileNameAndPath_.clear();
  DownloadFolder.clear();
  extension_.clear();
  FileName.clear();
  Url.clear();
  SetState(sBusy);
  ++activeConnections_;
  // A fresh, unset event each time, so a set left over from an earlier download cannot end this
  // one's wait; the connection counted above is given back by CountOut.
  completionEvent_ = std::make_unique<efir::ManualEvent>();
}

bool TCustomWebDownload::PrepareDownload(const std::wstring& url, const std::wstring& fileName,
                                         const std::wstring& folder) {
  // A refused URL still ends its attempt: counted out, completed, ready.
  auto refuse = [this] {
    CountOut();
    FinishDownload();
    return false;
  };
  if (url.empty()) return refuse();
  Url = NormalizeUrl(url);
  if (ValidateUrl && !IsUrlReachable(Url)) return refuse();
  if (DownloadMethod == dmFile) {
    DownloadFolder = PrepareFolder(folder);
    if (DownloadFolder.empty()) return refuse();
    FileName = fileName.empty() ? FileNameFromUrl(Url) : fileName;
    // Only an existing target asks for a decision. FileExistsOption presets the action,
    // OnFileExists may change it, and a new name it gives wins over the time-stamped one.
    if (!FileName.empty() && efir::FileExists(toAnsi(DownloadFolder + FileName))) {
      TFileExistsOption action = FileExistsOption;
      std::wstring newName;
      Raise(OnFileExists, action, DownloadFolder + FileName, newName);
      switch (action) {
        case feOverWrite:
          // Overwriting asks the binding for the newest version rather than a cached copy.
          BindF.Include(TBindF::GetNewestVersion);
          break;
        case feSkip:
          return refuse();
        case feRename:
          FileName = newName.empty() ? TimeStampedName(FileName) : newName;
          renamed_ = true;
          break;
      }
    }
  }
  return true;
}

std::wstring TCustomWebDownload::NormalizeUrl(const std::wstring& url) const {
  // Only a scheme at the start counts: a host or path that merely contains a protocol's name
  // ("restream.ru", "tv.host") still needs one.
  size_t colon = url.find(L':');
  if (colon != std::wstring::npos) {
    std::wstring scheme = url.substr(0, colon);
    for (const wchar_t* known : kKnownProtocols)
      if (CompareStringOrdinal(scheme.c_str(), -1, known, -1, TRUE) == CSTR_EQUAL) return url;
  }
  return L"http://" + url;
}

bool TCustomWebDownload::IsUrlReachable(const std::wstring& url) {
  TUrl probe;
  if (probe.IsReachable(toAnsi(url))) return true;
  DWORD code = GetLastError();
  // The message is the system text with the URL appended directly.
  DoError(static_cast<int>(code), efir::SystemErrorMessage(code) + toAnsi(url));
  return false;
}

std::wstring TCustomWebDownload::PrepareFolder(const std::wstring& folder) {
  // The result is never empty, so back() is safe. CreateDirectoryW makes only the last level, and
  // a failure is reported while the path is still returned.
  std::wstring result = folder.empty() ? fromAnsi(efir::ProgramFolder()) + L"Downloads\\" : folder;
  if (result.back() != L'\\' && result.back() != L'/') result += L'\\';
  if (!efir::DirectoryExists(toAnsi(result)) && !CreateDirectoryW(result.c_str(), nullptr)) {
    DWORD code = GetLastError();
    DoError(static_cast<int>(code),
            efir::SystemErrorMessage(code) + " while creating download folder");
  }
  return result;
}

std::wstring TCustomWebDownload::FileNameFromUrl(const std::wstring& url) const {
  if (DownloadMethod != dmFile) return {};
  // The document part of the path: query and bookmark never become part of a file name.
  TUrl parts;
  parts.Parse(toAnsi(url));
  return safeFileName(fromAnsi(parts.Document));
}

void TCustomWebDownload::FinishDownload() {
  Raise(OnComplete, this, fileNameAndPath_, FileName, DownloadFolder, extension_,
        activeConnections_);
  SetState(sReady);
}

void TCustomWebDownload::EndFileDownload() {
  if (OpenDownloadFolder) OpenFolder(DownloadFolder);
  // busy_ drops only when no connection is still counted.
  if (activeConnections_ == 0) busy_ = false;
  SetState(sStopped);
}

void TCustomWebDownload::CountOut() {
  // The count never goes below zero. At zero the completion event is set, which ends DownloadUrl's
  // wait loop; the null check covers a call before any BeginDownload made the event.
  if (activeConnections_ > 0) --activeConnections_;
  if (activeConnections_ > 0) return;
  busy_ = false;
  if (completionEvent_) completionEvent_->Set();
}

std::wstring TCustomWebDownload::TimeStampedName(const std::wstring& name) {
  // Gives names shaped "<time>_logo.png", the time written with the "_" separator set in the
  // constructor.
  return fromAnsi(efir::TimeToStr(efir::Now())) + L"_" + name;
}

void TCustomWebDownload::SetState(TState state) {
  // Stored before the event is raised, so a handler reading State() sees the new value.
  state_ = state;
  Raise(OnStateChange, state);
}

void TCustomWebDownload::SetFileParts(const std::wstring& path) {
  fileNameAndPath_ = path;
  std::string ansi = toAnsi(path);
  FileName = fromAnsi(efir::ExtractFileName(ansi));
  DownloadFolder = fromAnsi(efir::ExtractFilePath(ansi));
  extension_ = fromAnsi(efir::ExtractFileExt(ansi));
}

TWebMultiDownload::TWebMultiDownload(TComponent* AOwner) : TCustomWebDownload(AOwner) {
  // Sorted, case-blind lists with dupIgnore drop an entry that differs from an earlier one only in
  // case.
  for (TStringList* list : {&documents_, &images_, &links_}) {
    list->SetSorted(true);
    list->SetCaseSensitive(false);
    list->SetDuplicates(dupIgnore);
  }
  parser_ = new TWebParser(this);
}

namespace efir {

bool SwitchProxy(const std::string& agent, const std::string& proxy) {
  InetHandle session(
      InternetOpenW(text::fromAnsi(agent).c_str(), INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  if (!session) return false;
  std::wstring server = text::fromAnsi(proxy);
  // The bypass entry keeps local names off the proxy.
  wchar_t bypass[] = L"<local>";
  INTERNET_PER_CONN_OPTIONW options[3] = {};
  options[0].dwOption = INTERNET_PER_CONN_FLAGS;
  options[0].Value.dwValue = PROXY_TYPE_DIRECT | PROXY_TYPE_PROXY;
  options[1].dwOption = INTERNET_PER_CONN_PROXY_SERVER;
  options[1].Value.pszValue = server.data();
  options[2].dwOption = INTERNET_PER_CONN_PROXY_BYPASS;
  options[2].Value.pszValue = bypass;
  INTERNET_PER_CONN_OPTION_LISTW list = {};
  list.dwSize = sizeof(list);
  // A null connection name addresses the default LAN connection.
  list.pszConnection = nullptr;
  list.dwOptionCount = static_cast<DWORD>(std::size(options));
  list.pOptions = options;
  bool set =
      InternetSetOptionW(session.get(), INTERNET_OPTION_PER_CONNECTION_OPTION, &list, sizeof(list));
  // The refresh, tried only when the options were set, makes the library reread the changed
  // settings.
  return set && InternetSetOptionW(session.get(), INTERNET_OPTION_REFRESH, nullptr, 0);
}

}  // namespace efir
