// The three station views of the main window: the tiles of all stations (DataGrid1), the
// favourite tiles (DataGrid2) and the list of the catalogue (DataGrid3), with the tabs, the
// tiles/list switch and the scroll bar that drives whichever grid shows. The main window's
// handlers of these and the favourites' star live in views.cpp; the favourites themselves in
// favourites.h.
//
// The grids of tiles are built by tiles.h; a tile's click and hint go to the station it shows.
// The list, the random-station key and the search name station N itself:
//   Form1->SelectStationTile(N);   // as a click on its tile would, tile or none
#pragma once

#include <string>

#include "player/model/player_state.h"
#include "player/windows/tiles.h"


// The tabs and the tiles/list switch, as their clicks show them.
// The favourite tiles over the others, read again from the file, from their top.
void ShowFavouritesView();
// All stations again, as tiles or as the list, as the switch left them, where they stood.
void ShowAllStationsView();
// All stations, switched between the tiles and the list.
void SwitchTilesAndList();

// Builds the all-station tiles from the last folder scan: stations 1 .. StationCount - 1.
void FillTileGrid();
// Reads the favourites (Player.ReadFavourites) and builds their tiles; without a file the
// list and the tiles stay as they were.
void FillFavouritesGrid();

// The star picture Image3: whether the current station is a favourite (`notFavouriteHint` is
// its hint when it is not one).
void DrawFavouriteStar(bool favourite, const char* notFavouriteHint);
// Looks up whether station N is a favourite (Player.LookUpFavourite) and the star shows it.
void ShowFavouriteState(int N, const char* notFavouriteHint);

// Whether station N is one the store can hold and its station file is there.
bool StationExists(int N);
// The name of station N: line 2 of its station file.
std::string StationName(int N);

// Shows the rows of the list whose station name holds `filter`, letter case aside by
// UpperCaseCyr; an empty filter shows every row.
void FilterStationList(const std::string& filter);
