// The grids of station tiles: five tiles a row, each a station's logo. The model keeps which
// station each tile of a view shows (Player.TileCount(view), Player.TileStation(view, tile))
// and changes it through its operations: a station without a usable logo gets no tile, so the
// ones after it move up. The grids show it.
//
//   FillTiles(Form1->DataGrid2, TTileView::Favourites, Player.FavouriteStations());
//   TileStation(TTileView::Favourites, 2, 0);   // the third tile's station, or 0
#pragma once

#include "player/model/player_state.h"

class TDataGrid;

inline constexpr int kTilesPerRow = 5;

// Rebuilds the tiles of `grid` from `stations` in order: a tile for each station whose logo
// is a ".jpg", ".gif" or ".png" (others are passed over), five a row, at least one row. The
// grid's old rows go first. The logos of the tiles in view are read at once, the others as
// they come into view (ReadTilesBeforePaint), so that a long folder starts as fast as a short
// one and what a start reports still shows at the start.
void FillTiles(TDataGrid* grid, TTileView view, const std::vector<int>& stations);
// Reads the logo of each tile in view (and of the row showing in part under them) that has
// not been read yet.
void ReadTilesInView(TDataGrid* grid, TTileView view);
// Whatever brings tiles into view (scrolling, keys, the search), `grid` reads them before it
// paints them; set once, where the grid is made.
void ReadTilesBeforePaint(TDataGrid* grid, TTileView view);
// The row of the tile that shows `station`, or -1 where none does.
int TileRow(TTileView view, int station);
// The station of tile (ACol, ARow), or 0 where there is no tile.
int TileStation(TTileView view, int ACol, int ARow);
