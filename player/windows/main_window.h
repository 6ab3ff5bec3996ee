// The player's main window `TForm1`: its controls (main_window_controls.h), and the parts it
// owns, one a concern: the station views (`StationViews`, views.h), the playback
// controls (`Playback`), the status line with the song history and clock (`Status`), the
// reminder panel (`Reminder`), the tray (`Tray`), its menus (`Menus`), the hot keys
// (`HotKeys`), the window's frame and settings (`Frame`), the catalogue rebuild and the version
// check; and the player's commands (`Commands`, commands.h), which say when play, stop,
// record and the others can run from each place. The layout binds each control's event
// straight to the operation of the part that owns it, the one path from a control to its
// act: code raises the control's event (`Form1->Image9->OnClick(Form1->Image9)`) as the
// user's input does. The handlers left here are those no control raises. Each thing a part
// asks of another (its `Host`) is one line here; the window's own members are start-up and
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

  // The window's parts, one a concern. The layout binds each control's event straight to the
  // operation of the part that owns it (or of the model), the only path from the control to
  // its act: code and tests raise the control's event, as the user's input does.
  // The commands the buttons, menus, tray and hot keys give (commands.h); first, since the
  // parts below hold it.
  TPlayerCommands Commands{*this, *this};
  // The window's place, its settings and its close (window_frame.h).
  TWindowFrame Frame{*this, *this};
  // The play, stop and record buttons, the volume and the save dialog (playback_controls.h).
  TPlaybackControls Playback{*this,
                             {Image2, RxLabel5, SaveDialog1, Timer2, WindowsMediaPlayer1,
                              sBitBtn1, sBitBtn2, sBitBtn3, sTrackBar1},
                             *this, Commands};
  // The station views, the folder scan and the station editor (views.h).
  TStationViews StationViews{
      *this,
      {DataGrid1, DataGrid2, DataGrid3, NxGraphicColumn1, NxGraphicColumn2, NxGraphicColumn3,
       NxGraphicColumn4, NxGraphicColumn5, NxGraphicColumn6, NxGraphicColumn7, NxGraphicColumn8,
       NxGraphicColumn9, NxGraphicColumn10, Edit1, Edit2, Edit3, Image3, Image10, Image12,
       sEdit1, sScrollBar1},
      *this};
  // The version check (update_check.h).
  TUpdateCheck UpdateCheck{*this, {IdHTTP1, Timer1}};
  // Hot keys, the tray and the menus (hotkeys.h, tray.h, window_menus.h).
  THotKeys HotKeys{*this, Commands};
  TTray Tray{*this, {RxTrayIcon1}};
  TWindowMenus Menus{*this,
                     {RxLabel7, N2, Stop1, N3, N9, N17, N4, PopupMenu2, N25, N24},
                     *this, Commands};
  // The catalogue rebuild (catalogue_rebuild.h).
  TCatalogueRebuild CatalogueRebuild{
      *this, {IdHTTP1, Memo1, Memo2, RxLabel1, WebMultiDownload1}, *this};
  // The status label, song history and clock label (status_line.h); the reminder
  // (reminder.h).
  TStatusLine Status{*this, {RxLabel6, RxLabel7, RxClock1, sLabel5}};
  TReminderPanel Reminder{*this,
                          {sEdit5, sEdit2, sEdit3, sEdit4, RxSpinButton1, RxSpinButton2,
                           RxSpinButton3, Image13, sCheckBox2, sCheckBox1, RxClock1}};

  // Start-up and shut-down (main_window.cpp), bound to the window's own events.
  void FormCreate(TObject* Sender);
  // The window follows the player's state: it shows what the state's events report.
  void FollowPlayerState();
  void FormActivate(TObject* Sender);
  void AppMessage(MSG& Msg, bool& Handled);
  void FormClose(TObject* Sender, TCloseAction& Action);
  void FormDestroy(TObject* Sender);
  // The hot keys and the stream's reports reach the part or the model that takes them.
  void WndProc(TMessage& Message) override;

  // The handlers no control raises: they stay callable from code, each doing what its name
  // has always done.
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
  void QR1Click(TObject*) { Menus.OpenQrPageOrHome(); }
  // Runs whatever "Медиа-Поиск" is bound to.
  void N18Click(TObject*) { N15->Click(); }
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
};

extern TForm1* Form1;

// The proxy of `proxy.txt` (ReadProxyFile), or "." when the program folder holds none or the
// file's is no proxy, and then `fault` says why.
std::string ReadProxySetting(std::string& fault);
