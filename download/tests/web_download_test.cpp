// The download component against the loopback HTTP server: files, lists, events, failures,
// cancelling, existing targets and the settings it changes for the whole process.
#include "download/web_download.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <regex>
#include <thread>
#include <string>
#include <vector>

#include "download/bscb.h"
#include "framework/controls/application.h"
#include "framework/core/convert.h"
#include "framework/core/files.h"
#include "framework/core/io_error.h"
#include "framework/core/streams.h"
#include "framework/core/text_encoding.h"
#include "tests/support/http_ask.h"
#include "tests/support/paths.h"
#include "tests/support/window.h"

namespace {

using efir::test::httpUrl;
using efir::text::fromAnsi;
using efir::text::toAnsi;
using testing::Contains;
using testing::HasSubstr;
using testing::Not;
using testing::Pair;

// Builds count bytes cycling through 0 to 250. Downloads from bytes/N are compared against this,
// so it must match the sequence the loopback server sends.
std::string servedBytes(int count) {
  std::string bytes;
  for (int i = 0; i < count; ++i) bytes += static_cast<char>(i % 251);
  return bytes;
}

// Reads the whole file byte for byte, so binary content compares exactly.
std::string readFile(const std::string& path) {
  TMemoryStream data;
  data.LoadFromFile(path);
  return std::string(reinterpret_cast<const char*>(data.Memory()),
                     static_cast<size_t>(data.Size()));
}

// Creates or truncates the file. Used to plant an existing target before a download.
void writeFile(const std::string& path, const std::string& content) {
  TFileStream(path, TFileStream::fmCreate).WriteBuffer(content.data(), content.size());
}

std::wstring wideUrl(const std::string& path) { return fromAnsi(httpUrl(path)); }

// An address on the loopback host, nine ports above the test server's, where the tests expect
// nothing to be listening.
std::string deadUrl() {
  return "http://127.0.0.1:" + std::to_string(efir::test::httpPort() + 9) + "/x.bin";
}

// Builds the address and file-name lists that a multi-download pairs line by line.
TStringList lines(std::initializer_list<const char*> texts) {
  TStringList list;
  for (const char* text : texts) list.Add(text);
  return list;
}

// Whether `wanted` appears in `log` in this order (other entries may come between).
bool inOrder(const std::vector<std::string>& log, const std::vector<std::string>& wanted) {
  // Index of the next wanted prefix. Each log entry can satisfy at most one wanted entry. For
  // example, log {"state 0","x","stop"} with wanted {"state 0","stop"} gives true, but with wanted
  // reversed it gives false.
  size_t next = 0;
  for (const std::string& entry : log)
    if (next < wanted.size() && entry.rfind(wanted[next], 0) == 0) ++next;
  return next == wanted.size();
}

// Gives each test an emptied downloads folder and a fresh component with a 10000 ms time-out. Its
// handlers record errors, completions, stop results and one combined event log.
class Download : public testing::Test {
 protected:
  void SetUp() override {
    // Saved because the component changes the process-wide format settings; TearDown puts them
    // back.
    saved_ = efir::FormatSettings();
    // Deletes files only, so files left by earlier tests cannot satisfy later FileExists checks.
    for (const TSearchRec& entry : efir::FindFiles(folder + "*.*"))
      if (!(entry.Attr & FILE_ATTRIBUTE_DIRECTORY)) efir::DeleteFile(folder + entry.Name);
    d = efir::Construct<TWebMultiDownload>(nullptr);
    d->TimeOut = 10000;
    // Each error is kept as a code and text pair and also logged, so tests can check both content
    // and order.
    d->OnError = [this](int code, const std::string& text) {
      errors.emplace_back(code, text);
      log.push_back("error " + text);
    };
    // The state is logged as its number, which is what the order checks match, such as "state 0".
    d->OnStateChange = [this](TState state) { log.push_back("state " + std::to_string(state)); };
    // Only the path is kept, converted to ANSI so it compares with folder-based strings.
    d->OnComplete = [this](TObject*, const std::wstring& path, const std::wstring&,
                           const std::wstring&, const std::wstring&, int) {
      completed.push_back(toAnsi(path));
      log.push_back("complete " + toAnsi(path));
    };
    d->OnConnect = [this](TObject*, HRESULT, const std::string& text) {
      log.push_back("connect " + text);
    };
    // Collects each binding's final result. Tests check how many there were and whether they
    // failed.
    d->OnStopBinding = [this](TObject*, HRESULT result, const std::wstring&) {
      stopResults.push_back(result);
      log.push_back("stop");
    };
  }

  // Runs after every test, including failed ones. It checks the component is idle before freeing
  // it and restoring the settings.
  void TearDown() override {
    // Whatever happened, the component is idle again.
    EXPECT_EQ(d->ActiveConnections(), 0);
    EXPECT_EQ(d->State(), sReady);
    EXPECT_FALSE(d->Busy());
    d->Free();
    efir::FormatSettings() = saved_;
  }

  // True if any recorded error carries the code, whatever its text.
  bool hasError(int code) const {
    for (const auto& e : errors)
      if (e.first == code) return true;
    return false;
  }

  // The folder downloads land in, beside the program. SetUp empties it before each test.
  const std::string folder = efir::ProgramFolder() + "Downloads\\";
  TWebMultiDownload* d = nullptr;  // gives up a transfer that stalls for 10 s (keeps waits bounded)
  // Code and text from OnError, in arrival order.
  std::vector<std::pair<int, std::string>> errors;
  // Paths from OnComplete, in ANSI.
  std::vector<std::string> completed;
  // Results from OnStopBinding, one per finished binding.
  std::vector<HRESULT> stopResults;
  // Filled by every handler and matched by prefix in inOrder.
  std::vector<std::string> log;

 private:
  // The format settings as they were at SetUp.
  efir::TFormatSettings saved_;
};

// 300000 bytes arrive in many blocks, so an exact file shows every block was written in order.
// Exactly one completion and one S_OK stop are expected.
TEST_F(Download, AFileArrivesWithTheServedBytes) {
  ASSERT_TRUE(d->DownloadUrl(wideUrl("bytes/300000"), L"big.bin", {}));
  EXPECT_EQ(readFile(folder + "big.bin"), servedBytes(300000));
  EXPECT_THAT(completed, testing::ElementsAre(folder + "big.bin"));
  EXPECT_TRUE(errors.empty()) << errors.front().second;
  EXPECT_THAT(stopResults, testing::ElementsAre(S_OK));
}

// Takes no target name; the file is named after the last segment of the address.
TEST_F(Download, DownloadToFileNamesTheFileAfterTheUrl) {
  EXPECT_EQ(d->DownloadUrlToFile(wideUrl("hello.txt")), S_OK);
  EXPECT_EQ(readFile(folder + "hello.txt"), "hello from the loopback server\n");
  EXPECT_THAT(completed, testing::ElementsAre(folder + "hello.txt"));
  EXPECT_TRUE(errors.empty());
}

// A protocol's name inside a scheme-less address ("its" here) does not make it a whole
// address, and a dot in the query does not make the query the file's name.
TEST_F(Download, AProtocolsNameInsideTheAddressOrADotInTheQueryStillFetchesTheFile) {
  // The address has no scheme, and its path contains "its", which must not be taken for a protocol
  // prefix.
  const std::string bare = "127.0.0.1:" + std::to_string(efir::test::httpPort()) + "/site/itsme";
  ASSERT_TRUE(d->DownloadUrl(fromAnsi(bare), L"its.txt", {}));
  EXPECT_EQ(readFile(folder + "its.txt"), "itsme");
  // An empty target name makes the component derive one from the path. The query must not become
  // the name, although the server echoes it into the content.
  ASSERT_TRUE(d->DownloadUrl(wideUrl("site/page.txt?v=1.2"), L"", {}));
  EXPECT_EQ(readFile(folder + "page.txt"), "page.txt?v=1.2");
  EXPECT_TRUE(errors.empty()) << errors.front().second;
}

TEST_F(Download, AListPutsEachAddressIntoTheFileOnTheSameLine) {
  // The empty second address skips its line, and the third address still pairs with the third
  // name.
  d->DownloadUrlList(lines({httpUrl("hello.txt").c_str(), "", httpUrl("bytes/1000").c_str()}),
                     lines({"first.txt", "never.txt", "third.bin"}));
  EXPECT_EQ(readFile(folder + "first.txt"), "hello from the loopback server\n");
  EXPECT_EQ(readFile(folder + "third.bin"), servedBytes(1000));
  EXPECT_FALSE(efir::FileExists(folder + "never.txt"));
  // The skipped line reports no completion.
  EXPECT_THAT(completed, testing::ElementsAre(folder + "first.txt", folder + "third.bin"));
}

// Checks the event order of one download and the texts on the end-of-data progress step.
TEST_F(Download, StepsProgressAndStatesComeInOrder) {
  std::vector<std::string> ends;
  d->OnProgress = [&](TObject*, ULONG, ULONG, ULONG status, ULONG, const std::wstring&,
                      const std::string& downloaded, const std::string&, const std::string& speed,
                      const std::string& remaining, const std::string& text,
                      const std::string& percent) {
    log.push_back("progress " + std::to_string(status));
    // Keeps only the texts from the end-of-data step.
    if (status == BINDSTATUS_ENDDOWNLOADDATA) ends = {downloaded, speed, remaining, text, percent};
  };
  ASSERT_TRUE(d->DownloadUrl(wideUrl("bytes/20000"), L"steps.bin", {}));
  // Other entries may come between these. The MonikerBindToStorage entry is matched only up to its
  // colon.
  EXPECT_TRUE(inOrder(
      log, {"state 0", "connect CreateURLMonikerEx: The operation was successful",
            "connect CreateAsyncBindCtx: The operation was successful",
            "connect RegisterBindStatusCallback: The operation was successful",
            "connect MonikerBindToStorage: ", "progress 2", "progress 4", "progress 6", "stop",
            "state 2", "connect RevokeBindStatusCallback: The operation was successful", "complete",
            "state 1"}))
      << testing::PrintToString(log);
  // At the end, the figures read as done, zero speed, zero remaining time and 100 percent.
  EXPECT_THAT(ends, testing::ElementsAre("Done.", "0/00kb/sec", "00.00.00", "Done.", "100%"));
}

// In stream mode the bytes go to handlers instead of a file. Both the per-block handler and the
// final stream must see all 150000 bytes.
TEST_F(Download, DataAndStreamEventsSeeEveryByte) {
  std::string seen;
  int64_t streamed = -1;
  d->OnDataAvailable = [&](TObject*, std::vector<uint8_t>& block) {
    seen.append(block.begin(), block.end());
  };
  d->OnStreamComplete = [&](TObject*, TMemoryStream& stream, HRESULT) { streamed = stream.Size(); };
  d->DownloadMethod = dmStream;
  // No target name is given, since a stream download writes nothing to disk.
  ASSERT_TRUE(d->DownloadUrl(wideUrl("bytes/150000"), {}, {}));
  EXPECT_EQ(seen, servedBytes(150000));
  EXPECT_EQ(streamed, 150000);
  EXPECT_TRUE(efir::FindFiles(folder + "*.bin").empty()) << "a stream download writes no file";
}

TEST_F(Download, ANotFoundAnswerIsAnErrorAndKeepsAnExistingFile) {
  writeFile(folder + "page.txt", "precious");
  // An error status must leave an existing file of the target name untouched.
  EXPECT_FALSE(d->DownloadUrl(wideUrl("status/404"), L"page.txt", {}));
  EXPECT_THAT(errors, Contains(Pair(404, "Not Found")));
  ASSERT_EQ(stopResults.size(), 1u);
  EXPECT_TRUE(FAILED(stopResults[0]));
  EXPECT_EQ(readFile(folder + "page.txt"), "precious");

  // With no earlier file present, a failed download leaves no file behind.
  EXPECT_FALSE(d->DownloadUrl(wideUrl("status/500"), L"other.txt", {}));
  EXPECT_THAT(errors, Contains(Pair(500, "Internal Server Error")));
  EXPECT_FALSE(efir::FileExists(folder + "other.txt"));
}

// The to-file route still reports a completion with its derived name, but it must return a failed
// result and leave no file. The streamed file content is read only if the check fails.
TEST_F(Download, ANotFoundAnswerFailsADownloadToFile) {
  HRESULT result = d->DownloadUrlToFile(wideUrl("status/404"));
  EXPECT_TRUE(FAILED(result));
  EXPECT_THAT(errors, Contains(Pair(404, "Not Found")));
  EXPECT_THAT(completed, testing::ElementsAre(folder + "index.html"));
  EXPECT_FALSE(efir::FileExists(folder + "index.html")) << readFile(folder + "index.html");
}

TEST_F(Download, AnEmptyOrCutShortBodyIsNoSuccess) {
  // Makes the served file empty, so the server answers 200 with no body. The component must still
  // fail and report code 200.
  writeFile(efir::test::fixturePath("www/empty.txt"), "");
  EXPECT_FALSE(d->DownloadUrl(wideUrl("empty.txt"), L"empty.txt", {}));
  EXPECT_THAT(errors, Contains(Pair(200, "OK")));

  errors.clear();
  // A body cut short of its announced length must end with the download-failure code.
  EXPECT_FALSE(d->DownloadUrl(wideUrl("truncated/100000"), L"cut.bin", {}));
  EXPECT_TRUE(hasError(static_cast<int>(INET_E_DOWNLOAD_FAILURE)))
      << testing::PrintToString(errors);
}

TEST_F(Download, ADeadPortIsAnError) {
  // Nothing listens at deadUrl, so connecting fails and no file may remain.
  EXPECT_FALSE(d->DownloadUrl(fromAnsi(deadUrl()), L"dead.bin", {}));
  EXPECT_FALSE(errors.empty());
  EXPECT_FALSE(efir::FileExists(folder + "dead.bin"));
  errors.clear();
  EXPECT_TRUE(FAILED(d->DownloadUrlToFile(fromAnsi(deadUrl()))));
  // The to-file call's failure names the call and then the system's own text for it.
  const std::string call = "Error while UrlDownloadToFile";
  // Finds the error raised by the to-file call among any others the binding reported.
  auto fromTheCall = std::find_if(errors.begin(), errors.end(), [&](const auto& e) {
    return e.second.rfind(call, 0) == 0;
  });
  ASSERT_NE(fromTheCall, errors.end()) << testing::PrintToString(errors);
  // The call name is followed directly by the system message for the same code, with nothing
  // between them.
  EXPECT_EQ(fromTheCall->second,
            call + efir::SystemErrorMessage(static_cast<unsigned long>(fromTheCall->first)));
}

// A step of the binding answers with a result and leaves the system's last error as it was:
// the handler gets that result, the one its text describes.
TEST_F(Download, AFailingStepReportsItsOwnResult) {
  // A stale last error is set first. This proves the reported code comes from the failing step and
  // not from the system's last error.
  SetLastError(ERROR_FILE_NOT_FOUND);
  // An address with an unknown scheme must fail when the moniker binds, reporting MK_E_SYNTAX.
  EXPECT_FALSE(d->DownloadUrl(L"tv:nothing", L"tv.bin", {}));
  EXPECT_THAT(errors, Contains(Pair(static_cast<int>(MK_E_SYNTAX),
                                    HasSubstr("Error while MonikerBindToStorage "))))
      << testing::PrintToString(errors);
}

TEST_F(Download, RefusedUrlsStillComplete) {
  // An empty address is refused without any request. The download still runs through states 0 and
  // 1 and reports a completion.
  EXPECT_FALSE(d->DownloadUrl({}, L"x", {}));
  // With validation on, a 404 address is refused before downloading. It raises exactly one error,
  // whose text is the system message followed by the address.
  d->ValidateUrl = true;
  EXPECT_FALSE(d->DownloadUrl(wideUrl("status/404"), L"checked.txt", {}));
  EXPECT_EQ(completed.size(), 2u);
  EXPECT_TRUE(
      inOrder(log, {"state 0", "complete", "state 1", "state 0", "error", "complete", "state 1"}))
      << testing::PrintToString(log);
  // The system's message for the code, the address right after it.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].second,
            efir::SystemErrorMessage(static_cast<unsigned long>(errors[0].first)) +
                httpUrl("status/404"));
  // A reachable address passes validation and downloads.
  EXPECT_TRUE(d->DownloadUrl(wideUrl("hello.txt"), L"checked.txt", {}));
}

TEST_F(Download, CancelAllEndsTheTransferAndSkipsTheRestOfTheList) {
  // Cancels on the first data notice. The 3000000-byte transfer stops with one failed stop result,
  // and the second address never starts.
  d->OnDataAvailableInfo = [&](TObject*, DWORD, const std::string&) { d->CancelAll(); };
  d->DownloadUrlList(lines({httpUrl("bytes/3000000").c_str(), httpUrl("hello.txt").c_str()}),
                     lines({"big.bin", "hello.txt"}));
  ASSERT_EQ(stopResults.size(), 1u);
  EXPECT_TRUE(FAILED(stopResults[0]));
  EXPECT_FALSE(efir::FileExists(folder + "hello.txt"));

  // The next list runs again.
  d->OnDataAvailableInfo = nullptr;
  // Cancelling does not persist: a later list downloads normally.
  d->DownloadUrlList(lines({httpUrl("hello.txt").c_str()}), lines({"hello.txt"}));
  EXPECT_TRUE(efir::FileExists(folder + "hello.txt"));
}

TEST_F(Download, HandlersCanCancel) {
  // Cancelling in OnTerminate after the first item stops the list before the second item.
  d->OnTerminate = [](TObject*, DWORD, const std::wstring&, bool& cancel) { cancel = true; };
  d->DownloadUrlList(lines({httpUrl("hello.txt").c_str(), httpUrl("bytes/10").c_str()}),
                     lines({"a.txt", "b.bin"}));
  EXPECT_TRUE(efir::FileExists(folder + "a.txt"));
  EXPECT_FALSE(efir::FileExists(folder + "b.bin"));

  d->OnTerminate = nullptr;
  // Cancelling when binding starts fails the single download before any file is written.
  d->OnStartBinding = [](TObject*, bool& cancel, IBinding*) { cancel = true; };
  EXPECT_FALSE(d->DownloadUrl(wideUrl("hello.txt"), L"c.txt", {}));
  EXPECT_FALSE(efir::FileExists(folder + "c.txt"));

  d->OnStartBinding = nullptr;
  // Aborting at the redirect fails the download, although the redirect's target exists.
  d->OnRedirect = [](TObject*, bool& abort, const std::wstring&, const std::wstring&) {
    abort = true;
  };
  EXPECT_FALSE(d->DownloadUrl(wideUrl("redirect/hello.txt"), L"d.txt", {}));
  EXPECT_FALSE(efir::FileExists(folder + "d.txt"));
}

TEST_F(Download, ARedirectIsFollowedAndALoopIsGivenUp) {
  EXPECT_TRUE(d->DownloadUrl(wideUrl("redirect/hello.txt"), L"moved.txt", {}));
  EXPECT_EQ(readFile(folder + "moved.txt"), "hello from the loopback server\n");
  // The loop path keeps redirecting, and the component must give up with the redirect-failure
  // code.
  EXPECT_FALSE(d->DownloadUrl(wideUrl("loop"), L"loop.txt", {}));
  EXPECT_TRUE(hasError(static_cast<int>(INET_E_REDIRECT_FAILED)));
}

// However late the timer's message comes, or if it never comes (a busy machine), a stalled
// transfer ends once, as a failure, with the time-out error and nothing else.
TEST_F(Download, AStalledServerTimesOut) {
  // The only error a stalled transfer may raise. The whole list is compared, so any extra or
  // repeated error fails the test.
  const std::vector<std::pair<int, std::string>> timedOut = {
      {static_cast<int>(INET_E_CONNECTION_TIMEOUT), "The Internet connection has timed out."}};
  for (bool timerMessagesLost : {false, true}) {
    SCOPED_TRACE(timerMessagesLost ? "timer messages lost" : "timer messages delivered");
    errors.clear();
    // Swallows every WM_TIMER at the application level, so the time-out must also be noticed
    // without timer messages.
    if (timerMessagesLost)
      Application.OnMessage = [](MSG& msg, bool& handled) { handled = msg.message == WM_TIMER; };
    // A 700 ms time-out keeps both passes short.
    d->TimeOut = 700;
    EXPECT_FALSE(d->DownloadUrl(wideUrl("slow/5000"), L"slow.txt", {}));
    // Restored before the checks, so a failing expectation cannot leave timer messages blocked for
    // later tests.
    Application.OnMessage = nullptr;
    EXPECT_EQ(errors, timedOut);
    EXPECT_EQ(d->ActiveConnections(), 0);
    EXPECT_FALSE(d->Busy());
  }
}

// The transfer is held at a gate until the other thread's message has been answered: a wait
// that handled no sent messages would hold both until the transfer's time-out.
TEST_F(Download, MessagesSentFromOtherThreadsAreHandledWhileWaiting) {
  // The window belongs to this thread, so SendMessageW from another thread can only return while
  // this thread handles sent messages.
  efir::test::TestWindow window(50, 50, [](HDC, const RECT&) {});
  std::atomic<bool> downloading{true};
  std::atomic<bool> answeredDuringDownload{false};
  // The sender blocks until this thread answers, records whether the download was still running,
  // and then opens the gate that holds the transfer.
  std::thread sender([&] {
    SendMessageW(window.handle(), WM_NULL, 0, 0);
    answeredDuringDownload = downloading.load();
    efir::test::askHttpServer("open/sent");
  });
  // Returns only after the gate opens, which first requires the sent message to be answered.
  EXPECT_TRUE(d->DownloadUrl(wideUrl("gate/sent"), L"gate.txt", {}));
  downloading = false;
  // Pumps messages briefly so the sender can finish before join.
  efir::test::pumpFor(100);
  sender.join();
  EXPECT_TRUE(answeredDuringDownload);
}

TEST_F(Download, ADownloadAskedForDuringOneIsRefused) {
  bool nested = true;
  // Tries a second download from inside the first one's data event. Only one attempt is made, and
  // its result is kept.
  d->OnDataAvailableInfo = [&](TObject*, DWORD, const std::string&) {
    if (nested) nested = d->DownloadUrl(wideUrl("hello.txt"), L"inner.txt", {});
  };
  EXPECT_TRUE(d->DownloadUrl(wideUrl("bytes/1000"), L"outer.bin", {}));
  EXPECT_FALSE(nested);
  // The refused inner call reports E_FAIL with a fixed text, while the outer download still
  // succeeds.
  EXPECT_THAT(errors, Contains(Pair(E_FAIL, "A download is already under way.")));
  EXPECT_FALSE(efir::FileExists(folder + "inner.txt"));
}

TEST_F(Download, TheRequestCarriesTheAgentTheRangeAndTheExtraHeaders) {
  // A nonzero start adds an open-ended Range header. The headers endpoint writes the request it
  // received into the file.
  d->Range.RangeBegin = 100;
  ASSERT_TRUE(d->DownloadUrl(wideUrl("headers"), L"ranged.txt", {}));
  std::string sent = readFile(folder + "ranged.txt");
  EXPECT_THAT(sent, HasSubstr("Range: bytes=100-\n"));
  EXPECT_THAT(sent,
              HasSubstr("User-agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)()\n"));
  EXPECT_THAT(sent, HasSubstr("Content-Type: application/x-www-form-BindInfoFd"));

  // With the start back at 0, no Range header is sent at all.
  d->Range.RangeBegin = 0;
  ASSERT_TRUE(d->DownloadUrl(wideUrl("headers"), L"plain.txt", {}));
  EXPECT_THAT(readFile(folder + "plain.txt"), Not(HasSubstr("Range:")));
}

TEST_F(Download, APostSendsTheFormDataAsItStands) {
  // The form data must arrive exactly as set, with no encoding or trailing zero.
  d->BindVerb = TBindVerb::Post;
  d->PostData = "a=1&b=2";
  ASSERT_TRUE(d->DownloadUrl(wideUrl("echo"), L"echo.txt", {}));
  EXPECT_EQ(readFile(folder + "echo.txt"), "a=1&b=2");
}

// What the binding hands the system for each verb: a body for every verb but GET (a custom
// verb's empty), the POST body without its terminating zero, the verb's own name, and the
// inherit switch as a true of all bits; never the descriptor's text as a descriptor.
TEST_F(Download, TheBindRecordCarriesEachVerbsBodyAndName) {
  struct Seen {
    bool asked = false;
    DWORD verb = 0;
    DWORD medium = TYMED_NULL;
    std::string body;
    std::wstring customVerb;
    BOOL inherit = 0;
    bool descriptor = false;
  };
  Seen seen;
  // Copies what the binding handed over from either bind-info event, so the checks hold whichever
  // event is raised.
  auto record = [&seen](BINDINFO& info) {
    seen.asked = true;
    seen.verb = info.dwBindVerb;
    seen.medium = info.stgmedData.tymed;
    // The body is read only when it is a global-memory block, using the length in cbstgmedData.
    if (info.stgmedData.tymed == TYMED_HGLOBAL && info.stgmedData.hGlobal)
      seen.body.assign(static_cast<const char*>(info.stgmedData.hGlobal), info.cbstgmedData);
    seen.customVerb = info.szCustomVerb ? info.szCustomVerb : L"";
    seen.inherit = info.securityAttributes.bInheritHandle;
    seen.descriptor = info.securityAttributes.lpSecurityDescriptor != nullptr;
  };
  d->OnGetBindInfo = [&](TObject*, DWORD&, BINDINFO& info) { record(info); };
  d->OnGetBindInfoEx = [&](TObject*, DWORD&, BINDINFO& info, DWORD&) { record(info); };
  // A descriptor text is set to show that it never reaches the descriptor pointer.
  d->Security.Descriptor = "D:(A;;GA;;;WD)";

  struct Case {
    const char* name;
    TBindVerb verb;
    bool inherit;
    DWORD medium;
    std::string body;
    std::wstring customVerb;
  };
  // GET carries no body. POST carries the form data. A custom verb carries an empty global block
  // and its own name.
  const Case cases[] = {
      {"get", TBindVerb::Get, false, TYMED_NULL, "", L""},
      {"post", TBindVerb::Post, true, TYMED_HGLOBAL, "a=1&b=2", L""},
      {"custom", TBindVerb::Custom, true, TYMED_HGLOBAL, "", L"PATCH"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen = {};
    d->BindVerb = c.verb;
    // Both texts are set for every case, showing each verb uses only what belongs to it.
    d->PostData = "a=1&b=2";
    d->CustomVerb = "PATCH";
    d->Security.InheritHandle = c.inherit;
    // The download's result is not checked, because only the bind record matters here.
    d->DownloadUrl(wideUrl("echo"), fromAnsi(std::string(c.name) + ".txt"), {});
    ASSERT_TRUE(seen.asked);
    EXPECT_EQ(seen.verb, static_cast<DWORD>(c.verb));
    EXPECT_EQ(seen.medium, c.medium);
    EXPECT_EQ(seen.body, c.body);
    EXPECT_EQ(seen.customVerb, c.customVerb);
    // True is expected as -1, with every bit set, not as 1.
    EXPECT_EQ(seen.inherit, c.inherit ? -1 : 0);
    EXPECT_FALSE(seen.descriptor);
  }
}

// The default overwrites. feSkip keeps the file and moves on through the list. feRename keeps the
// old file and saves the new one under a prefixed name.
TEST_F(Download, ExistingTargetsAreOverwrittenSkippedOrRenamed) {
  writeFile(folder + "hello.txt", "old");
  ASSERT_TRUE(d->DownloadUrl(wideUrl("hello.txt"), L"hello.txt", {}));
  EXPECT_EQ(readFile(folder + "hello.txt"), "hello from the loopback server\n");

  writeFile(folder + "hello.txt", "old");
  d->FileExistsOption = feSkip;
  d->DownloadUrlList(lines({httpUrl("hello.txt").c_str(), httpUrl("bytes/10").c_str()}),
                     lines({"hello.txt", "next.bin"}));
  EXPECT_EQ(readFile(folder + "hello.txt"), "old");
  EXPECT_TRUE(efir::FileExists(folder + "next.bin"));
  // Three completions in all: the overwrite and both list items, the skipped one included.
  EXPECT_EQ(completed.size(), 3u);

  d->FileExistsOption = feRename;
  ASSERT_TRUE(d->DownloadUrl(wideUrl("hello.txt"), L"hello.txt", {}));
  EXPECT_EQ(readFile(folder + "hello.txt"), "old");
  std::vector<std::string> renamed;
  for (const TSearchRec& entry : efir::FindFiles(folder + "*_hello.txt"))
    renamed.push_back(entry.Name);
  ASSERT_EQ(renamed.size(), 1u);
  // The prefix is a digit, then digits, underscores or dots, then an underscore before the
  // original name.
  EXPECT_TRUE(std::regex_match(renamed[0], std::regex("[0-9][0-9_.]*_hello\\.txt"))) << renamed[0];
  EXPECT_EQ(readFile(folder + renamed[0]), "hello from the loopback server\n");
}

TEST_F(Download, AFileExistsHandlerChoosesTheName) {
  writeFile(folder + "hello.txt", "old");
  // The handler overrides the component's option and supplies the new file's name.
  d->OnFileExists = [](TFileExistsOption& action, const std::wstring&, std::wstring& newName) {
    action = feRename;
    newName = L"chosen.txt";
  };
  ASSERT_TRUE(d->DownloadUrl(wideUrl("hello.txt"), L"hello.txt", {}));
  EXPECT_EQ(readFile(folder + "chosen.txt"), "hello from the loopback server\n");
  EXPECT_EQ(readFile(folder + "hello.txt"), "old");
}

// The existing target is offered once when the download is prepared and again when its
// request goes out, on the to-file route as on the other.
TEST_F(Download, AnExistingTargetIsOfferedAgainWhenTheRequestGoesOut) {
  int offers = 0;
  d->OnFileExists = [&](TFileExistsOption&, const std::wstring&, std::wstring&) { ++offers; };
  // Both routes are checked, and each must offer the existing file twice.
  for (bool toFile : {false, true}) {
    SCOPED_TRACE(toFile);
    offers = 0;
    writeFile(folder + "hello.txt", "old");
    if (toFile) {
      EXPECT_EQ(d->DownloadUrlToFile(wideUrl("hello.txt")), S_OK);
    } else {
      EXPECT_TRUE(d->DownloadUrl(wideUrl("hello.txt"), L"hello.txt", {}));
    }
    EXPECT_EQ(offers, 2);
    EXPECT_EQ(readFile(folder + "hello.txt"), "hello from the loopback server\n");
  }
}

TEST_F(Download, TheServerMayNameTheFileButNeverItsFolder) {
  // No target name is given, so the name comes from the server's answer.
  ASSERT_TRUE(d->DownloadUrl(wideUrl("attach/?name=report.pdf"), {}, {}));
  EXPECT_EQ(readFile(folder + "report.pdf"), "attached\n");
  // The encoded name climbs two folders. Only its last part may be used, inside the downloads
  // folder.
  ASSERT_TRUE(d->DownloadUrl(wideUrl("attach/?name=..%5C..%5Cevil.txt"), {}, {}));
  EXPECT_EQ(readFile(folder + "evil.txt"), "attached\n");
  EXPECT_FALSE(efir::FileExists(folder + "..\\..\\evil.txt"));
}

// Creating another component changes the time separator to '_' and leaves the long time format
// alone. A download then changes the long time format to mm:ss.zzz, and both changes persist
// afterwards.
TEST_F(Download, TimeSettingsOfTheWholeProgram) {
  efir::FormatSettings().LongTimeFormat = "hh:nn:ss";
  efir::FormatSettings().TimeSeparator = ':';
  TCustomWebDownload* other = efir::Construct<TCustomWebDownload>(nullptr);
  EXPECT_EQ(efir::FormatSettings().TimeSeparator, '_');
  EXPECT_EQ(efir::FormatSettings().LongTimeFormat, "hh:nn:ss");
  other->Free();
  ASSERT_TRUE(d->DownloadUrl(wideUrl("hello.txt"), L"t.txt", {}));
  EXPECT_EQ(efir::FormatSettings().LongTimeFormat, "mm:ss.zzz");
  EXPECT_EQ(efir::FormatSettings().TimeSeparator, '_');
}

TEST(DownloadSettings, DefaultsAndOptionValues) {
  TWebMultiDownload* d = efir::Construct<TWebMultiDownload>(nullptr);
  // The header stays the same after UserAgent is set, as the second check shows.
  EXPECT_EQ(d->UserAgentHeader(),
            "User-agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)()\r\n");
  d->UserAgent = "efir";
  EXPECT_EQ(d->UserAgentHeader(),
            "User-agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1; SV1)()\r\n");
  // Default flag words. Including Reserved_11 sets BindF2's top bit, giving 0x80000008.
  EXPECT_EQ(d->BindFValue(), 179u);
  EXPECT_EQ(d->BindF2Value(), 8u);
  EXPECT_EQ(d->BindInfoFValue(), 0u);
  EXPECT_EQ(d->BindInfoOptionsValue(), 0x20010000u);
  d->BindF2.Include(TBindF2::Reserved_11);
  EXPECT_EQ(d->BindF2Value(), 0x80000008u);
  d->CodePage = TCodePageOption::UTF8;
  EXPECT_EQ(d->CodePageValue(), 65001u);
  d->SetDefaultProtocol("");
  EXPECT_EQ(d->DefaultProtocol(), "http://");
  EXPECT_EQ(d->AdditionalHeader.Text(), "Content-Type: application/x-www-form-BindInfoFd \r\n");
  // A component created directly keeps a zero time-out, unlike the loaded layout below.
  EXPECT_EQ(d->TimeOut, 0);
  d->Free();
}

// A window layout in miniature: its components load with it.
class Layout : public TComponent {
 public:
  // Marks itself loading before creating the child, so the child is built as part of a loading
  // layout.
  Layout() : TComponent(nullptr) {
    SetLoading();
    download = new TWebMultiDownload(this);
  }
  TWebMultiDownload* download;
};

TEST(DownloadSettings, ALoadedLayoutsZeroTimeOutMeansTheLongestWait) {
  Layout* layout = efir::Construct<Layout>();
  // A zero time-out in a loaded layout becomes the largest int32_t.
  EXPECT_EQ(layout->download->TimeOut, 2147483647);
  layout->Free();
}

TEST(DownloadSettings, UrlsGetASchemeUnlessTheyStartWithOne) {
  TWebMultiDownload* d = efir::Construct<TWebMultiDownload>(nullptr);
  // A scheme is added only when the address lacks one, in any letter case. A scheme-like word
  // inside the host or path does not count.
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"127.0.0.1/x.png", L"http://127.0.0.1/x.png"},
      {L"HTTPS://host.ru/x.png", L"HTTPS://host.ru/x.png"},
      {L"ftp://host.ru/x.png", L"ftp://host.ru/x.png"},
      {L"Http://host.ru/", L"Http://host.ru/"},
      {L"restream.ru/logo.png", L"http://restream.ru/logo.png"},
      {L"www.tvradio.ru/its/a.png", L"http://www.tvradio.ru/its/a.png"},
      {L"host.ru:8080/a.png", L"http://host.ru:8080/a.png"},
  };
  for (const auto& [url, normal] : cases) EXPECT_EQ(d->NormalizeUrl(url), normal) << toAnsi(url);

  // The name is the last path segment without its query or fragment. A folder path or a bare host
  // gives an empty name.
  EXPECT_EQ(d->FileNameFromUrl(L"http://h.ru/a/logo.png?x=1.2#f"), L"logo.png");
  EXPECT_EQ(d->FileNameFromUrl(L"http://h.ru/dir/"), L"");
  EXPECT_EQ(d->FileNameFromUrl(L"http://h.ru"), L"");
  d->Free();
}

TEST(DownloadSettings, DispositionNames) {
  EXPECT_EQ(TBSCB::DispositionFileName(L"attachment; filename=\"report.pdf\""), L"report.pdf");
  EXPECT_EQ(TBSCB::DispositionFileName(L"attachment; filename=\"report.pdf\"; size=3"),
            L"report.pdf");
  EXPECT_EQ(TBSCB::DispositionFileName(L"attachment; filename=report.pdf; size=3"), L"report.pdf");
  // Folder parts in the given name are dropped, leaving x.txt.
  EXPECT_EQ(TBSCB::DispositionFileName(L"attachment; filename=\"..\\..\\x.txt\""), L"x.txt");
  // Without a filename parameter the result is empty.
  EXPECT_EQ(TBSCB::DispositionFileName(L"inline"), L"");
}

}  // namespace

// The multi-download's lists keep a site's addresses once each, in order, whatever their case.
TEST(DownloadSettings, TheMultiDownloadsListsAreSortedWithoutDuplicates) {
  // Adding b, A and a leaves two entries in each of the three lists. Case is ignored, and A's
  // spelling stays because it came first.
  auto* d = efir::Construct<TWebMultiDownload>(nullptr);
  for (TStringList* list : {&d->Documents(), &d->Images(), &d->Links()}) {
    for (const char* address : {"http://b.example/", "http://A.example/", "http://a.example/"})
      list->Add(address);
    ASSERT_EQ(list->Count(), 2);
    EXPECT_EQ((*list)[0], "http://A.example/");
    EXPECT_EQ((*list)[1], "http://b.example/");
  }
  d->Free();
}
