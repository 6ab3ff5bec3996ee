/*
 * Reads the ten equalizer band values from a text file, prefilled flat, collecting a readable
 * reason for each bad or missing band. Loading reads a file from the player folder and hands its
 * values to Player; saving writes equalizer.txt first and updates Player only if the write did not
 * throw. SetBandGain changes the live gain of one band's effect.
 */
#include "player/model/equalizer.h"

#include "audio/audio.h"
#include "framework/core/convert.h"
#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/core/text_file.h"
#include "player/model/config_file.h"
#include "player/model/player_state.h"
#include "player/streams/shared_audio.h"

TEqualizerValues ReadEqualizerFile(const std::string& Path, std::vector<std::string>& Bad) {
  TTextFile file;
  file.Reset(Path);
  TEqualizerValues values;
  // Bands that are bad or missing keep this flat value.
  values.fill(kFlatBandValue);
  for (size_t band = 0; band < values.size(); ++band) {
    const std::string number = efir::IntToStr(static_cast<int>(band) + 1);
    std::string line;
    // A file cut short lacks every band from here on: told once, not band by band.
    if (!ReadSettingLine(file, line)) {
      // Stopping at band index 5 gives "полосы 6–10"; stopping at the last band gives "полоса 10".
      const std::string last = efir::IntToStr(kBandCount);
      Bad.push_back((number == last ? "полоса " + last : "полосы " + number + "–" + last) +
                    " (нет значения)");
      break;
    }
    const std::string fault =
        ValueFault(line, kLeastBandValue, kMostBandValue, values[band]);
    if (!fault.empty()) Bad.push_back("полоса " + number + " (" + fault + ")");
  }
  file.Close();
  return values;
}

std::vector<std::string> LoadEqualizerFile(const std::string& FileName) {
  std::vector<std::string> bad;
  Player.SetEqualizerBands(ReadEqualizerFile(PlayerFolder() + FileName, bad));
  return bad;
}

void SaveEqualizerFile(const TEqualizerValues& Values) {
  std::string text;
  for (int value : Values) text += efir::IntToStr(value) + "\r\n";
  efir::WriteFileSafely(PlayerFolder() + "equalizer.txt", text);
  Player.SetEqualizerBands(Values);
}

void SetBandGain(int Band, float GainDb) {
  const DWORD fx = SharedAudio.EqualizerFx[static_cast<size_t>(Band)];
  audio::EqualizerParams params{};
  // The current parameters are read first so that only the gain changes; if they cannot be read,
  // nothing is set.
  if (!BASS_FXGetParameters(fx, &params)) return;
  params.gain = GainDb;
  BASS_FXSetParameters(fx, &params);
}
