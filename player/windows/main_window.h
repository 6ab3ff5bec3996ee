// The player's main window `TForm1`: its controls (main_window_controls.h), and the parts it
// owns, one a concern: the station views (`StationViews`, views.h), the playback
// controls (`Playback`), the status line with the song history and clock (`Status`), the
// reminder panel (`Reminder`), the tray (`Tray`), its menus (`Menus`), the hot keys
// (`HotKeys`), the window's frame and settings (`Frame`), the catalogue rebuild and the version
// check; and the player's commands (`Commands`, commands.h), which say when play, stop,
// record and the others can run from each place. The layout binds each control's event
// straight to the operation of the part that owns it; the handlers here, one line each that
// does the same, are the window's named entry points for code. Each thing a part asks of
// another (its `Host`) is one line here too; the window's own members are start-up and
// shut-down (main_window.cpp) and the layout (main_window_layout.cpp).
//
//   Application.CreateForm(Form1);     // the layout, then FormCreate
//   Form1->RxLabel6->Caption();        // the station name, or the slogan while none is chosen
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "audio/audio.h"
#include "player/model/config_file.h"
#include "player/model/player_state.h"
#include "player/windows/about_box.h"
#include "player/windows/catalogue_rebuild.h"
#include "player/windows/commands.h"
#include "player/windows/hotkeys.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/message_box.h"
#include "player/windows/playback_controls.h"
#include "player/windows/reminder.h"
#include "player/windows/status_line.h"
#include "player/windows/tray.h"
#include "player/windows/update_check.h"
#include "player/windows/views.h"
#include "player/windows/web_links.h"
#include "player/windows/web_pages.h"
#include "player/windows/window_frame.h"
#include "player/windows/window_menus.h"
#include "stations/station_store.h"

class TForm1 : public TForm,
               public TMainWindowControls,
               private TPlayerCommands::Host,
               private TPlaybackControls::Host,
               private TStationViews::Host,
               private TWindowMenus::Host,
               private TCatalogueRebuild::Host,
               private TWindowFrame::Host {
 public:
  explicit TForm1(TComponent* AOwner);

  // The commands the buttons, menus, tray and hot keys give (commands.h); first, since the
  // parts below hold it.
  TPlayerCommands Commands{*this, *this};

  // Start-up and shut-down; the window's place, its settings and its close (window_frame.h).
  TWindowFrame Frame{*this, *this, *this};
  void FormCreate(TObject* Sender);
  // The window follows the player's state: it shows what the state's events report.
  void FollowPlayerState();
  void FormActivate(TObject* Sender);
  void AppMessage(MSG& Msg, bool& Handled);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void Image4Click(TObject*) { Frame.CloseSavingSettings(); }
  void N4Click(TObject*) { Commands.Run(TCommand::Close, TCommandPlace::Menu); }
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    Frame.StartDrag(Sender, Button);
  }

  // Station folder and list (the station views' part, station_folder.cpp): the folder scan
  // and the station editor dialog.
  void Button2Click(TObject*) { StationViews.ScanStationFolder(); }
  void Image8Click(TObject*) { StationViews.ShowOrHideStationEditor(); }

  // Playback (playback_controls.h); the station status messages go to the status line
  // (status_line.h).
  TPlaybackControls Playback{*this, *this, *this, Commands};
  void WndProc(TMessage& Message) override;
  void Button3Click(TObject*) { Player.Connect(); }
  void sBitBtn2Click(TObject*) { Player.Connect(); }
  void N2Click(TObject*) { Commands.Run(TCommand::Play, TCommandPlace::Menu); }
  void sBitBtn3Click(TObject*) { Player.StopPlayback(); }
  void Stop1Click(TObject*) { Commands.Run(TCommand::Stop, TCommandPlace::Menu); }
  void Timer2Timer(TObject*) { Player.EndConnectWhile(); }
  void sTrackBar1Change(TObject*) { Playback.FollowVolumeSlider(); }
  void sTrackBar1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    Playback.EndMuteForSlider();
  }
  void Image2Click(TObject*) { Player.ToggleMute(); }
  void N3Click(TObject*) { Commands.Run(TCommand::Mute, TCommandPlace::Menu); }
  void WindowsMediaPlayer1StatusChange(TObject*) { Playback.ShowMediaPlayerStatus(); }

  // Station views (the part StationViews, views.h): clicks, right presses that add or remove
  // favourites, hints, the list's filter and sort, tabs, the tiles/list switch and scrolling.
  TStationViews StationViews{*this, *this, *this};
  void DataGrid1SelectCell(TObject*, int ACol, int ARow) {
    StationViews.SelectAllStationsTile(ACol, ARow);
  }
  void DataGrid2SelectCell(TObject*, int ACol, int ARow) {
    StationViews.SelectFavouriteTile(ACol, ARow);
  }
  void DataGrid3SelectCell(TObject*, int ACol, int ARow) {
    StationViews.SelectListRow(ACol, ARow);
  }
  void DataGrid1MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
    StationViews.ArmAddingOnRightPress(Button);
  }
  void DataGrid2MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
    StationViews.ArmAddingOnRightPress(Button);
  }
  void DataGrid3MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
    StationViews.ArmAddingOnRightPress(Button);
  }
  void DataGrid1CellHint(TObject*, int ACol, int ARow, std::wstring& Value) {
    StationViews.NameAllStationsTile(ACol, ARow, Value);
  }
  void DataGrid2CellHint(TObject*, int ACol, int ARow, std::wstring& Value) {
    StationViews.NameFavouriteTile(ACol, ARow, Value);
  }
  void DataGrid3SortColumn(TObject*, int ACol, bool) { StationViews.BeginListSort(ACol); }
  void DataGrid3MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    StationViews.EndListSort();
  }
  void sEdit1KeyUp(TObject*, WORD&, TShiftState) { StationViews.FilterStationList(); }
  void RxLabel2Click(TObject*) { StationViews.ShowAllStations(); }
  void RxLabel3Click(TObject*) { StationViews.ShowFavourites(); }
  void Image10Click(TObject*) { StationViews.SwitchTilesAndList(); }
  void sScrollBar1Scroll(TObject*, TScrollCode, int& ScrollPos) {
    StationViews.ScrollShownView(ScrollPos);
  }
  void DataGrid1VerticalScroll(TObject*, int Position) {
    StationViews.FollowGridScroll(Position);
  }
  void DataGrid2VerticalScroll(TObject*, int Position) {
    StationViews.FollowGridScroll(Position);
  }
  void DataGrid3VerticalScroll(TObject*, int Position) {
    StationViews.FollowGridScroll(Position);
  }
  void DataGrid1MouseEnter(TObject*) { StationViews.TakeKeysOnHover(DataGrid1); }
  void DataGrid2MouseEnter(TObject*) { StationViews.TakeKeysOnHover(DataGrid2); }

  // Favourites (the model's favourites.h): the star toggles the current station.
  void Image3Click(TObject*) { Player.ToggleCurrentFavourite(); }

  // Recording (playback_controls.h; the player's operations in recording.cpp).
  void sBitBtn1Click(TObject*) { Player.ToggleRecording(); }

  // Settings dialog (window_frame.h), version check (update_check.cpp), about box
  // (about_box.cpp).
  TUpdateCheck UpdateCheck{*this, *this};
  void Image7Click(TObject*) { Frame.ToggleSettingsDialog(); }
  void N9Click(TObject*) { Commands.Run(TCommand::Settings, TCommandPlace::Menu); }
  void Timer1Timer(TObject*) { UpdateCheck.CheckOnce(); }
  void Image6Click(TObject*) { Form5->ShowBeside(*this); }

  // Hot keys (hotkeys.cpp), the tray (tray.cpp), the menus (window_menus.cpp) and the web
  // links (web_links.cpp).
  THotKeys HotKeys{*this, *this, Commands};
  TTray Tray{*this, *this};
  TWindowMenus Menus{*this, *this, *this, Commands};
  void WMHotKey(TMessage& Message) { HotKeys.Run(Message.WParam); }
  void Image5Click(TObject*) { Tray.HideToTray(); }
  void FormKeyPress(TObject*, char& Key) { Tray.HideOnEscape(Key); }
  void N1Click(TObject*) { Commands.Run(TCommand::ComeBack, TCommandPlace::Menu); }
  void RxTrayIcon1Click(TObject*, TMouseButton, TShiftState, int, int) { Tray.ShowFromIcon(); }
  void RxTrayIcon1MouseMove(TObject*, TShiftState, int, int) { Tray.ShowStatusHint(); }
  void PopupMenu1Popup(TObject*) { Menus.PrepareStationMenu(); }
  void RxLabel7MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
    Menus.OpenTitleMenu(X, Y);
  }
  void RxLabel7MouseEnter(TObject*) { Menus.UnderlineTitle(true); }
  void RxLabel7MouseLeave(TObject*) { Menus.UnderlineTitle(false); }
  void PopupMenu4Popup(TObject*) { Menus.PrepareStatusContextMenu(); }
  void N24Click(TObject*) { Menus.AddStationToFavourites(); }
  void N16Click(TObject*) { Commands.Run(TCommand::CopyTitle, TCommandPlace::Menu); }
  void N19Click(TObject*) { Commands.Run(TCommand::CopyTitle, TCommandPlace::Menu); }
  void N21Click(TObject*) { Commands.Run(TCommand::ShareTitle, TCommandPlace::Menu); }
  void N22Click(TObject*) { Commands.Run(TCommand::ShareTitle, TCommandPlace::Menu); }
  // "Медиа-Поиск", hidden: its key, Ctrl+Shift+F3, has no command either.
  void N15Click(TObject*) {}
  void N27Click(TObject*) { Commands.Run(TCommand::StationOffline, TCommandPlace::Menu); }
  void N7Click(TObject*) { OpenWebPage(FaqAddress()); }
  void QR1Click(TObject*) { Menus.OpenQrPageOrHome(); }
  void QR2Click(TObject*) { Menus.OpenQrPage(); }
  void Image14Click(TObject*) { Menus.OpenQrPage(); }

  // The catalogue rebuild (catalogue_rebuild.cpp) and the handlers no command reaches: they
  // stay callable from code, each doing what its name has always done.
  TCatalogueRebuild CatalogueRebuild{*this, *this, *this};
  void Button1Click(TObject*) { CatalogueRebuild.Rebuild(); }
  void WebDownload1Complete(TObject*, const std::wstring&, const std::wstring&,
                            const std::wstring&, const std::wstring&, int) {
    CatalogueRebuild.ShowDownloadDone();
  }
  void WebDownload1Progress(TObject*, const std::string& Status) {
    CatalogueRebuild.ShowDownloadProgress(Status);
  }
  void Button4Click(TObject*) { Player.StopPlayback(); }
  void cbDirectConnectionClick(TObject*) { BASS_SetConfigPtr(audio::ConfigNetProxy, nullptr); }
  void RxLabel1Click(TObject*) { OpenWebPage(HomeAddress()); }
  void sButton2Click(TObject*) { OpenWebPage(HomeAddress()); }
  void RxLabel4Click(TObject*) { Close(); }
  // No panel of the layout binds these; one that did would drag the window like the
  // background.
  void Label1MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    Frame.StartDrag(Sender, Button);
  }
  void RxLabel1MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    Frame.StartDrag(Sender, Button);
  }
  void sPanel1MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    Frame.StartDrag(Sender, Button);
  }
  void sPanel2MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    Frame.StartDrag(Sender, Button);
  }
  void sPanel3MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    Frame.StartDrag(Sender, Button);
  }
  // A double click on the background is two presses that each drag the window; nothing more.
  void Image1DblClick(TObject*) {}
  // Runs whatever "Медиа-Поиск" is bound to.
  void N18Click(TObject*) { N15->Click(); }
  void DataGrid1SlideChange(TObject*, int ACol) { StationViews.ShowSlideColumn(ACol); }
  void NxTextColumn1ButtonClick(TNxNumberColumn*) { StationViews.NoteNumberColumnButton(); }

  // The status label, song history and clock label (status_line.h); the reminder
  // (reminder.h).
  TStatusLine Status{*this, *this};
  TReminderPanel Reminder{*this, *this};
  void Timer3Timer(TObject*) { Status.Tick(); }
  void N26Click(TObject*) { Status.OpenSongHistory(); }
  void Image9Click(TObject*) { Reminder.ToggleOpen(); }
  void RxSpinButton1TopClick(TObject*) { Reminder.StepHour(true); }
  void RxSpinButton1BottomClick(TObject*) { Reminder.StepHour(false); }
  void RxSpinButton2TopClick(TObject*) { Reminder.StepMinute(true); }
  void RxSpinButton2BottomClick(TObject*) { Reminder.StepMinute(false); }
  void RxSpinButton3TopClick(TObject*) { Reminder.StepSecond(true); }
  void RxSpinButton3BottomClick(TObject*) { Reminder.StepSecond(false); }
  void Image13Click(TObject*) { Reminder.ToggleArmed(); }
  void RxClock1Alarm(TObject*) { Reminder.RaiseAlarm(); }

 private:
  // What the parts ask of each other, each handed to the part that does it.
  bool InTray() const override { return Tray.InTray(); }
  void HideToTray() override { Tray.HideToTray(); }
  void ComeBack() override { Tray.ComeBack(); }
  void ToggleSettings() override { Frame.ToggleSettingsDialog(); }
  void CloseSavingSettings() override { Frame.CloseSavingSettings(); }
  std::string MuteHint() const override { return Playback.MuteHint(); }
  void ShowStationHint() override { Tray.ShowStationHint(); }
  void UnderlineTitle(bool on) override { Menus.UnderlineTitle(on); }
  void ShowBitRate(const std::string& rate) override { Status.ShowBitRate(rate); }
  void SelectStationTile(int station) override { StationViews.SelectStationTile(station); }
  void DisarmAdding() override { StationViews.DisarmAdding(); }
  void ShowFavouriteState(int station, const char* notFavouriteHint) override {
    StationViews.ShowFavouriteState(station, notFavouriteHint);
  }
  void ShowTilesHint(const std::wstring& text) override { StationViews.ShowTilesHint(text); }
  void ClearTiles() override { StationViews.ClearTiles(); }
  void ScanStationFolder() override { StationViews.ScanStationFolder(); }
  void PlayStation(int station, const char* notFavouriteHint) override {
    StationViews.PlayStation(station, notFavouriteHint);
  }

  // The layout's steps (main_window_layout.cpp), top to bottom.
  void BuildTitleBar();
  void BuildTabs();
  void BuildViews();
  void BindViewEvents();
  void BuildBottomBar();
  void BuildReminderPanel();
  void BuildTrayMenu();
  void BuildStatusMenus();
  void BuildNonVisualParts();
  void BuildScratchControls();
  // Start-up steps that belong to their panels.
  // The hot keys, when the settings ask for them (hotkeys.h).
  void RegisterHotKeys() { HotKeys.Register(); }
};

extern TForm1* Form1;

// The proxy of `proxy.txt` (ReadProxyFile), or "." when the program folder holds none or the
// file's is no proxy, and then `fault` says why.
std::string ReadProxySetting(std::string& fault);
