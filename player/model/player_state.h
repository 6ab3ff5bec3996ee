// The player's state, apart from its windows: the settings, the station folder as the last
// scan found it, the station that plays, what the views show, the sound, the recorder and the
// reminder. There is one, `Player`; the main window shows it, its handlers change it through
// the operations below (playback.cpp, favourites.cpp, recording.cpp, ...), each change they
// must follow raising an event, and no window reads it back from a widget.
//
//   Player.StationUrl()      // the address the connect plays
//   Player.TileMode()        // tiles, or the list
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/graphics/graphics.h"
#include "mediaplayer/media_player.h"
#include "net/http_client.h"
#include "player/model/config_file.h"
#include "player/model/status_texts.h"
#include "player/streams/player_folder.h"
#include "player/streams/recorder.h"
#include "player/streams/stream_effects.h"
#include "stations/station_logo.h"
#include "stations/station_store.h"

// The station label shows this while no station is chosen.
inline constexpr char kSlogan[] = "Эфирушка - Бесплатное радио!";
inline constexpr char kPlayerTitle[] = "Эфирушка Плюс";
// The volume slider's place, and so the volume, until the settings give the start volume.
inline constexpr int kVolumeUntilSettings = 10;

inline constexpr size_t kNetTextSize = 200;

// The two grids of tiles: all stations and the favourites.
enum class TTileView { AllStations, Favourites };

// The station folder as the last scan found it.
struct TStationFolder {
  TLogoExtensions LogoExtensions;
  int StationCount = 1;
  // The logos every view shows, each read once: cleared by the folder scan.
  TStationLogos StationLogos;
};

// How a station plays, as line 3 of its file says ("0", "1"; the file's reader turns it into
// this). A station of another mode shows its name and plays nothing until it is connected
// again, which the audio library does.
enum class TConnectionMode { AudioLibrary, MediaPlayer, Other };

// The station chosen last: its address, how it plays and its name (kSlogan while none is).
struct TCurrentStation {
  std::string CurrentUrl;
  TConnectionMode ConnectionMode = TConnectionMode::AudioLibrary;
  std::string Name = kSlogan;
  // Known apart from the name: a station file may name its station as the slogan reads.
  bool Chosen = false;
};

// Which view shows.
struct TViewState {
  bool AllStationsViewActive = true;
  bool FavouritesViewActive = false;
  bool ListShown = false;
  bool TileMode = true;
};

struct TFavouriteState {
  // The stations of `favs.txt`, each once; the file is read the first time they are asked for
  // after the start, and rewritten from here by every change.
  std::vector<int> FavouritesList;
  bool Read = false;
  bool CurrentIsFavourite = true;  // the current station is a favourite
  bool FavouritesShown = false;    // the favourites tab shows
};

struct TSoundState {
  // The volume slider's place (0..100).
  int Volume = kVolumeUntilSettings;
  bool Muted = false;
  // The volume to return to when the sound is switched on again.
  int VolumeBeforeMute = 0;
  std::array<int, kBandCount> EqualizerBands{15, 15, 15, 15, 15, 15, 15, 15, 15, 15};
};

// The stream as the last look for a stall found it (WatchStall): its handle, how much of it
// had played, come and been taken by its decoder; and what its decoder had taken when its
// sound last stopped. While a stall shows: what the status label showed before it, and what it
// shows now.
struct TStallWatch {
  DWORD Channel = 0;
  std::uint64_t Played = 0;
  std::uint64_t Download = 0;
  std::uint64_t Current = 0;
  std::optional<std::uint64_t> CurrentWhenSilent;
  std::optional<std::string> CaptionBeforeStall;
  std::string StallCaption;
};

// When the current connect began to open its stream, and the pause the next stream that ends
// soon after it began waits before the player connects it again (playback.cpp).
struct TReconnectPause {
  ULONGLONG ConnectedAt = 0;
  DWORD NextMs = 0;
};

// What the player's commands read of the stream's course (PlaybackLocked, MayChooseStation,
// ConnectWhileRuns): whether the play and stop buttons refuse while a station connects or a
// recording runs, whether a recording holds the station choice, and whether the while after a
// connect's start runs, within which a buffering stream locks the buttons again. The stream's
// reports and the recording's course change it (playback_lock.cpp).
struct TPlaybackLock {
  bool Locked = false;
  // Decided when the lock is taken: a lock taken while the recorder is armed or writing holds
  // the choice until the lock is released, however the recorder goes on meanwhile.
  bool ChoiceHeld = false;
  bool ConnectWhile = false;
};

struct TReminderState {
  bool ReminderPanelOpen = false;
  bool ReminderArmed = false;
};

struct TPlayerState {
  TPlayerState();

  // What the window shows, as the operations below leave it; only they change it. Each query
  // is one fact, so that no window depends on how the model keeps them.

  // The settings of `config.txt`, whole: for the settings dialog and the saving of the file.
  const TPlayerConfig& Settings() const { return settings_; }
  // The settings dialog's OK: its choices are the settings in force. They take effect at the
  // next start, as the dialog tells the user; nothing follows them now.
  void SetSettings(const TPlayerConfig& settings) { settings_ = settings; }
  // The settings the window follows: the last station chosen (-1 none, 0 none chosen yet),
  // whether a start plays it again, the volume a start sets, where the window stood, and
  // whether the update check, the song history's log, the hot keys, the station names'
  // hints and the equalizer are on.
  int LastStation() const { return settings_.LastStation; }
  bool OpensLastStation() const { return settings_.open_last; }
  int StartVolume() const { return settings_.start_volume; }
  int WindowLeft() const { return settings_.Left; }
  int WindowTop() const { return settings_.Top; }
  bool ChecksForUpdates() const { return settings_.check_updates == 1; }
  // The settings dialog's boxes and buffer slider set theirs as the user changes them.
  void SetChecksForUpdates(bool on) { settings_.check_updates = on ? 1 : 0; }
  void SetAutorun(bool on) { settings_.autorun = on ? 1 : 0; }
  void SetBufferMs(int ms) { settings_.buffer = ms; }
  bool LogsSongs() const { return settings_.log == 1; }
  bool HotKeysOn() const { return settings_.hotkeys == 1; }
  bool StationNameHints() const { return settings_.help == 1; }
  bool EqualizerOn() const { return settings_.equalizer == 1; }
  // The equalizer's box: whether the next stream takes the bands (the current stream's gains
  // are set apart, SetBandGain).
  void SetEqualizerOn(bool on) { settings_.equalizer = on ? 1 : 0; }

  // The station chosen last: its name (kSlogan while none is), whether one is, the address
  // the connect plays and how it plays.
  const std::string& StationName() const { return station_.Name; }
  bool StationChosen() const { return station_.Chosen; }
  const std::string& StationUrl() const { return station_.CurrentUrl; }
  TConnectionMode ConnectionMode() const { return station_.ConnectionMode; }
  // What the status label shows: a status of the connect, the title that plays, or the
  // recording's. The recorder, the song history and the title's copy and share read it here.
  const std::string& StatusText() const { return statusText_; }
  // Whether the audio library's stream plays: its sound started (its first title came) and no
  // stop, connect, failure or end has come since. What needs a stream (the recording) waits
  // for it.
  bool StreamPlays() const { return streamPlays_; }
  // The track title the status label shows, without the recording's prefix; empty while it
  // shows a status of the player's (connecting, buffering, a stall, no signal...) or no title.
  std::string ShownTitle() const;
  // The pause, in ms, before the next stream that ends soon after it began is connected again.
  DWORD NextReconnectPauseMs() const { return reconnects_.NextMs; }

  // The sound: the volume slider's place (0..100), whether it is off, the equalizer's bands.
  int Volume() const { return sound_.Volume; }
  bool Muted() const { return sound_.Muted; }
  // The bands the next stream takes: one band's slider moved; all of them chosen at once
  // (`equalizer.txt` at the start, a preset, the settings dialog's OK); all flat.
  const std::array<int, kBandCount>& EqualizerBands() const { return sound_.EqualizerBands; }
  void SetEqualizerBand(int band, int value) {
    sound_.EqualizerBands[static_cast<size_t>(band)] = value;
  }
  void SetEqualizerBands(const TEqualizerValues& values) { sound_.EqualizerBands = values; }
  void FlattenEqualizer() { sound_.EqualizerBands.fill(kFlatBandValue); }

  // The views: which one shows (the all-stations tab as tiles or as the list, the favourites
  // tab). Where each stands is the views' own (views.h).
  bool AllStationsActive() const { return views_.AllStationsViewActive; }
  bool FavouritesActive() const { return views_.FavouritesViewActive; }
  bool TileMode() const { return views_.TileMode; }
  bool ListShown() const { return views_.ListShown; }

  // The favourites as `favs.txt` lists them, whether the last station chosen is one, and
  // whether the favourites tab shows.
  const std::vector<int>& FavouriteStations() const { return favourites_.FavouritesList; }
  bool CurrentIsFavourite() const { return favourites_.CurrentIsFavourite; }
  bool FavouritesTabShown() const { return favourites_.FavouritesShown; }

  // The station folder as the last scan found it: one past the highest station number, the
  // extension of station N's logo ("" when unknown), the logos the views have read. The
  // catalogue's rebuild empties the folder and sets the extension of each logo it places.
  int StationCount() const { return folder_.StationCount; }
  const std::string& LogoExtension(int N) const { return folder_.LogoExtensions[N]; }
  void ClearLogoExtensions() { folder_.LogoExtensions.Clear(); }
  void SetLogoExtension(int N, const std::string& extension) {
    folder_.LogoExtensions.Set(N, extension);
  }
  const TStationLogos& StationLogos() const { return folder_.StationLogos; }

  // The reminder: whether its panel is open and its alarm armed.
  bool ReminderPanelOpen() const { return reminder_.ReminderPanelOpen; }
  bool ReminderArmed() const { return reminder_.ReminderArmed; }

  // The proxy ("." for none) and the user agent the audio library connects with.
  const char* Proxy() const { return proxy_; }
  const char* UserAgent() const { return agent_; }
  // The window's parts the model drives (AttachControls).
  efir::IMediaPlayer* MediaPlayer() const { return mediaPlayer_; }
  efir::HttpClient* IdHTTP1() const { return http1_; }
  efir::HttpClient* IdHTTP2() const { return http2_; }

  // Where the recording stands, whether the user's recording runs (from the record button
  // until the user stops it), and the name the save dialog proposes for what it recorded.
  TRecorderState RecorderState() const { return recorder_.RecorderState(); }
  bool RecordingActive() const { return recorder_.RecordingActive; }
  const std::string& RecordingTitle() const { return recorder_.Title; }

  // A new main window starts (player_state.cpp): no station chosen, no recording, nothing
  // locked, the reminder closed, all stations as tiles, the volume at the slider's first
  // place, the settings that the file turns on off until it is read.
  void BeginStartup();

  // Playback (playback.cpp). The window shows what changes through the events below.
  // Stops what plays, reads station N's file (it raises when that fails, and nothing
  // changes) and connects it; OnStationChanged follows before the connect.
  void PlayStation(int N);
  // The user chose station N: it plays (PlayStation) and is the last station, which the
  // settings keep for the next start; CurrentIsFavourite() says whether it is a favourite.
  // OnStationChanged follows once all of that holds.
  void ChooseStation(int N);
  // Connects the current station again, at once. A recording that has made its file ends
  // first, as Stop ends it.
  void Connect();
  // The stream ended by itself and is connected again: at once after one that played a while,
  // after a pause after one that ended soon after it began (returned, in ms); a recording
  // goes on in its file.
  DWORD ReconnectEnded();
  // Silence; then a recording that has made its file ends (EndRecordingUnasked), and a
  // connect under way shows kStopped.
  void Stop();
  // The stream's sound started, the first title on its way (StreamPlays).
  void NoteStreamPlays();
  // Sound off; on again at the volume it had.
  void ToggleMute();
  // The slider moved: the sound follows it, and moving it up ends a mute.
  void SetVolume(int position);
  // The volume keys: the volume moves by `step`, within 0..100 (at an end nothing changes).
  void StepVolume(int step);
  // Taking hold of the slider ends a mute: the sound comes back at the slider's level.
  void EndMute();
  // Sets the status text, which the window shows through OnStatusText; while a recording runs
  // a status of the player's own (status_texts.h) stands after the recording's prefix.
  void ShowStatus(const std::string& text);
  // Called every second: while the playing stream gives no sound (its line is silent, or its
  // decoder makes nothing of what comes, until the time-out ends it and it reconnects), the
  // status shows how full its buffer is, as while connecting; once the sound is back, the
  // status gets back what it showed before.
  void WatchStall();
  // Whether the status shows a stall's buffer instead of what it showed before.
  bool StallShows() const;

  // The playback lock (playback_lock.cpp), which the commands read. The play and stop
  // buttons refuse while it is locked (a station connects, a recording runs); a station may be
  // chosen (a tile, the random-station key, the list's and the search's "Слушать") unless a
  // recording holds the choice; a buffering stream locks the buttons again only within the
  // while after its connect's start (the window's Timer2 keeps its time).
  bool PlaybackLocked() const { return lock_.Locked; }
  bool MayChooseStation() const { return !lock_.ChoiceHeld; }
  bool ConnectWhileRuns() const { return lock_.ConnectWhile; }
  // A station's stream reported its course (WM_STATION_STATUS, station_status.h): the status
  // and the lock follow it. Reports that come once the stream threads stop are let go.
  void FollowStationStatus(WPARAM code, LPARAM value);
  // WM_STATION_RECONNECT: the pause before the reconnect of `stream` is over.
  void FollowReconnect(WPARAM stream);
  // The lock taken or released; taken while the recorder is armed or writing, it holds the
  // station choice until it is released.
  void LockPlayback();
  void UnlockPlayback();
  // A station was chosen: play and stop take clicks again; a choice the recording holds stays
  // held.
  void ReleasePlayAndStop();
  // The stop button and its command: silence (Stop), a recording still waiting for its
  // download dropped, and the lock released unless a recording keeps it.
  void StopPlayback();
  // The while after a connect's start begins (again, while it runs, it goes on); its end
  // releases the lock unless a recording keeps it.
  void StartConnectWhile();
  void EndConnectWhile();
  // A recording began or ended: it keeps the lock while it runs.
  void FollowRecordingLock();

  // Recording (recording.cpp), of the station the audio library plays.
  // The record button and its key: a recording starts, or the running one stops, the station
  // connects again and what was recorded is offered for saving. A station the media-player
  // control plays is not recorded (OnRecordingRefused).
  void ToggleRecording();
  // A recording ends without the record button (its station stopped, switched or lost, a
  // stream it cannot go on with, a file it cannot write): the status says so, and what was
  // recorded is offered for saving.
  void EndRecordingUnasked();
  // A connect failed: a recording armed for its download has none to wait for, and the next
  // station the user picks must not be recorded without asking. One that waited to go on
  // after a reconnect ends with what it holds.
  void DropArmedRecording();
  // The window closes: a running recording is offered for saving, and the station is not
  // connected again.
  void FinishRecordingOnClose();
  // Copies the recording's file to `target` (the user's choice, in Unicode), then removes
  // it. Raises when the copy fails: no file of its own is left behind, and the recording
  // stays for another try.
  void SaveRecording(const std::wstring& target);

  // Views (player_state.cpp): which one shows.
  // The all-stations tab: the tiles or the list, as the switch left them.
  void ShowAllStations();
  // The favourites tab.
  void ShowFavourites();
  // The tiles/list switch, after ShowAllStations: all stations, the other way.
  void SwitchTilesAndList();

  // Tiles (player_state.cpp): which station each tile of a view shows, and its logo once read.
  // Tiles count from 0 in the grid's order, five a row.
  size_t TileCount(TTileView view) const;
  // The station tile `tile` of `view` shows, or 0 past its last tile.
  int TileStation(TTileView view, size_t tile) const;
  // The tile of `view` that shows station N, or none.
  std::optional<size_t> TileOfStation(TTileView view, int N) const;
  // Whether the logo of tile `tile` of `view` has been read since the tiles were last set
  // (ReadTileLogo); a logo that could not be read counts as not read.
  bool TileLogoRead(TTileView view, size_t tile) const;
  // The tiles of `view` become `stations` in order, but for those whose logo is no tile's
  // picture (".jpg", ".gif", ".png"); the logos of the old tiles are let go, none is read yet.
  void SetTileStations(TTileView view, const std::vector<int>& stations);
  // Reads the logo of tile `tile` of `view` (StationLogo), which the tile keeps; the picture,
  // or nullptr where none could be read.
  TGraphic* ReadTileLogo(TTileView view, size_t tile);
  // The logo of station N as every view shows it: read the first time one asks for it, then
  // kept until the folder is scanned again.
  std::shared_ptr<TGraphic> StationLogo(int N);

  // The window's parts the model drives: the media-player control, which plays the stations
  // of mode "1", and the two HTTP clients, which resolve the special addresses.
  void AttachControls(efir::IMediaPlayer* mediaPlayer, efir::HttpClient* http1,
                      efir::HttpClient* http2);
  // The proxy ("." for none) and the user agent the audio library connects with, cut to
  // fit their buffers.
  void SetProxy(const std::string& proxy);
  void SetUserAgent(const std::string& agent);

  // Settings (player_state.cpp), in memory: the files are written elsewhere.
  // The start: `config.txt` gave the settings in force; OnSettingsLoaded follows.
  void LoadSettings(const TPlayerConfig& settings);

  // The station folder (player_state.cpp). The scan of its entry names (all but "." and
  // ".."): the count and the logos' extensions; the logos are read again as views show them.
  void ScanStationFolder(const std::vector<std::string>& names);
  // The station dialog rewrote the current station's file: it plays from `url` under `name`.
  void RenameCurrentStation(const std::string& url, const std::string& name);

  // The reminder (player_state.cpp): its panel opens or closes, the alarm arms or disarms.
  void ToggleReminderPanel();
  void ToggleReminderArmed();

  // Favourites (favourites.cpp), kept in `favs.txt`.
  // The favourites in FavouriteStations(), the file read when they were not yet (at most
  // kMaxFavourites); without a file the list stays as it was and this is false.
  bool ReadFavourites();
  // Whether station N is a favourite.
  bool HoldsFavourite(int N);
  // Whether station N is a favourite, which CurrentIsFavourite() then says too. No event follows: the file did not change, and its caller draws the star, whose
  // hint depends on where the station was chosen.
  bool LookUpFavourite(int N);
  // The star and the search dialog's "В избранное": the last station chosen becomes a
  // favourite, or is one no more (nothing while none is chosen); OnFavouriteChanged follows.
  // Raises when the file cannot be written: the state stays what the file holds.
  void ToggleCurrentFavourite();
  // Station N becomes a favourite (appended to the file, which is made when there is none),
  // or is one no more (every line of N goes; without a file nothing changes). Raises when the
  // file cannot be written; OnFavouriteChanged follows a change.
  void AddFavourite(int N);
  void RemoveFavourite(int N);

  // A station was played, chosen or renamed: StationName(), StationUrl() and
  // ConnectionMode() say it, and after a choice LastStation() and CurrentIsFavourite() too.
  std::function<void()> OnStationChanged;
  // A station the media-player control plays was chosen: the task bar shows its name (the
  // audio library's stations show their status there, through OnStatusText).
  std::function<void()> OnMediaPlayerTitle;
  // StatusText changed.
  std::function<void(const std::string&)> OnStatusText;
  // RecordingActive() changed: the playback controls keep to the recording's station while it
  // runs.
  std::function<void()> OnRecordingChanged;
  // The user stopped the recording and the station connects again.
  std::function<void()> OnRecordingStopped;
  // A recording ended with what it recorded: the window offers to save it (SaveRecording),
  // under the name RecordingTitle().
  std::function<void()> OnRecordingToSave;
  // The record command met a station the media-player control plays.
  std::function<void()> OnRecordingRefused;
  // StreamPlays() changed: the record button is offered with a stream only.
  std::function<void()> OnStreamPlaysChanged;
  // Station N became a favourite or is one no more; when it is the current station,
  // CurrentIsFavourite() says which way.
  std::function<void(int N)> OnFavouriteChanged;
  std::function<void()> OnMuteChanged;    // Muted()
  std::function<void()> OnVolumeChanged;  // Volume(): the slider and its label follow it
  // PlaybackLocked() or MayChooseStation() may have changed.
  std::function<void()> OnPlaybackLockChanged;
  // ConnectWhileRuns() changed.
  std::function<void()> OnConnectWhileChanged;
  // A connect failed: the audio library is started anew (the window's reset, which needs it).
  std::function<void()> OnConnectFailed;
  // The stream sent a text for a message box.
  std::function<void(const std::string&)> OnStreamNotice;
  // The settings of `config.txt` are in force (LoadSettings): the update check's timer
  // follows ChecksForUpdates().
  std::function<void()> OnSettingsLoaded;

 private:
  TPlayerConfig settings_;
  // Handed to the audio library by address: they live as long as the program.
  char proxy_[kNetTextSize]{};
  char agent_[kNetTextSize]{};
  TStationFolder folder_;
  TCurrentStation station_;
  TViewState views_;
  TFavouriteState favourites_;
  TSoundState sound_;
  TReminderState reminder_;
  TReconnectPause reconnects_;
  TStallWatch stall_;
  std::string statusText_ = status_text::kVersionTitle;
  bool streamPlays_ = false;
  TPlaybackLock lock_;
  // The main window's media-player control, which plays the stations of mode "1", and its
  // two HTTP clients, which resolve the special addresses.
  efir::IMediaPlayer* mediaPlayer_ = nullptr;
  efir::HttpClient* http1_ = nullptr;
  efir::HttpClient* http2_ = nullptr;
  // Handed to each stream's download callback (OpenStream), which writes its file.
  TRecorder recorder_;
  // The tiles of one grid: the station each tile shows, in tile order, and the logos of the
  // tiles read so far (empty until a tile first comes into view), which the grid only points
  // at.
  struct TTileSet {
    std::vector<int> Stations;
    std::vector<std::shared_ptr<TGraphic>> Pictures;
  };
  TTileSet allStationTiles_;
  TTileSet favouriteTiles_;

  // The tests set the recording's state where a real run passes through it only on its way
  // (recorder_test_access.h).
  friend struct TRecorderTestAccess;

  // Every event is raised this way, once the state it reports is whole.
  template <typename Event, typename... Args>
  static void Raise(const Event& event, Args&&... args) {
    if (event) event(std::forward<Args>(args)...);
  }
  // A station's file was read: what played stops and the station is the current one; then it
  // connects.
  void TakeStation(const TStationFile& station);
  void StartStation();
  const TTileSet& Tiles(TTileView view) const;
  TTileSet& TilesOf(TTileView view);
  void FavouriteWritten(int N, bool favourite);
  // The file becomes these numbers, and then the list (raises, the list kept, when the file
  // cannot be written); DropFavourite is false without a file, which it leaves so.
  void WriteFavourites(std::vector<int> numbers);
  bool DropFavourite(int N);
  void OpenStream(DWORD pauseMs);
  void SetStreamPlays(bool plays);
  void StartRecording();
  void SetPlaybackLock(bool locked);
  void ShowRecordingText(const std::string& text);
  void ShowStreamTitle(const std::string& raw);
  void FollowTitleReport(const std::string& raw);
  void StopRecording();
  // The recording ends and the station stops; whether anything was recorded.
  bool EndRecordingAndStop();
  // A recording ended that leaves no word of its own on the label: what the label shows stays,
  // but no more as the recording's.
  void DropRecordingPrefix();
};

extern TPlayerState Player;

// At the start: a recording's copy the last run was killed in (SaveRecording) left its
// temporary file beside the file it was to replace; it goes, the user's file stays as it was.
void RemoveUnfinishedRecordingCopy();
