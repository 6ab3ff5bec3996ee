// The favourites list `favs.txt` in the program folder: one station number per line, in the
// order added. The favourite tiles show it (views.h) and the star of the main window toggles
// the current station (Player.ToggleCurrentFavourite); the views add and remove favourites
// after a right-button press (Player.AddFavourite, Player.RemoveFavourite), and the window
// follows each change through Player.OnFavouriteChanged.
//
//   if (!IsFavourite(7)) Player.AddFavourite(7);
//   Player.RemoveFavourite(7);      // every line of 7 goes
//   Player.ReadFavourites();        // the file into Player.FavouriteStations()
//
// The file is read once, at its first use after the start (only as far as it names new
// stations, each line as a short one), and always rewritten whole from the list in memory, so
// that a failed write leaves the list as it was. A line that names no station (a blank line,
// a word, a number outside the store's) and a station named again are passed over, and the
// next change writes the file with each station once.
#pragma once

#include <vector>

// The list in memory holds this many numbers at most: every station of the store once.
inline constexpr size_t kMaxFavourites = 1000;

// Whether station N is in `favs.txt` (false when there is no file).
bool IsFavourite(int N);
