// The three station views of the main window: the tiles of all stations (DataGrid1), the
// favourite tiles (DataGrid2) and the list of the catalogue (DataGrid3), with the tabs, the
// tiles/list switch and the scroll bar that drives whichever grid shows. The main window's
// handlers of these live in views.cpp; the favourites themselves in favourites.h.
//
// Five tiles a row. Each grid of tiles remembers which station each tile shows (AllStationTiles,
// FavouriteTiles): a station without a usable logo gets no tile, so the ones after it move up,
// and a tile's click and hint go to the station it shows. The list, the random-station key and
// the search name station N itself:
//   Form1->SelectStationTile(N);   // as a click on its tile would, tile or none
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/graphics.h"
#include "player/player_state.h"
#include "stations/station_logo.h"

class TDataGrid;

inline constexpr int kTilesPerRow = 5;

// Rebuilds the tiles of `grid` from `stations` in order: a tile for each station whose logo
// is a ".jpg", ".gif" or ".png" (others are passed over), five a row, at least one row. The
// grid's old rows go first. The logos of the tiles in view are read at once, the others as
// they come into view (ReadTilesBeforePaint), so that a long folder starts as fast as a short
// one and what a start reports still shows at the start.
void FillTiles(TDataGrid* grid, const std::vector<int>& stations, TTileSet& tiles);
// Reads the logo of each tile in view (and of the row showing in part under them) that has
// not been read yet.
void ReadTilesInView(TDataGrid* grid, TTileSet& tiles);
// Whatever brings tiles into view (scrolling, keys, the search), `grid` reads them before it
// paints them; set once, where the grid is made.
void ReadTilesBeforePaint(TDataGrid* grid, TTileSet& tiles);
// The row of the tile that shows `station`, or -1 where none does.
int TileRow(const TTileSet& tiles, int station);
// The station of tile (ACol, ARow), or 0 where there is no tile.
int TileStation(const TTileSet& tiles, int ACol, int ARow);

// Builds the all-station tiles from the last folder scan: stations 1 .. StationCount - 1.
void FillTileGrid();

// Whether station N is one the store can hold and its station file is there.
bool StationExists(int N);
// The name of station N: line 2 of its station file.
std::string StationName(int N);

// Shows the rows of the list whose station name holds `filter`, letter case aside by
// UpperCaseCyr; an empty filter shows every row.
void FilterStationList(const std::string& filter);
