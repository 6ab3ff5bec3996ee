#include "player/windows/views.h"

#include <algorithm>

#include "framework/controls/application.h"
#include "framework/core/convert.h"
#include "framework/core/files.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_utils.h"
#include "grid/control/data_grid.h"
#include "player/model/favourites.h"
#include "player/model/playback.h"
#include "player/windows/layout.h"
#include "player/windows/main_window.h"
#include "player/windows/settings_dialog.h"
#include "player/windows/station_dialog.h"
#include "player/windows/tiles.h"
#include "stations/station_logo.h"

namespace {

// The tab markers' places under "РАДИОСТАНЦИИ" and "ИЗБРАННОЕ".
constexpr int kAllStationsTabLeft = 10;
constexpr int kFavouritesTabLeft = 158;
// The favourite tiles follow the scroll bar only when they fill more than the grid shows.
constexpr int kFavouriteRowsInView = 3;

TForm1& Form() { return *Form1; }

// The station a list row stands for: its number in the "#" column.
int ListStation(int ARow) {
  return efir::StrToInt(efir::text::toAnsi(Form().DataGrid3->GetCellText(0, ARow)));
}

// A right press armed the adding: station N goes to the favourites unless it is one, and a
// hint on the grid tells which.
void AddToFavouritesWithHint(TDataGrid* grid, int N) {
  std::string hint = StationName(N);
  if (IsFavourite(N)) {
    hint += " - Уже в избранном";
  } else {
    Player.AddFavourite(N);
    hint += " - Добавлено в избранное";
  }
  grid->ShowHintAt(0, 0, efir::text::fromAnsi(hint));
}

// What every station click does first, whether or not a station plays: the settings dialog's
// update and open-last boxes catch up with the settings.
void PrepareStationSelect() {
  if (Player.Settings().check_updates == 1) Form2->sCheckBox2->SetChecked(true);
  if (Player.Settings().open_last) Form2->sCheckBox1->SetChecked(true);
  TForm1& form = Form();
  form.RxLabel7->Font().SetStyle(form.RxLabel7->Font().Style() & ~fsUnderline);
}

// What every station click does last: the editor dialog and the tray follow the station.
void FinishStationSelect() {
  if (Player.Station().Chosen()) FillStationDialog();
  Form().RxTrayIcon1->SetHint(Player.Station().Name);
}

// Station names show as the tiles' hints when the settings ask for them.
void ShowStationNameHint(int N, std::wstring& Value) {
  if (Player.Settings().help != 1 && !Form2->sCheckBox5->Checked()) return;
  if (StationExists(N)) Value = efir::text::fromAnsi(StationName(N));
}

// The scroll bar's range becomes the rows of `grid`, and the grid shows row `position`.
void ScrollGridTo(TDataGrid* grid, int position) {
  TsScrollBar* bar = Form().sScrollBar1;
  bar->SetParams(bar->Position(), 0, std::max(0, grid->RowCount() - 1));
  grid->ScrollToRow(position);
}

}  // namespace

void FillTileGrid() {
  std::vector<int> stations;
  for (int station = 1; station < Player.Folder().StationCount; ++station) stations.push_back(station);
  FillTiles(Form().DataGrid1, TTileView::AllStations, stations);
}

void FillFavouritesGrid() {
  if (Player.ReadFavourites())
    FillTiles(Form().DataGrid2, TTileView::Favourites, Player.Favourites().FavouritesList);
}

void DrawFavouriteStar(bool favourite, const char* notFavouriteHint) {
  TImage* star = Form().Image3;
  star->Picture().LoadFromFile(PlayerFolder() + (favourite ? "fav.png" : "notfav.png"));
  star->SetHint(favourite ? "Убрать из избранного" : notFavouriteHint);
}

void ShowFavouriteState(int N, const char* notFavouriteHint) {
  DrawFavouriteStar(Player.LookUpFavourite(N), notFavouriteHint);
}

void TForm1::Image3Click(TObject*) { Player.ToggleCurrentFavourite(); }

bool StationExists(int N) {
  return N >= 1 && N <= kMaxStations && efir::FileExists(StationFilePath(PlayerFolder(), N));
}

std::string StationName(int N) {
  return ReadStationFile(StationFilePath(PlayerFolder(), N)).Name;
}

namespace {

// UpperCaseCyr on the list's wide text, letter for letter: the list holds Windows-1251 text,
// whose "a".."z" and "а".."я" are these wide letters. Comparing in place spares a conversion
// and two copies of every name at every key.
wchar_t UpperCyr(wchar_t letter) {
  const bool lower = (letter >= L'a' && letter <= L'z') || (letter >= 0x430 && letter <= 0x44F);
  return lower ? static_cast<wchar_t>(letter - 32) : letter;
}

bool HoldsUpperCyr(const std::wstring& text, const std::wstring& key) {
  return std::search(text.begin(), text.end(), key.begin(), key.end(), [](wchar_t a, wchar_t b) {
           return UpperCyr(a) == b;
         }) != text.end();
}

}  // namespace

void FilterStationList(const std::string& filter) {
  TDataGrid* grid = Form().DataGrid3;
  std::wstring key = efir::text::fromAnsi(filter);
  std::transform(key.begin(), key.end(), key.begin(), UpperCyr);
  grid->ShowRowsWhere(
      [&](int row) { return key.empty() || HoldsUpperCyr(grid->GetCellText(1, row), key); });
}

// --- Station clicks ---------------------------------------------------------------------

// The layout's step that binds the views' events, here beside their handlers, and the
// star's drawing to the model's toggle.
void TForm1::BindViewEvents() {
  sEdit1->OnKeyUp = [this](TObject* s, WORD& k, TShiftState sh) { sEdit1KeyUp(s, k, sh); };
  // Text that comes without a key (the edit's menu pastes, cuts, deletes or undoes) filters
  // the list too; a key's change is filtered again on its release, which finds nothing to do.
  sEdit1->OnChange = [this](TObject*) { FilterStationList(sEdit1->Text()); };
  DataGrid1->OnSelectCell = [this](TObject* s, int c, int r) { DataGrid1SelectCell(s, c, r); };
  DataGrid2->OnSelectCell = [this](TObject* s, int c, int r) { DataGrid2SelectCell(s, c, r); };
  DataGrid3->OnSelectCell = [this](TObject* s, int c, int r) { DataGrid3SelectCell(s, c, r); };
  DataGrid1->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    DataGrid1MouseDown(s, b, sh, x, y);
  };
  DataGrid2->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    DataGrid2MouseDown(s, b, sh, x, y);
  };
  DataGrid3->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    DataGrid3MouseDown(s, b, sh, x, y);
  };
  DataGrid3->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    DataGrid3MouseUp(s, b, sh, x, y);
  };
  DataGrid1->OnCellHint = [this](TObject* s, int c, int r, std::wstring& v) {
    DataGrid1CellHint(s, c, r, v);
  };
  DataGrid2->OnCellHint = [this](TObject* s, int c, int r, std::wstring& v) {
    DataGrid2CellHint(s, c, r, v);
  };
  DataGrid3->OnSortColumn = [this](TObject* s, int c, bool a) { DataGrid3SortColumn(s, c, a); };
  ReadTilesBeforePaint(DataGrid1, TTileView::AllStations);
  ReadTilesBeforePaint(DataGrid2, TTileView::Favourites);
  DataGrid1->OnVerticalScroll = [this](TObject* s, int p) { DataGrid1VerticalScroll(s, p); };
  DataGrid2->OnVerticalScroll = [this](TObject* s, int p) { DataGrid2VerticalScroll(s, p); };
  DataGrid3->OnVerticalScroll = [this](TObject* s, int p) { DataGrid3VerticalScroll(s, p); };
  DataGrid1->OnMouseEnter = [this](TObject* s) { DataGrid1MouseEnter(s); };
  DataGrid2->OnMouseEnter = [this](TObject* s) { DataGrid2MouseEnter(s); };
  Player.OnFavouriteChanged = [](int N) {
    if (N == Player.Settings().LastStation)
      DrawFavouriteStar(Player.Favourites().CurrentIsFavourite == 1, "Добавить в избранного");
    // The favourite tiles show the list as it now is.
    if (Player.Favourites().FavouritesShown == 1) ShowFavouritesView();
  };
}

void TForm1::PlayStation(int N, const char* notFavouriteHint) {
  Player.ChooseStation(N);
  sBitBtn1->SetEnabled(true);
  sBitBtn2->SetEnabled(true);
  sBitBtn3->SetEnabled(true);
  ShowFavouriteState(N, notFavouriteHint);
}

void TForm1::DataGrid1SelectCell(TObject*, int ACol, int ARow) {
  SelectStationTile(TileStation(Player.Views().AllStationTiles, ACol, ARow));
}

void TForm1::SelectStationTile(int N) {
  // A right press on an empty tile must not turn the next click into an adding either.
  const bool adding = Player.TakeFavouriteAdding();
  if (!StationExists(N)) return;
  if (adding) {
    AddToFavouritesWithHint(DataGrid1, N);
    return;
  }
  PrepareStationSelect();
  PlayStation(N, "Добавить в избранное");
  FinishStationSelect();
}

void TForm1::DataGrid2SelectCell(TObject*, int ACol, int ARow) {
  const int N = TileStation(Player.Views().FavouriteTiles, ACol, ARow);
  if (Player.TakeFavouriteAdding()) {
    if (N != 0) {
      Player.RemoveFavourite(N);
      DataGrid2->ScrollToRow(std::min(ARow, DataGrid2->RowCount() - 1));
    }
  } else {
    PrepareStationSelect();
    if (StationExists(N)) PlayStation(N, "Добавить в избранноe");  // a Latin "e" at the end
  }
  FinishStationSelect();
}

void TForm1::DataGrid3SelectCell(TObject*, int ACol, int ARow) {
  Edit1->SetText(std::to_string(ARow));
  const bool adding = Player.TakeFavouriteAdding();
  // Only "Слушать" plays, and not while the press belongs to a header sort.
  if (!adding && (Player.Views().ListSorting || ACol <= 1)) return;
  const int N = ListStation(ARow);
  // The catalogue may name more stations than the store can hold: the user learns why
  // nothing happens.
  if (N > kMaxStations) {
    Application.ShowNotice("Эфирушка показывает не больше " + std::to_string(kMaxStations) +
                              " радиостанций: радиостанция " + std::to_string(N) +
                              " не включается.");
    return;
  }
  // It may also name stations the folder lacks: the user learns why nothing is added or plays.
  if (!StationExists(N)) {
    const std::string name = efir::text::toAnsi(DataGrid3->GetCellText(1, ARow));
    Application.ShowException("Радиостанции «" + name + "» нет в папке Stations: она не " +
                              (adding ? "добавляется в избранное." : "включается."));
    return;
  }
  if (adding)
    AddToFavouritesWithHint(DataGrid3, N);
  else
    SelectStationTile(N);
}

// The grid raises its mouse-down before it selects the cell under the mouse, for either
// button: a right press turns that selection into adding or removing a favourite, and any
// other press plays, whatever an earlier right press left armed.
void TForm1::DataGrid1MouseDown(TObject*, TMouseButton Button, TShiftState, int, int) {
  Player.ArmFavouriteAdding(Button == mbRight);
}

void TForm1::DataGrid2MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                int Y) {
  DataGrid1MouseDown(Sender, Button, Shift, X, Y);
}

void TForm1::DataGrid3MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X,
                                int Y) {
  DataGrid1MouseDown(Sender, Button, Shift, X, Y);
}

void TForm1::DataGrid1CellHint(TObject*, int ACol, int ARow, std::wstring& Value) {
  ShowStationNameHint(TileStation(Player.Views().AllStationTiles, ACol, ARow), Value);
}

void TForm1::DataGrid2CellHint(TObject*, int ACol, int ARow, std::wstring& Value) {
  ShowStationNameHint(TileStation(Player.Views().FavouriteTiles, ACol, ARow), Value);
}

void TForm1::DataGrid3SortColumn(TObject*, int ACol, bool) {
  Player.BeginListSort();
  Edit2->SetText(std::to_string(ACol));
}

void TForm1::DataGrid3MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
  Player.EndListSort();
}

void TForm1::sEdit1KeyUp(TObject*, WORD&, TShiftState) { FilterStationList(sEdit1->Text()); }

// --- Tabs and the tiles/list switch -----------------------------------------------------

namespace {

// The grid of the view that shows: the favourite tiles cover the others.
TDataGrid* ShownViewGrid(TForm1& form) {
  if (form.DataGrid2->Visible()) return form.DataGrid2;
  return form.DataGrid3->Visible() ? form.DataGrid3 : form.DataGrid1;
}

// The control of the player's window that has the keys, or the window itself; nullptr while
// the user is in another window.
TWinControl* KeyHolder(TForm1& form) {
  if (!form.Active()) return nullptr;
  TWinControl* focused = nullptr;
  for (HWND w = GetFocus(); w && !focused; w = GetParent(w)) focused = efir::FindControl(w);
  return focused ? focused : &form;
}

// Whether the keys are in a view (or on nothing) before a switch hides or covers it: a hidden
// grid's keys fall to the window, which hands them to its first control, outside the views.
bool KeysInAView(TForm1& form) {
  TWinControl* holder = KeyHolder(form);
  return holder == &form || holder == form.DataGrid1 || holder == form.DataGrid2 || holder == form.DataGrid3;
}

// After a switch, keys that were in a view go to the view shown; the filter, shown in every
// view, keeps them.
void GiveKeysToShownView(TForm1& form, bool keysInView) {
  TDataGrid* shown = ShownViewGrid(form);
  if (keysInView && KeyHolder(form) && shown->CanFocus()) shown->SetFocus();
}

}  // namespace

void ShowAllStationsView() {
  TForm1& form = Form();
  const bool keysInView = KeysInAView(form);
  form.Image12->SetLeft(kAllStationsTabLeft);
  Player.ShowAllStations();
  form.sScrollBar1->SetEnabled(true);
  if (!Player.Views().ListShown) form.sScrollBar1->SetPosition(Player.Views().AllStationsScrollPos);
  form.DataGrid2->Hide();
  if (!Player.Views().TileMode) form.DataGrid3->Show();
  GiveKeysToShownView(form, keysInView);
}

void ShowFavouritesView() {
  TForm1& form = Form();
  const bool keysInView = KeysInAView(form);
  form.Image12->SetLeft(kFavouritesTabLeft);
  Player.ShowFavourites();
  form.sScrollBar1->SetPosition(0);
  // The favourite tiles cover the all-station tiles, which stay as they are.
  form.DataGrid2->Show();
  form.DataGrid2->BringToFront();
  form.DataGrid3->Hide();
  FillFavouritesGrid();
  GiveKeysToShownView(form, keysInView);
}

void SwitchTilesAndList() {
  TForm1& form = Form();
  const bool keysInView = KeysInAView(form);
  ShowAllStationsView();
  // The pictures come from the program folder: started by the autostart value, the player
  // runs in another current folder.
  const bool showList = Player.Views().TileMode;
  layout::LoadPicture(form.Image10, showList ? "icons.png" : "list.png");
  form.DataGrid3->SetVisible(showList);
  form.DataGrid1->SetVisible(!showList);
  form.Image10->SetHint(showList ? "Переключить в режим иконок" : "Переключить в режим списка");
  Player.SwitchTilesAndList();
  GiveKeysToShownView(form, keysInView);
}

void TForm1::RxLabel3Click(TObject*) { ShowFavouritesView(); }
void TForm1::RxLabel2Click(TObject*) { ShowAllStationsView(); }
void TForm1::Image10Click(TObject*) { SwitchTilesAndList(); }

// --- Scrolling --------------------------------------------------------------------------

void TForm1::sScrollBar1Scroll(TObject*, TScrollCode, int& ScrollPos) {
  const int position = ScrollPos;
  if (Player.Views().AllStationsViewActive && !Player.Views().ListShown) {
    Player.ScrollAllStations(position);
    ScrollGridTo(DataGrid1, position);
  }
  if (Player.Views().FavouritesViewActive && DataGrid2->RowCount() > kFavouriteRowsInView) {
    Player.ScrollFavourites(position);
    ScrollGridTo(DataGrid2, position);
  }
  // The favourites tab covers the list without clearing ListShown.
  const bool favouritesCoverList =
      Player.Views().FavouritesViewActive && DataGrid2->Visible() && !Player.Views().AllStationsViewActive;
  if (Player.Views().ListShown && !favouritesCoverList) {
    Player.ScrollList(position);
    ScrollGridTo(DataGrid3, position);
  }
}

void TForm1::DataGrid1VerticalScroll(TObject*, int Position) {
  sScrollBar1->SetPosition(Position);
  Edit3->SetText(std::to_string(Position));
}

void TForm1::DataGrid2VerticalScroll(TObject* Sender, int Position) {
  DataGrid1VerticalScroll(Sender, Position);
}

void TForm1::DataGrid3VerticalScroll(TObject* Sender, int Position) {
  DataGrid1VerticalScroll(Sender, Position);
}

void TForm1::DataGrid1MouseEnter(TObject*) {
  if (DataGrid1->CanFocus()) DataGrid1->SetFocus();
}

void TForm1::DataGrid2MouseEnter(TObject*) {
  if (DataGrid2->CanFocus()) DataGrid2->SetFocus();
}
