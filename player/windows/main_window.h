// The player's main window `TForm1`: its controls, under the names the layout gives them, and
// the parts it owns, one a concern: the station views (`StationViews`, views.h), the playback
// controls (`Playback`), the status line with the song history and clock (`Status`), the
// reminder panel (`Reminder`), the tray (`Tray`), its menus (`Menus`), the hot keys
// (`HotKeys`), the window's frame and settings (`Frame`), the catalogue rebuild and the version
// check. Each handler the layout binds is one line here that calls its part; the window's own
// members are start-up and shut-down (main_window.cpp) and the layout
// (main_window_layout.cpp).
//
//   Application.CreateForm(Form1);     // the layout, then FormCreate
//   Form1->RxLabel6->Caption();        // the station name, or the slogan while none is chosen
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "audio/audio.h"
#include "framework/controls/dialogs.h"
#include "framework/controls/forms.h"
#include "framework/controls/image.h"
#include "framework/controls/menus.h"
#include "framework/controls/stdctrls.h"
#include "framework/controls/timer.h"
#include "mediaplayer/media_player.h"
#include "net/http_client.h"
#include "player/model/config_file.h"
#include "player/model/player_state.h"
#include "player/windows/about_box.h"
#include "player/windows/catalogue_rebuild.h"
#include "player/windows/hotkeys.h"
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
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/controls/skinned_controls.h"
#include "widgets/rx_controls.h"

class TDataGrid;
class TWebMultiDownload;
class TNxGraphicColumn;
class TNxNumberColumn;
class TNxTextColumn;

class TForm1 : public TForm {
 public:
  explicit TForm1(TComponent* AOwner);

  // Background, title and status.
  TImage* Image1;           // background; a press drags the window
  TImage* Image11;          // title icon
  TRxLabel* RxLabel6;       // station name, or the slogan
  TRxLabel* RxLabel7;       // status and track title
  TImage* Image2;           // mute toggle
  TImage* Image3;           // favourite toggle
  TImage* Image4;           // close (with save)
  TImage* Image5;           // hide to the tray

  // Tabs, grids and the list filter.
  TRxLabel* RxLabel2;       // tab "РАДИОСТАНЦИИ"
  TRxLabel* RxLabel3;       // tab "ИЗБРАННОЕ"
  TImage* Image12;          // tab marker
  TsEdit* sEdit1;           // list filter
  TDataGrid* DataGrid1;     // all-station tiles
  TDataGrid* DataGrid2;     // favourite tiles
  TDataGrid* DataGrid3;     // station list
  TNxGraphicColumn* NxGraphicColumn1;
  TNxGraphicColumn* NxGraphicColumn2;
  TNxGraphicColumn* NxGraphicColumn3;
  TNxGraphicColumn* NxGraphicColumn4;
  TNxGraphicColumn* NxGraphicColumn5;
  TNxGraphicColumn* NxGraphicColumn6;
  TNxGraphicColumn* NxGraphicColumn7;
  TNxGraphicColumn* NxGraphicColumn8;
  TNxGraphicColumn* NxGraphicColumn9;
  TNxGraphicColumn* NxGraphicColumn10;
  TNxNumberColumn* NxTextColumn1;  // "#", the station numbers
  TNxTextColumn* NxTextColumn2;  // "Радиостанция"
  TNxTextColumn* NxTextColumn3;  // "Слушать"
  TsScrollBar* sScrollBar1;

  // Bottom bar.
  TsBitBtn* sBitBtn2;       // play
  TsBitBtn* sBitBtn3;       // stop
  TsBitBtn* sBitBtn1;       // record
  TsTrackBar* sTrackBar1;   // volume 0..100
  TRxLabel* RxLabel5;       // volume number
  TImage* Image6;           // about box
  TImage* Image7;           // settings
  TImage* Image8;           // station editor
  TImage* Image9;           // reminder panel
  TImage* Image10;          // tiles / list switch
  TImage* Image14;          // station QR page

  // Reminder panel, below the 390-pixel line.
  TsEdit* sEdit5;           // reminder text
  TsLabel* sLabel3;
  TsEdit* sEdit2;           // hours
  TsEdit* sEdit3;           // minutes
  TsEdit* sEdit4;           // seconds
  TRxSpinButton* RxSpinButton1;
  TRxSpinButton* RxSpinButton2;
  TRxSpinButton* RxSpinButton3;
  TImage* Image13;          // arm / disarm
  TsCheckBox* sCheckBox2;   // "Звук"
  TsCheckBox* sCheckBox1;
  TsLabel* sLabel5;         // clock
  TRxClock* RxClock1;

  // Non-visual parts. The HTTP clients keep their own cookies and handle window messages
  // while they wait.
  efir::HttpClient IdHTTP1;
  efir::HttpClient IdHTTP2;
  TRxTrayIcon* RxTrayIcon1;
  TPanel* Panel1;           // hidden host of the media-player control
  std::unique_ptr<efir::IMediaPlayer> WindowsMediaPlayer1;
  TTimer* Timer1;           // version check
  TTimer* Timer2;           // unlock after a connect
  TTimer* Timer3;           // song history and clock
  TPopupMenu* PopupMenu1;   // tray and station label
  TMenuItem* N1;
  TMenuItem* N2;
  TMenuItem* Stop1;
  TMenuItem* N3;
  TMenuItem* QR2;
  TMenuItem* N9;
  TMenuItem* N7;
  TMenuItem* N17;
  TMenuItem* N19;
  TMenuItem* N22;
  TMenuItem* N4;            // "&Выход"
  TPopupMenu* PopupMenu2;   // status label
  TMenuItem* N16;
  TMenuItem* N21;
  TMenuItem* N15;
  TMenuItem* N26;
  TMenuItem* N27;
  TPopupMenu* PopupMenu3;
  TPopupMenu* PopupMenu4;   // status label's context menu
  TMenuItem* N25;
  TMenuItem* N24;
  TPopupMenu* PopupMenu5;
  TSaveDialog* SaveDialog1;
  TOpenDialog* OpenDialog1;
  TsSkinManager* sSkinManager1;
  TsSkinManager* sSkinManager2;
  TsSkinManager* sSkinManager3;
  TsSkinManager* sSkinManager4;
  TWebMultiDownload* WebMultiDownload1;  // the catalogue rebuild's logos, the QR dialog

  // Scratch controls the code calls or uses; hidden.
  TButton* Button1;         // "<>"
  TButton* Button2;         // "||": the folder scan
  TButton* Button3;         // connect
  TButton* Button4;
  TMemo* Memo1;
  TMemo* Memo2;
  // The list's last selected row, its last sorted column, the grids' last scroll position;
  // written for inspection, read by nothing.
  TEdit* Edit1;
  TEdit* Edit2;
  TEdit* Edit3;
  TLabel* Label1;
  TRxLabel* RxLabel1;
  TRxLabel* RxLabel4;
  TRxLabel* RxLabel8;
  TsLabel* sLabel1;

  // Start-up and shut-down; the window's place, its settings and its close (window_frame.h).
  TWindowFrame Frame{*this};
  void FormCreate(TObject* Sender);
  // The window follows the player's state: it shows what the state's events report.
  void FollowPlayerState();
  void FormActivate(TObject* Sender);
  void AppMessage(MSG& Msg, bool& Handled);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  void Image4Click(TObject*) { Frame.CloseSavingSettings(); }
  void N4Click(TObject*) { Frame.CloseSavingSettings(); }
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    Frame.StartDrag(Sender, Button);
  }

  // Station folder and list (the station views' part, station_folder.cpp): the folder scan
  // and the station editor dialog.
  void Button2Click(TObject*) { StationViews.ScanStationFolder(); }
  void Image8Click(TObject*) { StationViews.ShowOrHideStationEditor(); }

  // Playback (playback_controls.h); the station status messages go to the status line
  // (status_line.h).
  TPlaybackControls Playback{*this};
  void WndProc(TMessage& Message) override;
  void Button3Click(TObject*) { Playback.Play(); }
  void sBitBtn2Click(TObject*) { Playback.Play(); }
  void N2Click(TObject*) { Playback.PlayFromMenu(); }
  void sBitBtn3Click(TObject*) { Playback.Stop(); }
  void Stop1Click(TObject*) { Playback.StopFromMenu(); }
  void Timer2Timer(TObject*) { Playback.UnlockAfterConnect(); }
  void sTrackBar1Change(TObject*) { Playback.FollowVolumeSlider(); }
  void sTrackBar1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    Playback.EndMuteForSlider();
  }
  void Image2Click(TObject*) { Playback.ToggleMute(); }
  void N3Click(TObject*) { Playback.ToggleMute(); }
  void WindowsMediaPlayer1StatusChange(TObject*) { Playback.ShowMediaPlayerStatus(); }

  // Station views (the part StationViews, views.h): clicks, right presses that add or remove
  // favourites, hints, the list's filter and sort, tabs, the tiles/list switch and scrolling.
  TStationViews StationViews{*this};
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
  void sBitBtn1Click(TObject*) { Playback.ToggleRecording(); }

  // Settings dialog (window_frame.h), version check (update_check.cpp), about box
  // (about_box.cpp).
  TUpdateCheck UpdateCheck{*this};
  void Image7Click(TObject*) { Frame.ToggleSettingsDialog(); }
  void N9Click(TObject*) { Frame.ToggleSettingsDialog(); }
  void Timer1Timer(TObject*) { UpdateCheck.CheckOnce(); }
  void Image6Click(TObject*) { Form5->ShowBeside(*this); }

  // Hot keys (hotkeys.cpp), the tray (tray.cpp), the menus (window_menus.cpp) and the web
  // links (web_links.cpp).
  THotKeys HotKeys{*this};
  TTray Tray{*this};
  TWindowMenus Menus{*this};
  void WMHotKey(TMessage& Message) { HotKeys.Run(Message.WParam); }
  void Image5Click(TObject*) { Tray.HideToTray(); }
  void FormKeyPress(TObject*, char& Key) { Tray.HideOnEscape(Key); }
  void N1Click(TObject*) { Tray.ComeBack(); }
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
  void N16Click(TObject*) { CopyPlayingTitle(); }
  void N19Click(TObject*) { CopyPlayingTitle(); }
  void N21Click(TObject*) { SharePlayingTitle(); }
  void N22Click(TObject*) { SharePlayingTitle(); }
  // "Медиа-Поиск", hidden: its key, Ctrl+Shift+F3, has no command either.
  void N15Click(TObject*) {}
  void N27Click(TObject*) { OpenStationOfflinePage(); }
  void N7Click(TObject*) { OpenWebPage(FaqAddress()); }
  void QR1Click(TObject*) { Menus.OpenQrPageOrHome(); }
  void QR2Click(TObject*) { Menus.OpenQrPage(); }
  void Image14Click(TObject*) { Menus.OpenQrPage(); }

  // The catalogue rebuild (catalogue_rebuild.cpp) and the handlers no command reaches: they
  // stay callable from code, each doing what its name has always done.
  TCatalogueRebuild CatalogueRebuild{*this};
  void Button1Click(TObject*) { CatalogueRebuild.Rebuild(); }
  void WebDownload1Complete(TObject*, const std::wstring&, const std::wstring&,
                            const std::wstring&, const std::wstring&, int) {
    CatalogueRebuild.ShowDownloadDone();
  }
  void WebDownload1Progress(TObject*, const std::string& Status) {
    CatalogueRebuild.ShowDownloadProgress(Status);
  }
  void Button4Click(TObject*) { Playback.Stop(); }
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
  TStatusLine Status{*this};
  TReminderPanel Reminder{*this};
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

// The first line of `proxy.txt`, or "." when the program folder holds none.
std::string ReadProxySetting();
