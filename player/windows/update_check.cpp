#include "player/windows/update_check.h"

#include <exception>

#include "framework/core/convert.h"
#include "player/model/player_state.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/update_notice.h"
#include "player/windows/web_pages.h"

namespace {

// The site is asked once, and a silent site must not hold the player up for long.
constexpr int kVersionTimeoutMs = 2000;

std::string TrimmedBody(const std::string& body) {
  constexpr char kBlanks[] = " \t\r\n";
  const size_t first = body.find_first_not_of(kBlanks);
  if (first == std::string::npos) return {};
  return body.substr(first, body.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

bool NewerVersionOffered(const std::string& Body) {
  const std::string number = TrimmedBody(Body);
  // An error or portal page that came with a success status is no version.
  constexpr int kNoVersion = -1;
  return !number.empty() && efir::StrToIntDef(number, kNoVersion) > kPlayerVersion;
}

void TUpdateCheck::FollowSettings() { controls_.Timer1->SetEnabled(Player.ChecksForUpdates()); }

void TUpdateCheck::CheckOnce() {
  controls_.Timer1->SetEnabled(false);
  // These stay for the later requests of this client.
  controls_.IdHTTP1.ConnectTimeout = kVersionTimeoutMs;
  controls_.IdHTTP1.ReadTimeout = kVersionTimeoutMs;
  std::string body;
  try {
    body = controls_.IdHTTP1.Get(ProductSite() + "/versionplus.txt");
  } catch (const std::exception&) {
    // No network, no site, an error status: the player simply goes on.
  }
  if (NewerVersionOffered(body)) Form4->ShowModal();
}
