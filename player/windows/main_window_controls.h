// The main window's controls, under the names the layout gives them (main_window_layout.cpp
// makes them). The window is made of them; each of its parts is handed the controls it owns
// only, as references to these fields (form_part.h), so that no part needs the window's own
// header.
//
//   struct TForm1 : TForm, TMainWindowControls { ... };   // Form1->sBitBtn2, the play button
//   TTray Tray{*this, {RxTrayIcon1}};                      // a part: window, its controls
#pragma once

#include <memory>

#include "framework/controls/dialogs.h"
#include "framework/controls/forms.h"
#include "framework/controls/image.h"
#include "framework/controls/menus.h"
#include "framework/controls/stdctrls.h"
#include "framework/controls/timer.h"
#include "mediaplayer/media_player.h"
#include "net/http_client.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/controls/skinned_controls.h"
#include "widgets/rx_controls.h"

class TDataGrid;
class TWebMultiDownload;
class TNxGraphicColumn;
class TNxNumberColumn;
class TNxTextColumn;

struct TMainWindowControls {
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
};
