#include "player/model/favourites.h"

#include <algorithm>
#include <string>

#include "framework/core/convert.h"
#include "framework/core/failure_text.h"
#include "framework/core/files.h"
#include "framework/core/text_file.h"
#include "player/model/config_file.h"
#include "player/model/player_state.h"
#include "stations/station_store.h"

namespace {

std::string FavouritesPath() { return PlayerFolder() + "favs.txt"; }

// The stations `favs.txt` names, in file order, each once. A line that names no station (a
// blank line, a word, a number outside the store's) is passed over, and so is a station named
// again: the list then holds at most every station once, which kMaxFavourites holds, so the
// file is read only until it has named them all and no line of it costs more than a short one.
std::vector<int> ReadFavouriteNumbers() {
  std::vector<int> numbers;
  std::vector<bool> seen(kMaxStations + 1);
  TTextFile file;
  file.Reset(FavouritesPath());
  std::string line;
  while (numbers.size() < kMaxFavourites && ReadSettingLine(file, line)) {
    int number = 0;
    if (!efir::TryStrToInt(line, number) || number < 1 || number > kMaxStations) continue;
    if (seen[static_cast<size_t>(number)]) continue;
    seen[static_cast<size_t>(number)] = true;
    numbers.push_back(number);
  }
  file.Close();
  return numbers;
}

// Replaces the file whole: a failure leaves the old list, never a part of it.
void WriteFavouriteNumbers(const std::vector<int>& numbers) {
  std::string text;
  for (int number : numbers) text += efir::IntToStr(number) + "\r\n";
  RaisingAs("Избранное не сохранено: не удалось записать файл favs.txt",
            [&] { efir::WriteFileSafely(FavouritesPath(), text); });
}

}  // namespace

bool TPlayerState::ReadFavourites() {
  if (favourites_.Read) return true;
  if (!efir::FileExists(FavouritesPath())) return false;
  favourites_.FavouritesList = ReadFavouriteNumbers();
  favourites_.Read = true;
  return true;
}

bool TPlayerState::HoldsFavourite(int N) {
  ReadFavourites();
  const std::vector<int>& list = favourites_.FavouritesList;
  return std::find(list.begin(), list.end(), N) != list.end();
}

void TPlayerState::WriteFavourites(std::vector<int> numbers) {
  WriteFavouriteNumbers(numbers);
  favourites_.FavouritesList = std::move(numbers);
  favourites_.Read = true;
}

void TPlayerState::AddFavourite(int N) {
  if (!HoldsFavourite(N)) {
    std::vector<int> numbers = favourites_.FavouritesList;
    numbers.push_back(N);
    WriteFavourites(std::move(numbers));
  }
  FavouriteWritten(N, true);
}

bool TPlayerState::DropFavourite(int N) {
  if (!ReadFavourites()) return false;
  std::vector<int> kept = favourites_.FavouritesList;
  std::erase(kept, N);
  WriteFavourites(std::move(kept));
  return true;
}

void TPlayerState::RemoveFavourite(int N) {
  if (DropFavourite(N)) FavouriteWritten(N, false);
}

void TPlayerState::FavouriteWritten(int N, bool favourite) {
  if (N == settings_.LastStation) favourites_.CurrentIsFavourite = favourite;
  Raise(OnFavouriteChanged, N);
}

bool IsFavourite(int N) { return Player.HoldsFavourite(N); }

bool TPlayerState::LookUpFavourite(int N) {
  const bool favourite = HoldsFavourite(N);
  favourites_.CurrentIsFavourite = favourite;
  return favourite;
}

void TPlayerState::ToggleCurrentFavourite() {
  const int station = settings_.LastStation;
  if (station <= 0) return;
  // The file changes first: when it cannot, the star keeps showing what the file holds.
  if (favourites_.CurrentIsFavourite || HoldsFavourite(station)) {
    DropFavourite(station);
    FavouriteWritten(station, false);
  } else {
    AddFavourite(station);
  }
}
