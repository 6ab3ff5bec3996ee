#include "player/model/favourites.h"

#include <algorithm>
#include <string>

#include "framework/core/convert.h"
#include "framework/core/files.h"
#include "framework/core/text_file.h"
#include "framework/core/failure_text.h"
#include "player/model/player_state.h"

namespace {

std::string FavouritesPath() { return PlayerFolder() + "favs.txt"; }

// Every line of `favs.txt` as it stands; none when there is no file.
std::vector<std::string> ReadFavouriteLines() {
  std::vector<std::string> lines;
  if (!efir::FileExists(FavouritesPath())) return lines;
  TTextFile file;
  file.Reset(FavouritesPath());
  while (!file.Eof()) lines.push_back(file.ReadLine());
  file.Close();
  return lines;
}

// Replaces the file whole: a failure leaves the old list, never a part of it.
void WriteFavouriteLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  RaisingAs("Избранное не сохранено: не удалось записать файл favs.txt",
            [&] { efir::WriteFileSafely(FavouritesPath(), text); });
}

// The station numbers of `favs.txt` in file order. A line that is no number (a blank line of
// a file edited by hand) names no station and is passed over; the file keeps it.
std::vector<int> ReadFavouriteNumbers() {
  std::vector<int> numbers;
  for (const std::string& line : ReadFavouriteLines()) {
    int number = 0;
    if (efir::TryStrToInt(line, number)) numbers.push_back(number);
  }
  return numbers;
}

void AppendFavourite(int N) {
  std::vector<std::string> lines = ReadFavouriteLines();
  lines.push_back(std::to_string(N));
  WriteFavouriteLines(lines);
}

// Without a file there is nothing to remove: false.
bool DropFavourite(int N) {
  if (!efir::FileExists(FavouritesPath())) return false;
  std::vector<std::string> kept;
  for (const std::string& line : ReadFavouriteLines()) {
    int number = 0;
    if (!efir::TryStrToInt(line, number) || number != N) kept.push_back(line);
  }
  WriteFavouriteLines(kept);
  return true;
}

}  // namespace

void TPlayerState::AddFavourite(int N) {
  AppendFavourite(N);
  FavouriteWritten(N, true);
}

void TPlayerState::RemoveFavourite(int N) {
  if (DropFavourite(N)) FavouriteWritten(N, false);
}

void TPlayerState::FavouriteWritten(int N, bool favourite) {
  if (N == settings_.LastStation) favourites_.CurrentIsFavourite = favourite;
  Raise(OnFavouriteChanged, N);
}

bool IsFavourite(int N) {
  const std::vector<int> numbers = ReadFavouriteNumbers();
  return std::find(numbers.begin(), numbers.end(), N) != numbers.end();
}

bool TPlayerState::ReadFavourites() {
  if (!efir::FileExists(FavouritesPath())) return false;
  std::vector<int> numbers = ReadFavouriteNumbers();
  if (numbers.size() > kMaxFavourites) numbers.resize(kMaxFavourites);
  favourites_.FavouritesList = std::move(numbers);
  return true;
}

bool TPlayerState::LookUpFavourite(int N) {
  const bool favourite = IsFavourite(N);
  favourites_.CurrentIsFavourite = favourite;
  return favourite;
}

void TPlayerState::ToggleCurrentFavourite() {
  const int station = settings_.LastStation;
  if (station <= 0) return;
  // The file changes first: when it cannot, the star keeps showing what the file holds.
  if (favourites_.CurrentIsFavourite || IsFavourite(station)) {
    DropFavourite(station);
    FavouriteWritten(station, false);
  } else {
    AddFavourite(station);
  }
}
