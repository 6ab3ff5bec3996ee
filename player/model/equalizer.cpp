#include "player/model/equalizer.h"

#include "audio/audio.h"
#include "framework/core/convert.h"
#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/core/text_file.h"
#include "player/model/player_state.h"
#include "player/streams/shared_audio.h"

TEqualizerValues ReadEqualizerFile(const std::string& Path) {
  TTextFile file;
  file.Reset(Path);
  TEqualizerValues values;
  for (int& value : values) {
    // Past the end a read gives an empty line, which would only say "'' — неверное
    // целое число" without naming the file.
    if (file.Eof()) throw EInOutError("Файл «" + Path + "» кончается раньше десятой полосы", 38);
    const std::string line = file.ReadLine();
    // The callers name the file in their refusal (FailureText); this gives only the text.
    if (!efir::TryStrToInt(line, value))
      throw EConvertError("'" + line + "' — неверное целое число");
  }
  file.Close();
  return values;
}

void LoadEqualizerFile(const std::string& FileName) {
  Player.SetEqualizerBands(ReadEqualizerFile(PlayerFolder() + FileName));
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
  if (!BASS_FXGetParameters(fx, &params)) return;
  params.gain = GainDb;
  BASS_FXSetParameters(fx, &params);
}
