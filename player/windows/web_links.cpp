/*
 * Builds the addresses the player opens on the product site and the social network, and strips the
 * status text down to a track title for copying and sharing. ProductSite supplies every host here,
 * so a site set by a test changes them all. The three commands read the title or station from
 * Player and do nothing on an empty title or a station below 1.
 */
#include "player/windows/web_links.h"

#include <initializer_list>
#include <string_view>

#include "framework/core/text_encoding.h"
#include "framework/core/text_utils.h"
#include "player/model/player_state.h"
#include "player/model/status_texts.h"
#include "player/windows/qr_dialog.h"
#include "player/windows/web_pages.h"
#include "widgets/rus_clipboard.h"

namespace {

// Removes every occurrence of each part in turn, in the order given, so each later part is matched
// against text the earlier ones have already cut.
std::string RemoveEach(std::string text, std::initializer_list<std::string_view> parts) {
  for (std::string_view part : parts) text = efir::ReplaceAll(text, part, "");
  return text;
}

// The product site's host, as the share page's description names the source.
std::string SiteDomain() {
  std::string site = ProductSite();
  size_t scheme = site.find("://");
  return scheme == std::string::npos ? site : site.substr(scheme + 3);
}

}  // namespace

std::string CopiedTitle(const std::string& Caption) {
  return RemoveEach(Caption, {status_text::kRecordingPrefix, " - 0:00", "_", "&", "&&"});
}

std::string SharedTitle(const std::string& Caption) {
  return RemoveEach(Caption, {" - 0:00", "_", "&", "&&", status_text::kRecordingPrefix});
}

std::string QueryValue(const std::string& Text) {
  return EncodeQueryText(efir::text::ansiToUtf8(Text));
}

std::string ShareAddress(const std::string& Title, const std::string& StationName) {
  std::string search = kSocialNetwork;
  search += "/audio.php?q=" + QueryValue(Title);
  std::string share = kSocialNetwork;
  // The finished search address is itself encoded as the url value, so the title inside it is
  // encoded twice, once here and once in the search query.
  share += "/share.php?url=" + QueryValue(search);
  share += "&title=" + QueryValue(Title);
  share += "&description=" + QueryValue(StationName + " | " + SiteDomain());
  share += "&image=" + QueryValue(ProductSite() + "/playvk.gif");
  return share + "&noparse=true";
}

std::string FaqAddress() { return ProductSite() + "/radio_15_FAQ_vopros-otvet.html"; }

std::string StationQrAddress(const std::string& Name, const std::string& Url) {
  return ProductSite() + "/radioqr.php?name=" + QueryValue(Name) + "&station=" + QueryValue(Url);
}

std::string StationOfflineAddress(int Station) {
  // Station 7, for example, gives ProductSite() + "/off/radiofffline7.html".
  return ProductSite() + "/off/radiofffline" + std::to_string(Station) + ".html";
}

std::string HomeAddress() { return ProductSite() + "/"; }

void CopyPlayingTitle() {
  std::string title = CopiedTitle(Player.ShownTitle());
  if (!title.empty()) Clipboard().SetAsText(title);
}

void SharePlayingTitle() {
  std::string title = SharedTitle(Player.ShownTitle());
  if (!title.empty()) OpenWebPage(ShareAddress(title, Player.StationName()));
}

void OpenStationOfflinePage() {
  const int station = Player.LastStation();
  if (station >= 1) OpenWebPage(StationOfflineAddress(station));
}
