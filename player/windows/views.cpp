#include "player/windows/views.h"

#include <algorithm>
#include <utility>

#include "framework/controls/application.h"
#include "framework/core/convert.h"
#include "framework/core/failure_text.h"
#include "framework/core/files.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_utils.h"
#include "grid/control/data_grid.h"
#include "player/model/favourites.h"
#include "player/model/playback.h"
#include "player/model/player_state.h"
#include "player/streams/player_folder.h"
#include "player/windows/layout.h"
#include "player/windows/main_window_controls.h"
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

// The control of the player's window that has the keys, or the window itself; nullptr while
// the user is in another window.
TWinControl* KeyHolder(TForm& form) {
  if (!form.Active()) return nullptr;
  TWinControl* focused = nullptr;
  for (HWND w = GetFocus(); w && !focused; w = GetParent(w)) focused = efir::FindControl(w);
  return focused ? focused : &form;
}

}  // namespace

bool StationExists(int N) {
  return N >= 1 && N <= kMaxStations && efir::FileExists(StationFilePath(PlayerFolder(), N));
}

std::string StationName(int N) {
  return ReadStationFile(StationFilePath(PlayerFolder(), N)).Name;
}

// --- The tiles and the star -------------------------------------------------------------

void TStationViews::FillTileGrid() {
  std::vector<int> stations;
  for (int station = 1; station < Player.StationCount(); ++station)
    stations.push_back(station);
  FillTiles(controls_.DataGrid1, TTileView::AllStations, stations);
}

void TStationViews::FillFavouritesGrid() {
  if (Player.ReadFavourites())
    FillTiles(controls_.DataGrid2, TTileView::Favourites, Player.FavouriteStations());
}

void TStationViews::DrawFavouriteStar(bool favourite, const char* notFavouriteHint) {
  TImage* star = controls_.Image3;
  star->Picture().LoadFromFile(PlayerFolder() + (favourite ? "fav.png" : "notfav.png"));
  star->SetHint(favourite ? "Убрать из избранного" : notFavouriteHint);
}

void TStationViews::ShowFavouriteState(int N, const char* notFavouriteHint) {
  DrawFavouriteStar(Player.LookUpFavourite(N), notFavouriteHint);
}

void TStationViews::ShowStationTile(int N) {
  if (const int row = TileRow(TTileView::AllStations, N); row >= 0)
    controls_.DataGrid1->ScrollToRow(row);
}

// --- The list's filter and sort ---------------------------------------------------------

void TStationViews::FilterStationList() {
  TDataGrid* grid = controls_.DataGrid3;
  std::wstring key = efir::text::fromAnsi(controls_.sEdit1->Text());
  std::transform(key.begin(), key.end(), key.begin(), UpperCyr);
  grid->ShowRowsWhere(
      [&](int row) { return key.empty() || HoldsUpperCyr(grid->GetCellText(1, row), key); });
}

void TStationViews::BeginListSort(int ACol) {
  listSortHeld_ = true;
  controls_.Edit2->SetText(std::to_string(ACol));
}

void TStationViews::EndListSort() { listSortHeld_ = false; }

// --- Events -----------------------------------------------------------------------------

void TStationViews::Prepare() {
  // Text that comes without a key (the edit's menu pastes, cuts, deletes or undoes) filters
  // the list too; a key's change is filtered again on its release, which finds nothing to do.
  controls_.sEdit1->OnChange = [this](TObject*) { FilterStationList(); };
  ReadTilesBeforePaint(controls_.DataGrid1, TTileView::AllStations);
  ReadTilesBeforePaint(controls_.DataGrid2, TTileView::Favourites);
}

void TStationViews::FollowFavourite(int N) {
  if (N == Player.LastStation())
    DrawFavouriteStar(Player.CurrentIsFavourite(), "Добавить в избранного");
  // The favourite tiles show the list as it now is.
  if (Player.FavouritesTabShown()) ShowFavourites();
}

// --- Station clicks ---------------------------------------------------------------------

int TStationViews::ListStation(int ARow) const {
  return efir::StrToInt(efir::text::toAnsi(controls_.DataGrid3->GetCellText(0, ARow)));
}

// A right press armed the adding: station N goes to the favourites unless it is one, and a
// hint on the grid tells which.
void TStationViews::AddToFavouritesWithHint(TDataGrid* grid, int N) {
  std::string hint = StationName(N);
  if (IsFavourite(N)) {
    hint += " - Уже в избранном";
  } else {
    Player.AddFavourite(N);
    hint += " - Добавлено в избранное";
  }
  grid->ShowHintAt(0, 0, efir::text::fromAnsi(hint));
}

// What every station click does first, whether or not a station plays: the settings dialog
// shows the update and open-last settings, whether it shows or not.
void TStationViews::PrepareStationSelect() {
  Form2->ShowUpdateAndOpenLastSettings();
  host_.UnderlineTitle(false);
}

// What every station click does last: the editor dialog and the tray follow the station.
void TStationViews::FinishStationSelect() {
  if (Player.StationChosen()) Form3->ShowCurrentStation();
  host_.ShowStationHint();
}

void TStationViews::PlayStation(int N, const char* notFavouriteHint) {
  Player.ChooseStation(N);
  Player.ReleasePlayAndStop();
  ShowFavouriteState(N, notFavouriteHint);
}

void TStationViews::SelectAllStationsTile(int ACol, int ARow) {
  SelectStationTile(TileStation(TTileView::AllStations, ACol, ARow));
}

void TStationViews::SelectStationTile(int N) {
  // A right press on an empty tile must not turn the next click into an adding either.
  const bool adding = TakeAdding();
  if (!StationExists(N)) return;
  if (adding) {
    AddToFavouritesWithHint(controls_.DataGrid1, N);
    return;
  }
  if (!Player.MayChooseStation()) return;
  PrepareStationSelect();
  PlayStation(N, "Добавить в избранное");
  FinishStationSelect();
}

void TStationViews::SelectFavouriteTile(int ACol, int ARow) {
  TDataGrid* grid = controls_.DataGrid2;
  const int N = TileStation(TTileView::Favourites, ACol, ARow);
  if (TakeAdding()) {
    if (N != 0) {
      Player.RemoveFavourite(N);
      grid->ScrollToRow(std::min(ARow, grid->RowCount() - 1));
    }
  } else {
    if (!Player.MayChooseStation()) return;
    PrepareStationSelect();
    if (StationExists(N)) PlayStation(N, "Добавить в избранноe");  // a Latin "e" at the end
  }
  FinishStationSelect();
}

void TStationViews::SelectListRow(int ACol, int ARow) {
  controls_.Edit1->SetText(std::to_string(ARow));
  const bool adding = TakeAdding();
  // Only "Слушать" plays, and not while the press belongs to a header sort.
  if (!adding && (listSortHeld_ || ACol <= 1)) return;
  // Refused as a tile's click is, before anything is told.
  if (!adding && !Player.MayChooseStation()) return;
  const int N = ListStation(ARow);
  const std::string notDone = adding ? "Не удалось добавить в избранное радиостанцию "
                                      : "Не удалось включить радиостанцию ";
  // The catalogue may name more stations than the store can hold: the user learns why
  // nothing happens.
  if (N > kMaxStations) {
    Application.ShowNotice(notDone + std::to_string(N) + ": Эфирушка показывает не больше " +
                           std::to_string(kMaxStations) + " радиостанций.");
    return;
  }
  // It may also name stations the folder lacks: the user learns why nothing is added or plays.
  if (!StationExists(N)) {
    const std::string name = efir::text::toAnsi(controls_.DataGrid3->GetCellText(1, ARow));
    Application.ShowNotice(notDone + QuotedText(name) + ": её нет в папке Stations.");
    return;
  }
  if (adding)
    AddToFavouritesWithHint(controls_.DataGrid3, N);
  else
    SelectStationTile(N);
}

// The grid raises its mouse-down before it selects the cell under the mouse, for either
// button: whatever an earlier right press left armed, this press decides.
void TStationViews::ArmAddingOnRightPress(TMouseButton Button) {
  addingArmed_ = Button == mbRight;
}

void TStationViews::DisarmAdding() { addingArmed_ = false; }

bool TStationViews::TakeAdding() { return std::exchange(addingArmed_, false); }

void TStationViews::NameAllStationsTile(int ACol, int ARow, std::wstring& Value) {
  ShowStationNameHint(TileStation(TTileView::AllStations, ACol, ARow), Value);
}

void TStationViews::NameFavouriteTile(int ACol, int ARow, std::wstring& Value) {
  ShowStationNameHint(TileStation(TTileView::Favourites, ACol, ARow), Value);
}

void TStationViews::ShowStationNameHint(int N, std::wstring& Value) const {
  if (!NamesInHints || !NamesInHints()) return;
  if (StationExists(N)) Value = efir::text::fromAnsi(StationName(N));
}

// --- Tabs and the tiles/list switch -----------------------------------------------------

TDataGrid* TStationViews::ShownViewGrid() const {
  if (controls_.DataGrid2->Visible()) return controls_.DataGrid2;
  return controls_.DataGrid3->Visible() ? controls_.DataGrid3 : controls_.DataGrid1;
}

// A hidden grid's keys fall to the window, which hands them to its first control, outside
// the views.
bool TStationViews::KeysInAView() const {
  TWinControl* holder = KeyHolder(window_);
  return holder == &window_ || holder == controls_.DataGrid1 || holder == controls_.DataGrid2 ||
         holder == controls_.DataGrid3;
}

// The filter, shown in every view, keeps the keys it has.
void TStationViews::GiveKeysToShownView(bool keysInView) {
  TDataGrid* shown = ShownViewGrid();
  if (keysInView && KeyHolder(window_) && shown->CanFocus()) shown->SetFocus();
}

void TStationViews::ShowAllStations() {
  const bool keysInView = KeysInAView();
  controls_.Image12->SetLeft(kAllStationsTabLeft);
  Player.ShowAllStations();
  controls_.sScrollBar1->SetEnabled(true);
  if (!Player.ListShown()) controls_.sScrollBar1->SetPosition(allStationsScrollPos_);
  controls_.DataGrid2->Hide();
  if (!Player.TileMode()) controls_.DataGrid3->Show();
  GiveKeysToShownView(keysInView);
}

void TStationViews::ShowFavourites() {
  const bool keysInView = KeysInAView();
  controls_.Image12->SetLeft(kFavouritesTabLeft);
  Player.ShowFavourites();
  controls_.sScrollBar1->SetPosition(0);
  // The favourite tiles cover the all-station tiles, which stay as they are.
  controls_.DataGrid2->Show();
  controls_.DataGrid2->BringToFront();
  controls_.DataGrid3->Hide();
  FillFavouritesGrid();
  GiveKeysToShownView(keysInView);
}

void TStationViews::SwitchTilesAndList() {
  const bool keysInView = KeysInAView();
  ShowAllStations();
  // The pictures come from the program folder: started by the autostart value, the player
  // runs in another current folder.
  const bool showList = Player.TileMode();
  layout::LoadPicture(controls_.Image10, showList ? "icons.png" : "list.png");
  controls_.DataGrid3->SetVisible(showList);
  controls_.DataGrid1->SetVisible(!showList);
  controls_.Image10->SetHint(showList ? "Переключить в режим иконок"
                                      : "Переключить в режим списка");
  Player.SwitchTilesAndList();
  GiveKeysToShownView(keysInView);
}

// --- Scrolling --------------------------------------------------------------------------

// The scroll bar's range becomes the rows of `grid`, and the grid shows row `position`.
void TStationViews::ScrollGridTo(TDataGrid* grid, int position) {
  TsScrollBar* bar = controls_.sScrollBar1;
  bar->SetParams(bar->Position(), 0, std::max(0, grid->RowCount() - 1));
  grid->ScrollToRow(position);
}

void TStationViews::ScrollShownView(int position) {
  if (Player.AllStationsActive() && !Player.ListShown()) {
    allStationsScrollPos_ = position;
    ScrollGridTo(controls_.DataGrid1, position);
  }
  if (Player.FavouritesActive() && controls_.DataGrid2->RowCount() > kFavouriteRowsInView)
    ScrollGridTo(controls_.DataGrid2, position);
  // The favourites tab covers the list without clearing ListShown.
  const bool favouritesCoverList = Player.FavouritesActive() &&
                                   controls_.DataGrid2->Visible() &&
                                   !Player.AllStationsActive();
  if (Player.ListShown() && !favouritesCoverList) ScrollGridTo(controls_.DataGrid3, position);
}

void TStationViews::FollowGridScroll(int position) {
  controls_.sScrollBar1->SetPosition(position);
  controls_.Edit3->SetText(std::to_string(position));
}

void TStationViews::TakeKeysOnHover(TDataGrid* grid) {
  if (grid->CanFocus()) grid->SetFocus();
}
