// The main window's layout: its components where the background picture expects them, and
// their events bound straight to the operations of the parts that own them (the player's
// commands for the menu items that give one).
#include <initializer_list>

#include "download/web_download.h"
#include "framework/controls/application.h"
#include "framework/core/exceptions.h"
#include "framework/core/failure_text.h"
#include "framework/core/files.h"
#include "framework/graphics/picture_png.h"
#include "grid/columns/column_kinds.h"
#include "grid/columns/column_parts.h"
#include "grid/control/data_grid.h"
#include "player/model/playback.h"
#include "player/windows/layout.h"
#include "player/windows/main_window.h"
#include "skin/engine/manager/embedded_data.h"
#include "skin/engine/manager/png_graphic.h"
#include "skin/engine/manager/skin_broadcast.h"

using namespace layout;

namespace {

// The colour of the reminder panel's well in the background picture.
constexpr TColor kWellColor = 0x24160A;

TMenuItem* NewItem(TComponent* owner, TMenuItem* parent, const std::string& caption) {
  auto* item = new TMenuItem(owner);
  item->SetCaption(caption);
  parent->Add(item);
  return item;
}

// Hidden scratch controls share one spot under the grids.
template <class T>
T* NewScratch(TForm* form, const std::string& caption = "") {
  auto* control = Place(new T(form), form, 19, 98, 75, 25);
  control->SetCaption(caption);
  control->SetVisible(false);
  return control;
}

TDataGrid* NewGrid(TForm* form, bool visible) {
  auto* grid = Place(new TDataGrid(form), form, 19, 98, 457, 250);
  grid->SetBorderStyle(bsNone);
  grid->SetColor(clWhite);
  // They scroll through sScrollBar1 beside them: bars of their own would cover the tiles.
  grid->SetWindowScrollBars(false);
  grid->SetVisible(visible);
  return grid;
}

// Five logo columns of about 91 pixels, the tiles of one grid.
void AddTileColumns(TDataGrid* grid, std::initializer_list<TNxGraphicColumn**> columns) {
  grid->SetOptions(goDisableColumnMoving | goGrid);
  // No selection shows; the focus does, round the tile the keys stand on, while the grid has it.
  grid->SetAppearanceOptions(aoHideSelection);
  grid->SetGridLinesColor(clWhite);
  grid->SetSelectionColor(clWhite);
  grid->SetInactiveSelectionColor(clWhite);
  grid->SetReadOnly(true);
  grid->SetRowSize(90);
  for (TNxGraphicColumn** member : columns) {
    auto* column = grid->Columns()->Add(std::make_unique<TNxGraphicColumn>());
    column->SetWidth(91);
    column->SetAlignment(taCenter);
    column->SetStretch(true);
    column->SetBorderWidth(0);
    column->SetOptions(column->Options() | coCanClick);
    column->SetCursor(crHandPoint);
    *member = column;
  }
}

// A column of the list view: a header to click for sorting by it.
template <class TColumnKind>
TColumnKind* AddListColumn(TDataGrid* grid, const wchar_t* header, int width,
                           TSortType sortType) {
  auto* column = grid->Columns()->Add(std::make_unique<TColumnKind>());
  column->Header()->SetCaption(header);
  column->SetWidth(width);
  column->SetSortType(sortType);
  column->SetOptions(column->Options() | coCanClick | coCanSort);
  return column;
}

// The program's small logo (the one its windows' titles show) as an icon; none when it cannot
// be read.
HICON LogoIcon() {
  try {
    TPngImage logo;
    logo.LoadFromFile(PlayerFolder() + "logo_small.png");
    return PngToIcon(logo.Bitmap(), false);
  } catch (const Exception&) {
    return nullptr;
  }
}

// The tray's icon from tray.ico. A file that is missing or holds no icon must not leave the
// hidden window without its way back, nor show the system's blank icon of a program that has
// none of its own: the program's logo takes its place, else the system's icon. A file that is
// there but refused is told, as every refusal the player goes on from.
void LoadTrayIcon(TIcon& icon) {
  const std::string path = PlayerFolder() + "tray.ico";
  try {
    icon.LoadFromFile(path);
  } catch (const Exception& e) {
    if (efir::FileExists(path)) {
      const std::string text =
          FailureText("Не удалось прочитать значок из файла " + path +
                          ", в области уведомлений показан логотип Эфирушки", e);
      Application.QueueNotice(text);
    }
  }
  if (!icon.Empty()) return;
  if (HICON logo = LogoIcon()) {
    icon.SetHandle(logo);
    return;
  }
  HICON own = AppIconSmall();
  icon.SetHandle(CopyIcon(own ? own : LoadIconW(nullptr, IDI_APPLICATION)));
}

}  // namespace

TForm1::TForm1(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsNone);
  SetBounds(300, 150, 514, 391);
  SetClientWidth(514);
  SetClientHeight(391);
  SetTransparentColor(true);
  SetTransparentColorValue(clLime);
  SetCaption(kPlayerTitle);
  SetColor(kNavy);
  SetKeyPreview(true);
  SetShowHint(true);
  SetVisible(true);

  BuildTitleBar();
  BuildTabs();
  BuildViews();
  BindViewEvents();
  StationViews.Prepare();
  BuildBottomBar();
  BuildReminderPanel();
  BuildTrayMenu();
  BuildStatusMenus();
  BuildNonVisualParts();
  BuildScratchControls();

  OnCreate = [this](TObject* s) { FormCreate(s); };
  OnActivate = [this](TObject* s) { FormActivate(s); };
  OnKeyPress = [this](TObject*, char& k) { Tray.HideOnEscape(k); };
  OnClose = [this](TObject* s, TCloseAction& a) { FormClose(s, a); };
  OnDestroy = [this](TObject* s) { FormDestroy(s); };
}

// The views' events reach their handlers.
void TForm1::BindViewEvents() {
  sEdit1->OnKeyUp = [this](TObject*, WORD&, TShiftState) { StationViews.FilterStationList(); };
  DataGrid1->OnSelectCell = [this](TObject*, int c, int r) {
    StationViews.SelectAllStationsTile(c, r);
  };
  DataGrid2->OnSelectCell = [this](TObject*, int c, int r) {
    StationViews.SelectFavouriteTile(c, r);
  };
  DataGrid3->OnSelectCell = [this](TObject*, int c, int r) { StationViews.SelectListRow(c, r); };
  for (TDataGrid* grid : {DataGrid1, DataGrid2, DataGrid3}) {
    grid->OnMouseDown = [this](TObject*, TMouseButton b, TShiftState, int, int) {
      StationViews.ArmAddingOnRightPress(b);
    };
    grid->OnVerticalScroll = [this](TObject*, int p) { StationViews.FollowGridScroll(p); };
  }
  DataGrid3->OnMouseUp = [this](TObject*, TMouseButton, TShiftState, int, int) {
    StationViews.EndListSort();
  };
  DataGrid1->OnCellHint = [this](TObject*, int c, int r, std::wstring& v) {
    StationViews.NameAllStationsTile(c, r, v);
  };
  DataGrid2->OnCellHint = [this](TObject*, int c, int r, std::wstring& v) {
    StationViews.NameFavouriteTile(c, r, v);
  };
  DataGrid3->OnSortColumn = [this](TObject*, int c, bool) { StationViews.BeginListSort(c); };
  DataGrid1->OnMouseEnter = [this](TObject*) { StationViews.TakeKeysOnHover(DataGrid1); };
  DataGrid2->OnMouseEnter = [this](TObject*) { StationViews.TakeKeysOnHover(DataGrid2); };
}

// Background, title and status.
void TForm1::BuildTitleBar() {
  auto drag = [this](TObject* s, TMouseButton b, TShiftState, int, int) {
    Frame.StartDrag(s, b);
  };
  Image1 = NewPicture(this, 0, 0, 514, 520, "bg_main.png");
  Image1->OnMouseDown = drag;
  // A double click on it is two presses that each drag the window; nothing more.
  Image11 = NewPicture(this, 10, 8, 24, 24, "logo_small.png");
  RxLabel6 = NewLabel<TRxLabel>(this, 42, 10, 400, 22, kSlogan, kLightText, -16, true);
  RxLabel6->OnMouseDown = drag;
  RxLabel7 = NewLabel<TRxLabel>(this, 12, 47, 460, 18, status_text::kVersionTitle, kAccentText);
  // Station names and track titles hold "&" often ("Rock & Roll", "Simon & Garfunkel"): it is
  // shown as written, not taken for the mark of an underlined letter.
  RxLabel6->SetShowAccelChar(false);
  RxLabel7->SetShowAccelChar(false);
  // A long title ends in "..." before the favourites star rather than running up to it.
  RxLabel7->SetEndEllipsis(true);
  RxLabel7->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int x, int y) {
    Menus.OpenTitleMenu(x, y);
  };
  RxLabel7->OnMouseEnter = [this](TObject*) { Menus.UnderlineTitle(true); };
  RxLabel7->OnMouseLeave = [this](TObject*) { Menus.UnderlineTitle(false); };
  Image5 = NewPicture(this, 458, 10, 20, 20, "hide.png", "Свернуть эфирушку в трей");
  Image5->OnClick = [this](TObject*) { Tray.HideToTray(); };
  Image4 = NewPicture(this, 484, 10, 20, 20, "close.png", "Закрыть эфирушку");
  Image4->OnClick = [this](TObject*) { Frame.CloseSavingSettings(); };
  Image3 = NewPicture(this, 480, 44, 24, 24, "notfav.png", "Избранное");
  Image3->OnClick = [](TObject*) { Player.ToggleCurrentFavourite(); };
}

// Tabs and the list filter.
void TForm1::BuildTabs() {
  RxLabel2 = NewLabel<TRxLabel>(this, 10, 72, 140, 18, "РАДИОСТАНЦИИ", kLightText, -13, true);
  RxLabel3 = NewLabel<TRxLabel>(this, 158, 72, 140, 18, "ИЗБРАННОЕ", kMutedText, -13, true);
  RxLabel2->SetAlignment(taCenter);
  RxLabel3->SetAlignment(taCenter);
  RxLabel2->OnClick = [this](TObject*) { StationViews.ShowAllStations(); };
  RxLabel3->OnClick = [this](TObject*) { StationViews.ShowFavourites(); };
  Image12 = NewPicture(this, 10, 90, 140, 4, "tab.png");
  sEdit1 = Place(new TsEdit(this), this, 330, 70, 166, 21);
}

// The three views share the grid well; the scroll bar drives the one that shows.
void TForm1::BuildViews() {
  DataGrid1 = NewGrid(this, true);
  AddTileColumns(DataGrid1, {&NxGraphicColumn1, &NxGraphicColumn2, &NxGraphicColumn3,
                            &NxGraphicColumn4, &NxGraphicColumn5});
  DataGrid1->OnSlideChange = [this](TObject*, int c) { StationViews.ShowSlideColumn(c); };
  DataGrid2 = NewGrid(this, false);
  AddTileColumns(DataGrid2, {&NxGraphicColumn6, &NxGraphicColumn7, &NxGraphicColumn8,
                            &NxGraphicColumn9, &NxGraphicColumn10});
  DataGrid3 = NewGrid(this, false);
  DataGrid3->SetOptions(goGrid | goHeader | goSelectFullRow);
  DataGrid3->SetRowSize(18);
  NxTextColumn1 = AddListColumn<TNxNumberColumn>(DataGrid3, L"#", 52, stNumeric);
  NxTextColumn1->Header()->SetAlignment(taRightJustify);
  NxTextColumn1->OnButtonClick = [this](TNxNumberColumn*) {
    StationViews.NoteNumberColumnButton();
  };
  // The three columns fill the grid's width: without bars of its own it cannot scroll sideways.
  NxTextColumn2 = AddListColumn<TNxTextColumn>(DataGrid3, L"Радиостанция", 340, stAlphabetic);
  NxTextColumn3 = AddListColumn<TNxTextColumn>(DataGrid3, L"Слушать", 65, stAlphabetic);
  NxTextColumn3->SetParentFont(false);
  NxTextColumn3->Font()->SetStyle(fsBold | fsUnderline);
  NxTextColumn3->SetCursor(crHandPoint);
  sScrollBar1 = Place(new TsScrollBar(this), this, 478, 98, 17, 250);
  sScrollBar1->SetKind(sbVertical);
  sScrollBar1->SetPageSize(1);
  sScrollBar1->SetParams(1, 0, 101);
  // A bar with nothing to scroll is disabled; it keeps its ordinary look meanwhile.
  sScrollBar1->SetDisabledKind(0);
  sScrollBar1->OnScroll = [this](TObject*, TScrollCode, int& p) {
    StationViews.ScrollShownView(p);
  };
}

void TForm1::BuildBottomBar() {
  sBitBtn2 = Place(new TsBitBtn(this), this, 10, 357, 36, 28);
  sBitBtn2->SetHint("Включить радиостанцию");
  sBitBtn3 = Place(new TsBitBtn(this), this, 50, 357, 36, 28);
  sBitBtn3->SetHint("Выключить радиостанцию");
  sBitBtn2->OnClick = [](TObject*) { Player.Connect(); };
  sBitBtn3->OnClick = [](TObject*) { Player.StopPlayback(); };
  sBitBtn1 = Place(new TsBitBtn(this), this, 90, 357, 36, 28);
  sBitBtn1->OnClick = [](TObject*) { Player.ToggleRecording(); };
  const std::pair<TsBitBtn*, const char*> glyphs[] = {
      {sBitBtn2, "play.png"}, {sBitBtn3, "stop.png"}, {sBitBtn1, "rec.png"}};
  for (const auto& [button, file] : glyphs) {
    try {
      button->Glyph().LoadFromFile(PlayerFolder() + file);
    } catch (const EPictureError&) {
    }
    button->SetEnabled(false);
  }
  // Laid out as cancel buttons, but not the form's: Esc hides the window to the tray (the
  // form's key press) and the radio plays on.
  for (TsBitBtn* button : {sBitBtn3, sBitBtn1}) button->SetModalResult(mrCancel);
  Image2 = NewPicture(this, 136, 359, 24, 24, "vol.png", "Выключить звук");
  Image2->OnClick = [](TObject*) { Player.ToggleMute(); };
  sTrackBar1 = Place(new TsTrackBar(this), this, 162, 357, 110, 28);
  sTrackBar1->SetParams(kVolumeUntilSettings, 0, 100);
  sTrackBar1->SetColor(kNavy);
  sTrackBar1->SetShowFocus(true);  // a Tab stop shows it has the focus
  sTrackBar1->OnChange = [this](TObject*) { Playback.FollowVolumeSlider(); };
  sTrackBar1->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
    Playback.EndMuteForSlider();
  };
  RxLabel5 = NewLabel<TRxLabel>(this, 276, 362, 40, 18, "25", kLightText, -13, true);
  Image6 = NewPicture(this, 330, 359, 24, 24, "about.png",
                      "Эфирушка Плюс 23.10\r\nИнформация о программе");
  Image6->OnClick = [this](TObject*) { Form5->ShowBeside(*this); };
  Image7 = NewPicture(this, 359, 359, 24, 24, "settings.png", "Настройки");
  Image7->OnClick = [this](TObject*) { Frame.ToggleSettingsDialog(); };
  Image8 = NewPicture(this, 388, 359, 24, 24, "editor.png", "Редактировать радиостанцию");
  Image8->OnClick = [this](TObject*) { StationViews.ShowOrHideStationEditor(); };
  Image9 = NewPicture(this, 417, 359, 24, 24, "alarm.png", "Напоминалка");
  Image9->OnClick = [this](TObject*) { Reminder.ToggleOpen(); };
  Image10 = NewPicture(this, 446, 359, 24, 24, "list.png", "Переключить в режим списка");
  Image10->OnClick = [this](TObject*) { StationViews.SwitchTilesAndList(); };
  Image14 = NewPicture(this, 475, 359, 24, 24, "qr.png", "QR радиостанции");
  Image14->OnClick = [this](TObject*) { Menus.OpenQrPage(); };
}

// Reminder panel, shown when the window grows to 520.
void TForm1::BuildReminderPanel() {
  sEdit5 = Place(new TsEdit(this), this, 20, 408, 330, 21);
  sEdit5->SetHint("Введите напоминание");
  sLabel3 = NewLabel<TsLabel>(this, 20, 434, 330, 16, "Например: Проверить почту", kMutedText);
  TsEdit** timeEdits[] = {&sEdit2, &sEdit3, &sEdit4};
  TRxSpinButton** spins[] = {&RxSpinButton1, &RxSpinButton2, &RxSpinButton3};
  for (int i = 0; i < 3; ++i) {
    int left = 20 + i * 62;
    *timeEdits[i] = Place(new TsEdit(this), this, left, 466, 36, 21);
    (*timeEdits[i])->SetReadOnly(true);
    (*timeEdits[i])->SetText("00");
    *spins[i] = Place(new TRxSpinButton(this), this, left + 38, 464, 16, 25);
  }
  RxSpinButton1->OnTopClick = [this](TObject*) { Reminder.StepHour(true); };
  RxSpinButton1->OnBottomClick = [this](TObject*) { Reminder.StepHour(false); };
  RxSpinButton2->OnTopClick = [this](TObject*) { Reminder.StepMinute(true); };
  RxSpinButton2->OnBottomClick = [this](TObject*) { Reminder.StepMinute(false); };
  RxSpinButton3->OnTopClick = [this](TObject*) { Reminder.StepSecond(true); };
  RxSpinButton3->OnBottomClick = [this](TObject*) { Reminder.StepSecond(false); };
  Image13 = NewPicture(this, 214, 464, 24, 24, "notfav.png", "Активировать Напоминалку");
  Image13->OnClick = [this](TObject*) { Reminder.ToggleArmed(); };
  sCheckBox2 = Place(new TsCheckBox(this), this, 250, 466, 70, 21);
  // Keeps the layout's width: sized to its caption before its font is set, it cut the caption.
  sCheckBox2->SetAutoSize(false);
  sCheckBox2->SetCaption("Звук");
  sCheckBox2->SetChecked(true);
  sCheckBox2->SetColor(kWellColor);
  sCheckBox2->SetParentFont(false);
  sCheckBox2->Font().SetColor(kLightText);
  sCheckBox1 = Place(new TsCheckBox(this), this, 330, 466, 20, 21);
  sCheckBox1->SetVisible(false);
  sLabel5 = NewLabel<TsLabel>(this, 322, 465, 172, 22, "", kLightText, -16, true);
  sLabel5->SetAlignment(taRightJustify);
  RxClock1 = Place(new TRxClock(this), this, 380, 410, 110, 20);
  RxClock1->SetVisible(false);
  RxClock1->OnAlarm = [this](TObject*) { Reminder.RaiseAlarm(); };
}

// The tray's and the station label's menu.
void TForm1::BuildTrayMenu() {
  PopupMenu1 = new TPopupMenu(this);
  TMenuItem* items = PopupMenu1->Items();
  PopupMenu1->OnPopup = [this](TObject*) { Menus.PrepareStationMenu(); };
  N1 = NewItem(this, items, "&Открыть Эфирушку");
  N1->OnClick = [this](TObject*) { Commands.Run(TCommand::ComeBack, TCommandPlace::Menu); };
  N2 = NewItem(this, items, "&Включить радиостанцию");
  N2->OnClick = [this](TObject*) { Commands.Run(TCommand::Play, TCommandPlace::Menu); };
  Stop1 = NewItem(this, items, "В&ыключить радиостанцию");
  Stop1->OnClick = [this](TObject*) { Commands.Run(TCommand::Stop, TCommandPlace::Menu); };
  N3 = NewItem(this, items, "Выключить звук");
  N3->OnClick = [this](TObject*) { Commands.Run(TCommand::Mute, TCommandPlace::Menu); };
  QR2 = NewItem(this, items, "QR радиостанции");
  QR2->OnClick = [this](TObject*) { Menus.OpenQrPage(); };
  TMenuItem* equalizerMenu = NewItem(this, items, "&Эквалайзер");
  equalizerMenu->SetVisible(false);
  NewItem(this, equalizerMenu, "Выключить")->SetChecked(true);
  for (const char* preset : {"Джаз", "Поп", "Рок", "Классика"})
    NewItem(this, equalizerMenu, preset);
  N9 = NewItem(this, items, "Настройки...");
  N9->OnClick = [this](TObject*) { Commands.Run(TCommand::Settings, TCommandPlace::Menu); };
  N7 = NewItem(this, items, "Онлайн справка (FAQ)");
  N7->OnClick = [](TObject*) { OpenWebPage(FaqAddress()); };
  N17 = NewItem(this, items, "Название композиции");
  N19 = NewItem(this, N17, "Скопировать название в буфер");
  N19->OnClick = [this](TObject*) { Commands.Run(TCommand::CopyTitle, TCommandPlace::Menu); };
  N22 = NewItem(this, N17, "Отправить на стену ВКонтакте");
  N22->OnClick = [this](TObject*) { Commands.Run(TCommand::ShareTitle, TCommandPlace::Menu); };
  N4 = NewItem(this, items, "&Выход");
  N4->OnClick = [this](TObject*) { Commands.Run(TCommand::Close, TCommandPlace::Menu); };
  RxLabel6->SetPopupMenu(PopupMenu1);
}

// The status label's menus.
void TForm1::BuildStatusMenus() {
  PopupMenu2 = new TPopupMenu(this);
  N16 = NewItem(this, PopupMenu2->Items(), "Скопировать название в буфер");
  N16->OnClick = [this](TObject*) { Commands.Run(TCommand::CopyTitle, TCommandPlace::Menu); };
  N21 = NewItem(this, PopupMenu2->Items(), "Отправить на стену ВКонтакте");
  N21->OnClick = [this](TObject*) { Commands.Run(TCommand::ShareTitle, TCommandPlace::Menu); };
  N15 = NewItem(this, PopupMenu2->Items(), "Медиа-Поиск");
  // Hidden, and bound to nothing: its key, Ctrl+Shift+F3, has no command either.
  N15->SetVisible(false);
  N26 = NewItem(this, PopupMenu2->Items(), "История");
  N26->OnClick = [this](TObject*) { Status.OpenSongHistory(); };
  N27 = NewItem(this, PopupMenu2->Items(), "Радиостанция не работает!");
  N27->OnClick = [this](TObject*) {
    Commands.Run(TCommand::StationOffline, TCommandPlace::Menu);
  };
  PopupMenu3 = new TPopupMenu(this);
  PopupMenu4 = new TPopupMenu(this);
  PopupMenu4->OnPopup = [this](TObject*) { Menus.PrepareStatusContextMenu(); };
  N25 = NewItem(this, PopupMenu4->Items(), "");
  N24 = NewItem(this, PopupMenu4->Items(), "Добавить в избранное");
  N24->OnClick = [this](TObject*) { Menus.AddStationToFavourites(); };
  RxLabel7->SetPopupMenu(PopupMenu4);
  PopupMenu5 = new TPopupMenu(this);
}

void TForm1::BuildNonVisualParts() {
  for (efir::HttpClient* http : {&IdHTTP1, &IdHTTP2}) {
    http->ReadTimeout = 0;
    http->UserAgent = "Mozilla/3.0 (compatible; Indy Library)";
  }
  // The icon shows only while the window is hidden in the tray.
  RxTrayIcon1 = new TRxTrayIcon(this);
  RxTrayIcon1->SetActive(false);
  LoadTrayIcon(RxTrayIcon1->Icon());
  RxTrayIcon1->SetHint(kPlayerTitle);
  RxTrayIcon1->SetPopupMenu(PopupMenu1);
  RxTrayIcon1->OnClick = [this](TObject*, TMouseButton, TShiftState, int, int) {
    Tray.ShowFromIcon();
  };
  RxTrayIcon1->OnMouseMove = [this](TObject*, TShiftState, int, int) { Tray.ShowStatusHint(); };
  Panel1 = NewScratch<TPanel>(this);
  WindowsMediaPlayer1 = CreateMediaPlayer(Panel1);
  WindowsMediaPlayer1->OnStatusChange = [this] { Playback.ShowMediaPlayerStatus(); };
  FollowPlayerState();
  Timer1 = new TTimer(this);
  Timer1->SetInterval(10000);
  Timer1->SetEnabled(false);
  Timer1->OnTimer = [this](TObject*) { UpdateCheck.CheckOnce(); };
  Timer2 = new TTimer(this);
  Timer2->SetInterval(5500);
  Timer2->SetEnabled(false);
  Timer2->OnTimer = [](TObject*) { Player.EndConnectWhile(); };
  Timer3 = new TTimer(this);
  Timer3->SetInterval(1000);
  Timer3->OnTimer = [this](TObject*) { Status.Tick(); };
  Status.StartSongHistory();
  SaveDialog1 = new TSaveDialog(this);
  OpenDialog1 = new TOpenDialog(this);
  // Four skins built in; the first manager is the default one and skins every window.
  sSkinManager1 = NewManagerWithBuiltInSkin(this, "EfirNight");
  sSkinManager2 = NewManagerWithBuiltInSkin(this, "EfirDusk");
  sSkinManager3 = NewManagerWithBuiltInSkin(this, "EfirForest");
  sSkinManager4 = NewManagerWithBuiltInSkin(this, "EfirGraphite");
  sScrollBar1->SkinData->SetSkinManager(sSkinManager1);
  Reminder.ApplySkin();
  WebMultiDownload1 = new TWebMultiDownload(this);
}

void TForm1::BuildScratchControls() {
  Button1 = NewScratch<TButton>(this, "<>");
  Button1->OnClick = [this](TObject*) { CatalogueRebuild.Rebuild(); };
  Button2 = NewScratch<TButton>(this, "||");
  Button2->OnClick = [this](TObject*) { StationViews.ScanStationFolder(); };
  Button3 = NewScratch<TButton>(this);
  Button3->OnClick = [](TObject*) { Player.Connect(); };
  Button4 = NewScratch<TButton>(this);
  Memo1 = NewScratch<TMemo>(this);
  Memo2 = NewScratch<TMemo>(this);
  Edit1 = NewScratch<TEdit>(this);
  Edit2 = NewScratch<TEdit>(this);
  Edit3 = NewScratch<TEdit>(this);
  Label1 = NewScratch<TLabel>(this);
  RxLabel1 = NewScratch<TRxLabel>(this);
  RxLabel4 = NewScratch<TRxLabel>(this);
  RxLabel8 = NewScratch<TRxLabel>(this);
  sLabel1 = NewScratch<TsLabel>(this);
}
