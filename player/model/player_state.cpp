#include "player/model/player_state.h"

#include <algorithm>
#include <utility>

#include "player/streams/shared_audio.h"
#include "player/streams/station_status.h"

TPlayerState Player;

// The recording's end on a download's thread reaches the window as a message: the window's
// work belongs to the GUI thread.
TPlayerState::TPlayerState()
    : Recorder([] {
        if (HWND window = SharedAudio.MainWindow) PostMessageW(window, WM_RECORDING_ENDED, 0, 0);
      }) {}

void TPlayerState::Raise(const std::function<void()>& event) {
  if (event) event();
}

void TPlayerState::ShowStatus(const std::string& text) {
  StatusText = text;
  if (OnStatusText) OnStatusText(text);
}

void TPlayerState::ShowAllStations() {
  Views.AllStationsViewActive = true;
  Views.FavouritesViewActive = false;
  Favourites.FavouritesShown = 0;
}

void TPlayerState::ShowFavourites() {
  Views.FavouritesViewActive = true;
  Views.FavouritesScrollPos = 0;
  Views.AllStationsViewActive = false;
  Favourites.FavouritesShown = 1;
}

void TPlayerState::SwitchTilesAndList() {
  const bool showList = Views.TileMode;
  Views.TileMode = !showList;
  Views.ListShown = showList;
  Views.AllStationsViewActive = !showList;
}

void TPlayerState::ArmFavouriteAdding(bool armed) { Views.AddFavouriteMode = armed; }

bool TPlayerState::TakeFavouriteAdding() { return std::exchange(Views.AddFavouriteMode, false); }

void TPlayerState::SetListSorting(bool sorting) { Views.ListSorting = sorting; }

void TPlayerState::SetAllStationsScroll(int position) { Views.AllStationsScrollPos = position; }
void TPlayerState::SetFavouritesScroll(int position) { Views.FavouritesScrollPos = position; }
void TPlayerState::SetListScroll(int position) { Views.ListScrollPos = position; }

const TTileSet& TPlayerState::Tiles(TTileView view) const {
  return view == TTileView::AllStations ? Views.AllStationTiles : Views.FavouriteTiles;
}

TTileSet& TPlayerState::TilesOf(TTileView view) {
  return view == TTileView::AllStations ? Views.AllStationTiles : Views.FavouriteTiles;
}

void TPlayerState::SetTileStations(TTileView view, const std::vector<int>& stations) {
  TTileSet& tiles = TilesOf(view);
  tiles.Stations.clear();
  tiles.Pictures.clear();
  for (int station : stations)
    if (IsTileExtension(Folder.LogoExtensions[station])) tiles.Stations.push_back(station);
  tiles.Pictures.resize(tiles.Stations.size());
}

TGraphic* TPlayerState::ReadTileLogo(TTileView view, size_t tile) {
  TTileSet& tiles = TilesOf(view);
  tiles.Pictures[tile] = StationLogo(tiles.Stations[tile]);
  return tiles.Pictures[tile].get();
}

std::shared_ptr<TGraphic> TPlayerState::StationLogo(int N) {
  return Folder.StationLogos.Get(PlayerFolder(), N, Folder.LogoExtensions[N]);
}

void TPlayerState::BeginStartup() {
  Station.Name = kSlogan;
  Reminder.ReminderPanelOpen = false;
  Reminder.ReminderArmed = false;
  Views.AllStationsScrollPos = Views.FavouritesScrollPos = Views.ListScrollPos = 0;
  Views.AllStationsViewActive = true;
  Views.FavouritesViewActive = false;
  Views.ListShown = false;
  Views.TileMode = true;
  Views.ListSorting = true;
  Recorder.BeginIdle();
  Settings.check_updates = 0;
  Settings.autorun = 0;
  Settings.open_last = false;
  Settings.LastStation = 0;
  Sound.Muted = false;
  Favourites.CurrentIsFavourite = 1;
  Favourites.FavouritesShown = 0;
}

void TPlayerState::AttachControls(efir::IMediaPlayer* mediaPlayer, efir::HttpClient* http1,
                                  efir::HttpClient* http2) {
  MediaPlayer = mediaPlayer;
  IdHTTP1 = http1;
  IdHTTP2 = http2;
}

void TPlayerState::PresetVolume(int position) { Sound.Volume = position; }

namespace {

// Copies text into a fixed buffer, cut to fit with its terminating zero.
void CopyToBuffer(char (&buffer)[kNetTextSize], const std::string& text) {
  size_t length = std::min(text.size(), kNetTextSize - 1);
  text.copy(buffer, length);
  buffer[length] = '\0';
}

}  // namespace

void TPlayerState::SetProxy(const std::string& proxy) { CopyToBuffer(ProxyBuffer, proxy); }
void TPlayerState::SetUserAgent(const std::string& agent) { CopyToBuffer(AgentBuffer, agent); }

void TPlayerState::ApplySettings(const TPlayerConfig& settings) { Settings = settings; }
void TPlayerState::SetUpdateCheck(bool on) { Settings.check_updates = on ? 1 : 0; }
void TPlayerState::SetAutorun(bool on) { Settings.autorun = on ? 1 : 0; }
void TPlayerState::SetBufferMs(int ms) { Settings.buffer = ms; }
void TPlayerState::SetEqualizerOn(bool on) { Settings.equalizer = on ? 1 : 0; }

void TPlayerState::SetEqualizerBand(int band, int value) {
  Sound.EqualizerBands[static_cast<size_t>(band)] = value;
}

void TPlayerState::SetEqualizerBands(const TEqualizerValues& values) {
  Sound.EqualizerBands = values;
}

void TPlayerState::FlattenEqualizer() { Sound.EqualizerBands.fill(kFlatBandValue); }

void TPlayerState::ScanStationFolder(const std::vector<std::string>& names) {
  Folder.StationCount = ScanStationNames(names, Folder.LogoExtensions);
  // Logos may have changed with the folder; the tiles keep what they show until refilled.
  Folder.StationLogos.Clear();
}

void TPlayerState::ForgetLogoExtensions() { Folder.LogoExtensions.Clear(); }

void TPlayerState::SetLogoExtension(int station, const std::string& extension) {
  Folder.LogoExtensions.Set(station, extension);
}

void TPlayerState::RenameCurrentStation(const std::string& url, const std::string& name) {
  Station.CurrentUrl = url;
  Station.Name = name;
  Raise(OnStationChanged);
}

void TPlayerState::ToggleReminderPanel() { Reminder.ReminderPanelOpen = !Reminder.ReminderPanelOpen; }
void TPlayerState::ToggleReminderArmed() { Reminder.ReminderArmed = !Reminder.ReminderArmed; }

void TPlayerState::BeginSongHistory(const std::string& userTimeFormat) {
  SongHistory.LastTitle.clear();
  SongHistory.UserTimeFormat = userTimeFormat;
}

void TPlayerState::NoteTitle(const std::string& title) { SongHistory.LastTitle = title; }
