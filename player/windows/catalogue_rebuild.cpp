#include "player/windows/catalogue_rebuild.h"

#include "download/web_download.h"
#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_file.h"
#include "framework/core/text_utils.h"
#include "grid/control/data_grid.h"
#include "player/model/player_state.h"
#include "player/streams/player_folder.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/web_pages.h"

namespace {

// The portal's page layout.
constexpr char kStationsStart[] = "<h3>Радиостанции</h3>";
constexpr char kFooter[] = "<div id=\"footer\">";
constexpr char kBlockStart[] = "<div class=\"station\">";
constexpr char kBlockEnd[] = "</div></div></div>";
constexpr char kPlaylistPath[] = "/playlist/radio.m3u?station";
constexpr char kLogoTag[] = "\"><img";
constexpr char kLogoSource[] = "<img src=\"";
constexpr char kLogoName[] = "alt=\"";
constexpr char kEndOfFile = 26;

std::string testPortal;

std::string StationsFolder() { return PlayerFolder() + "Stations\\"; }

// Where the portal's playlist links lead, up to the station's identifier.
std::string PlaylistAddress() {
  std::string address = kPlaylistHost;
  address += kPlaylistPath;
  return address;
}

}  // namespace

std::string CataloguePortal() { return testPortal.empty() ? kCataloguePortal : testPortal; }

void SetCataloguePortalForTests(const std::string& address) { testPortal = address; }

std::vector<TCatalogueEntry> ParseCatalogueHtml(const std::string& Html) {
  const std::string playlist = PlaylistAddress();
  std::vector<TCatalogueEntry> entries;
  for (size_t at = Html.find(kBlockStart); at != std::string::npos;
       at = Html.find(kBlockStart, at + 1)) {
    size_t end = Html.find(kBlockEnd, at);
    if (end == std::string::npos) break;
    std::string_view block = std::string_view(Html).substr(at, end - at);
    TCatalogueEntry entry{efir::ExtractBetween(playlist, kLogoTag, block),
                          efir::ExtractBetween(kLogoSource, "\"", block),
                          efir::ExtractBetween(kLogoName, "\"", block)};
    if (entry.Id.starts_with("=")) entries.push_back(entry);
  }
  return entries;
}

std::string CleanStationName(const std::string& Name) {
  std::string name = efir::ReplaceAll(Name, "&laquo;", "");
  name = efir::ReplaceAll(name, "&raquo;", "");
  return efir::ReplaceAll(name, "&#1110;", "i");
}

void ClearStationsFolder() {
  for (const TSearchRec& entry : efir::FindFiles(StationsFolder() + "*.*"))
    if (!(entry.Attr & FILE_ATTRIBUTE_DIRECTORY)) efir::DeleteFile(StationsFolder() + entry.Name);
}

std::string FixLogoExtension(int N, const std::string& From) {
  // Nothing arrived: an empty stand-in keeps the folder at two files a station, which the
  // folder scan counts on.
  if (!efir::FileExists(From)) {
    efir::WriteFileSafely(StationLogoPath(PlayerFolder(), N, ".txt"), "");
    return ".txt";
  }
  TTextFile file;
  file.Reset(From);
  char first = file.ReadChar();
  file.Close();
  std::string extension;
  switch (static_cast<unsigned char>(first)) {
    case kEndOfFile: extension = ".txt"; break;
    case 'G': extension = ".gif"; break;
    case 137: extension = ".png"; break;
    case 255: extension = ".jpg"; break;
  }
  if (extension != ".txt") Player.SetLogoExtension(N, extension);
  efir::RenameFile(From, StationLogoPath(PlayerFolder(), N, extension));
  return extension;
}

// Station files 1, 2, ... of the entries, with the logos' addresses in Memo1 and the files
// they go to in Memo2. The memos' lines are taken afresh each time: a download's message loop
// hands them to their windows in between.
void TCatalogueRebuild::WriteStationFiles(const std::vector<TCatalogueEntry>& entries) {
  controls_.Memo1->Lines().Clear();
  controls_.Memo2->Lines().Clear();
  for (size_t i = 0; i < entries.size(); ++i) {
    const int N = static_cast<int>(i) + 1;
    controls_.Memo1->Lines().Add(CataloguePortal() + entries[i].Logo);
    efir::WriteFileSafely(StationFilePath(PlayerFolder(), N),
                          PlaylistAddress() + entries[i].Id + "\r\n" +
                              CleanStationName(entries[i].Name) + "\r\n");
    controls_.Memo2->Lines().Add(std::to_string(N));
  }
}

// Moves the logos from the download folder to their stations; one that did not come is listed
// again in Memo1, to fetch later.
void TCatalogueRebuild::PlaceLogos(const std::vector<TCatalogueEntry>& entries,
                                   const std::string& downloads) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const int N = static_cast<int>(i) + 1;
    if (FixLogoExtension(N, downloads + std::to_string(N)) == ".txt")
      controls_.Memo1->Lines().Add(CataloguePortal() + entries[i].Logo);
  }
}

void TCatalogueRebuild::Rebuild() {
  const std::string page = efir::text::utf8ToAnsi(controls_.IdHTTP1.Get(CataloguePortal() + "/"));
  const std::vector<TCatalogueEntry> entries =
      ParseCatalogueHtml(efir::ExtractBetween(kStationsStart, kFooter, page));
  // The folder is the user's only copy of the stations: it goes only for a usable list.
  if (entries.empty()) throw Exception("На странице портала нет ни одной радиостанции");

  host_.ClearTiles();
  ClearStationsFolder();
  Player.ClearLogoExtensions();
  WriteStationFiles(entries);
  const TStringList logos = controls_.Memo1->Lines();
  const TStringList names = controls_.Memo2->Lines();
  controls_.WebMultiDownload1->DownloadUrlList(logos, names);
  PlaceLogos(entries, efir::text::toAnsi(controls_.WebMultiDownload1->DownloadFolder));
  host_.ScanStationFolder();
}

void TCatalogueRebuild::ShowDownloadProgress(const std::string& Status) {
  controls_.RxLabel1->SetCaption("СКАЧИВАНИЕ: " + Status);
}

void TCatalogueRebuild::ShowDownloadDone() {
  controls_.RxLabel1->SetCaption(ProductSite());
  controls_.WebMultiDownload1->OpenFolder(efir::text::fromAnsi(PlayerFolder() + "MP3\\"));
}
