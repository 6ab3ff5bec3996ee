/*
 * Holds the single `Player` and its plainer operations: the status text with its recording prefix,
 * which view shows, each grid's tiles and their logos, the start-up reset, and the settings,
 * folder and station changes the window passes in. Tiles and TilesOf pick one of the two tile sets
 * by view, so every tile query reads the set SetTileStations last filled. Each event goes through
 * Raise only after the fields it reports are set.
 */
#include "player/model/player_state.h"

#include <algorithm>

#include "player/model/status_texts.h"
#include "player/streams/shared_audio.h"
#include "player/streams/station_status.h"

TPlayerState Player;

// The recording's end on a download's thread reaches the window as a message: the window's
// work belongs to the GUI thread.
TPlayerState::TPlayerState()
    : recorder_([] {
        // With no main window yet, the recording's end is not posted at all.
        if (HWND window = SharedAudio.MainWindow) PostMessageW(window, WM_RECORDING_ENDED, 0, 0);
      }) {}

// While a recording runs the label says so, whatever the stream reports meanwhile (a stall's
// buffer, a reconnect); "Запись остановлена" comes once it no longer runs.
void TPlayerState::ShowStatus(const std::string& text) {
  // For example, while recording, ShowStatus(kConnecting) stores the prefix plus kConnecting; a
  // text that already starts with the prefix, or is no player status, is stored as given.
  const bool prefixed = recorder_.RecordingActive && status_text::IsPlayerStatus(text) &&
                        !text.starts_with(status_text::kRecordingPrefix);
  statusText_ = prefixed ? status_text::kRecordingPrefix + text : text;
  Raise(OnStatusText, statusText_);
}

void TPlayerState::ShowAllStations() {
  views_.AllStationsViewActive = true;
  views_.FavouritesViewActive = false;
  favourites_.FavouritesShown = false;
}

void TPlayerState::ShowFavourites() {
  views_.FavouritesViewActive = true;
  views_.AllStationsViewActive = false;
  favourites_.FavouritesShown = true;
}

void TPlayerState::SwitchTilesAndList() {
  // Traced from tiles (TileMode true): TileMode becomes false, ListShown true and
  // AllStationsViewActive false; a second call restores all three.
  const bool showList = views_.TileMode;
  views_.TileMode = !showList;
  views_.ListShown = showList;
  views_.AllStationsViewActive = !showList;
}

const TPlayerState::TTileSet& TPlayerState::Tiles(TTileView view) const {
  return view == TTileView::AllStations ? allStationTiles_ : favouriteTiles_;
}

TPlayerState::TTileSet& TPlayerState::TilesOf(TTileView view) {
  return view == TTileView::AllStations ? allStationTiles_ : favouriteTiles_;
}

size_t TPlayerState::TileCount(TTileView view) const { return Tiles(view).Stations.size(); }

int TPlayerState::TileStation(TTileView view, size_t tile) const {
  const std::vector<int>& stations = Tiles(view).Stations;
  return tile < stations.size() ? stations[tile] : 0;
}

std::optional<size_t> TPlayerState::TileOfStation(TTileView view, int N) const {
  const std::vector<int>& stations = Tiles(view).Stations;
  const auto tile = std::find(stations.begin(), stations.end(), N);
  if (tile == stations.end()) return std::nullopt;
  // The first tile holding N, counted from 0.
  return static_cast<size_t>(tile - stations.begin());
}

bool TPlayerState::TileLogoRead(TTileView view, size_t tile) const {
  const TTileSet& tiles = Tiles(view);
  // Checks the bound, so an index at or past the tile count reads as not read.
  return tile < tiles.Pictures.size() && tiles.Pictures[tile] != nullptr;
}

void TPlayerState::SetTileStations(TTileView view, const std::vector<int>& stations) {
  TTileSet& tiles = TilesOf(view);
  tiles.Stations.clear();
  tiles.Pictures.clear();
  // A station with an empty or other extension gets no tile, so tile indexes count only the kept
  // stations.
  for (int station : stations)
    if (IsTileExtension(folder_.LogoExtensions[station])) tiles.Stations.push_back(station);
  // Pictures gets one empty slot per kept station, so a tile's index addresses both vectors alike.
  tiles.Pictures.resize(tiles.Stations.size());
}

TGraphic* TPlayerState::ReadTileLogo(TTileView view, size_t tile) {
  TTileSet& tiles = TilesOf(view);
  // `tile` must be below TileCount(view): it indexes both vectors directly.
  tiles.Pictures[tile] = StationLogo(tiles.Stations[tile]);
  return tiles.Pictures[tile].get();
}

std::shared_ptr<TGraphic> TPlayerState::StationLogo(int N) {
  return folder_.StationLogos.Get(PlayerFolder(), N, folder_.LogoExtensions[N]);
}

void TPlayerState::BeginStartup() {
  station_.Name = kSlogan;
  station_.Chosen = false;
  reminder_.ReminderPanelOpen = false;
  reminder_.ReminderArmed = false;
  views_ = TViewState{};
  recorder_.BeginIdle();
  streamPlays_ = false;
  lock_ = TPlaybackLock{};
  settings_.check_updates = 0;
  settings_.autorun = 0;
  settings_.open_last = false;
  settings_.LastStation = 0;
  sound_.Volume = kVolumeUntilSettings;
  sound_.Muted = false;
  favourites_ = TFavouriteState{};
}

void TPlayerState::AttachControls(efir::IMediaPlayer* mediaPlayer, efir::HttpClient* http1,
                                  efir::HttpClient* http2) {
  mediaPlayer_ = mediaPlayer;
  http1_ = http1;
  http2_ = http2;
}

namespace {

// Copies text into a fixed buffer, cut to fit with its terminating zero.
void CopyToBuffer(char (&buffer)[kNetTextSize], const std::string& text) {
  // A 250-character proxy keeps its first 199 characters, with the zero at index 199.
  size_t length = std::min(text.size(), kNetTextSize - 1);
  text.copy(buffer, length);
  buffer[length] = '\0';
}

}  // namespace

void TPlayerState::SetProxy(const std::string& proxy) { CopyToBuffer(proxy_, proxy); }
void TPlayerState::SetUserAgent(const std::string& agent) { CopyToBuffer(agent_, agent); }

void TPlayerState::LoadSettings(const TPlayerConfig& settings) {
  settings_ = settings;
  Raise(OnSettingsLoaded);
}

void TPlayerState::ScanStationFolder(const std::vector<std::string>& names) {
  // ScanStationNames fills the extensions and gives the count.
  folder_.StationCount = ScanStationNames(names, folder_.LogoExtensions);
  // Logos may have changed with the folder; the tiles keep what they show until refilled.
  folder_.StationLogos.Clear();
}

void TPlayerState::RenameCurrentStation(const std::string& url, const std::string& name) {
  station_.CurrentUrl = url;
  station_.Name = name;
  // Chosen is set apart from the name, and before the event, so handlers see a chosen station.
  station_.Chosen = true;
  Raise(OnStationChanged);
}

void TPlayerState::ToggleReminderPanel() {
  reminder_.ReminderPanelOpen = !reminder_.ReminderPanelOpen;
}
void TPlayerState::ToggleReminderArmed() { reminder_.ReminderArmed = !reminder_.ReminderArmed; }
