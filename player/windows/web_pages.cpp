/*
 * Gives the product site and opens pages in the browser, unless a test has set a site or an opener
 * through the setters, which then take over.
 */
#include "player/windows/web_pages.h"

#include <windows.h>
#include <shellapi.h>

#include "framework/core/text_encoding.h"

namespace {

std::string testSite;
std::function<void(const std::string&)> testOpener;

}  // namespace

// An empty test site means none is set.
std::string ProductSite() { return testSite.empty() ? kProductSite : testSite; }

void SetProductSiteForTests(const std::string& address) { testSite = address; }

void OpenWebPage(const std::string& Url) {
  // A test opener receives the address, and the shell is never called.
  if (testOpener) {
    testOpener(Url);
    return;
  }
  // The ANSI address is widened for the shell; its result is ignored.
  ShellExecuteW(nullptr, L"open", efir::text::fromAnsi(Url).c_str(), nullptr, nullptr,
                SW_SHOWNORMAL);
}

void SetWebPageOpenerForTests(std::function<void(const std::string& Url)> opener) {
  testOpener = std::move(opener);
}
