// The main window's station views, a part the window owns: the tiles of all stations
// (DataGrid1), the favourite tiles (DataGrid2) and the list of the catalogue (DataGrid3), with
// the tabs, the tiles/list switch, the filter, the scroll bar that drives whichever grid shows,
// the favourites' star, the station folder's scan and the choice of a station. The window's
// layout binds the grids' and controls' events to it; the favourites themselves are the
// model's (favourites.h), the grids of tiles are built by tiles.h. What the views remember of
// the user's presses and scrolling is their own, and lasts as long as the window.
//
// The list, the random-station key and the search name station N itself:
//   Form1->StationViews.SelectStationTile(N);   // as a click on its tile would, tile or none
//   Form1->StationViews.ShowStationTile(N);     // the all-station tiles scroll to its tile
#pragma once

#include <functional>
#include <string>

#include "framework/controls/controls.h"
#include "player/model/player_state.h"
#include "player/windows/form_part.h"
#include "player/windows/main_window_controls.h"
#include "player/windows/tiles.h"

class TDataGrid;

// The controls of the main window this part uses: references to the window's fields, which
// its layout sets after the part is made.
struct TStationViewControlSet {
  TDataGrid*& DataGrid1;
  TDataGrid*& DataGrid2;
  TDataGrid*& DataGrid3;
  TNxGraphicColumn*& NxGraphicColumn1;
  TNxGraphicColumn*& NxGraphicColumn2;
  TNxGraphicColumn*& NxGraphicColumn3;
  TNxGraphicColumn*& NxGraphicColumn4;
  TNxGraphicColumn*& NxGraphicColumn5;
  TNxGraphicColumn*& NxGraphicColumn6;
  TNxGraphicColumn*& NxGraphicColumn7;
  TNxGraphicColumn*& NxGraphicColumn8;
  TNxGraphicColumn*& NxGraphicColumn9;
  TNxGraphicColumn*& NxGraphicColumn10;
  TEdit*& Edit1;
  TEdit*& Edit2;
  TEdit*& Edit3;
  TImage*& Image3;
  TImage*& Image10;
  TImage*& Image12;
  TsEdit*& sEdit1;
  TsScrollBar*& sScrollBar1;
};

class TStationViews : public TFormPart<TStationViewControlSet> {
 public:
  // What this part asks of the window's other parts.
  class Host {
   public:
    virtual void UnderlineTitle(bool on) = 0;
    // The tray icon's hint names the station.
    virtual void ShowStationHint() = 0;

   protected:
    ~Host() = default;
  };

  TStationViews(TForm& window, TStationViewControlSet controls, Host& host)
      : TFormPart(window, controls), host_(host) {}

  // Once the layout is built: the filter follows text that comes without a key, and the tiles
  // read their logos as they come into view.
  void Prepare();
  // Station N became a favourite or is one no more: the star, when N is the current station,
  // and the favourite tiles while they show.
  void FollowFavourite(int N);

  // --- Choosing a station ------------------------------------------------------------------
  // Every way of choosing a station asks the model whether one may be chosen now
  // (Player.MayChooseStation): while a recording holds the choice, none plays.
  // What a click on station N's tile does: plays it, or adds it to the favourites after a
  // right press; a number without a station file does nothing.
  void SelectStationTile(int N);
  // Plays station N, opens the playback buttons and shows whether it is a favourite
  // (`notFavouriteHint` is the star's hint when it is not one).
  void PlayStation(int N, const char* notFavouriteHint);
  // The clicks on a tile of all stations, a favourite tile and a row of the list.
  void SelectAllStationsTile(int ACol, int ARow);
  void SelectFavouriteTile(int ACol, int ARow);
  void SelectListRow(int ACol, int ARow);
  // A press on a view, before the grid selects the cell under it: a right press turns that
  // selection into adding or removing a favourite, any other press plays.
  void ArmAddingOnRightPress(TMouseButton Button);
  // The status label's context menu opens: a right press left armed no longer turns the next
  // selection (a list row, the random-station key, the search) into an adding.
  void DisarmAdding();
  // The hints of the two grids of tiles: the name of the tile's station when the settings
  // ask for it; otherwise `Value` stays as the grid gave it.
  void NameAllStationsTile(int ACol, int ARow, std::wstring& Value);
  void NameFavouriteTile(int ACol, int ARow, std::wstring& Value);
  // Whether the settings ask the tiles' hints to name their stations; set by the forms' maker,
  // the settings dialog answers. Unset, the hints stay as the grids give them.
  std::function<bool()> NamesInHints;

  // --- The list ---------------------------------------------------------------------------
  // Fills the list from `Stations.txt` of the program folder.
  void FillStationList();
  // Shows the rows of the list whose station name holds the filter's text, letter case aside
  // by UpperCaseCyr; an empty filter shows every row.
  void FilterStationList();
  // A click on a header sorts the list; until the mouse is next released on the list, a press
  // on a row does not play it. The window starts so held, as after a sort.
  void BeginListSort(int ACol);
  void EndListSort();

  // --- Tabs, the switch and scrolling ------------------------------------------------------
  // The favourite tiles over the others, read again from the file, from their top.
  void ShowFavourites();
  // All stations again, as tiles or as the list, as the switch left them, where they stood.
  void ShowAllStations();
  // All stations, switched between the tiles and the list.
  void SwitchTilesAndList();
  // The scroll bar moved to `position`: the view that shows follows it.
  void ScrollShownView(int position);
  // A grid scrolled itself to `position`: the scroll bar follows it.
  void FollowGridScroll(int position);
  // The mouse came over `grid`: the wheel and the keys go to it.
  void TakeKeysOnHover(TDataGrid* grid);
  // The all-station tiles scroll to the tile of station N; nothing where it has none.
  void ShowStationTile(int N);

  // --- The station folder, the star and the station editor -------------------------------
  // Reads the names of the Stations folder: the tiles of all stations and of the favourites
  // are built anew; a station numbered past the store's limit is reported.
  void ScanStationFolder();
  // Looks up whether station N is a favourite (Player.LookUpFavourite) and the star shows it.
  void ShowFavouriteState(int N, const char* notFavouriteHint);
  // The station editor dialog below the window, on the current station; hidden when it
  // shows; nothing while no station is chosen.
  void ShowOrHideStationEditor();

  // --- The grids as controls (view_controls.cpp) -------------------------------------------
  // The all-station tiles' grid and its columns take their light background.
  void ColourTileGrid();
  // The tiles take clicks as the model lets a station be chosen (Player.MayChooseStation):
  // while a recording holds the choice their columns refuse them, the keys' moves too.
  void ShowStationChoice();
  // A short note over the all-station tiles.
  void ShowTilesHint(const std::wstring& text);
  // The tiles of all stations and of the favourites are emptied: their folder is replaced.
  void ClearTiles();
  // What the all-station tiles' slide and the number column's button have always done: the
  // slide's column in a message box; the button's column name in the hidden edit Edit1.
  void ShowSlideColumn(int ACol);
  void NoteNumberColumnButton();

 private:
  // Builds the all-station tiles from the last folder scan: stations 1 .. StationCount - 1.
  void FillTileGrid();
  // Reads the favourites (Player.ReadFavourites) and builds their tiles; without a file the
  // list and the tiles stay as they were.
  void FillFavouritesGrid();
  // The star picture Image3: whether the current station is a favourite (`notFavouriteHint`
  // is its hint when it is not one).
  void DrawFavouriteStar(bool favourite, const char* notFavouriteHint);
  // The station a list row stands for: its number in the "#" column.
  int ListStation(int ARow) const;
  void AddToFavouritesWithHint(TDataGrid* grid, int N);
  // Station N's name as its tile's hint, when the settings ask for it.
  void ShowStationNameHint(int N, std::wstring& Value) const;
  void PrepareStationSelect();
  void FinishStationSelect();
  void ScrollGridTo(TDataGrid* grid, int position);
  // The grid of the view that shows: the favourite tiles cover the others.
  TDataGrid* ShownViewGrid() const;
  // Whether the keys are in a view (or on nothing) before a switch hides or covers it.
  bool KeysInAView() const;
  // After a switch, keys that were in a view go to the view shown.
  void GiveKeysToShownView(bool keysInView);
  // A selection: whether a right press armed it to add or remove a favourite; the next one
  // is not.
  bool TakeAdding();

  bool addingArmed_ = false;   // ArmAddingOnRightPress
  bool listSortHeld_ = true;   // BeginListSort
  // Where the scroll bar left the all-station tiles: their tab takes it back when it shows
  // again.
  int allStationsScrollPos_ = 0;
  Host& host_;
};

// Whether station N is one the store can hold and its station file is there.
bool StationExists(int N);
// The name of station N: line 2 of its station file.
std::string StationName(int N);
