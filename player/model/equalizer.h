// The ten equalizer bands: their values in `EqualizerBands` (stream_effects.h says what a value
// means), the files that hold them (`equalizer.txt` and the presets of the folder `Equalizer`),
// and the gains of the bands on the stream that plays now.
//
//   LoadEqualizerFile("equalizer.txt");          // start-up
//   SetBandGain(0, BandGain(value));             // band 1 of the current stream
//   SaveEqualizerFile(values);                   // the settings dialog's OK
#pragma once

#include <string>
#include <vector>

#include "player/streams/stream_effects.h"

// The ten values of a band file (one decimal per line, whatever its line ends). Each band is
// read on its own: one whose line is not a number from 0 to 30 is flat and is added to `Bad`
// with why, in the user's words ("полоса 3 («x» — не число)", "полоса 4 («31» — не число от
// 0 до 30)"), and the bands after it are still read; the bands a file cut short lacks are flat
// and named together ("полосы 6–10 (нет значения)"). A file that
// cannot be read raises its error (which does not name the file: the caller's refusal does,
// FailureText).
TEqualizerValues ReadEqualizerFile(const std::string& Path, std::vector<std::string>& Bad);
// Reads the file of that name in the program folder into `EqualizerBands`; returns the bands
// it could not read, as ReadEqualizerFile names them.
std::vector<std::string> LoadEqualizerFile(const std::string& FileName);
// Writes `equalizer.txt` in the program folder and takes the values into `EqualizerBands`.
void SaveEqualizerFile(const TEqualizerValues& Values);

// Sets the gain (dB) of band `Band` (0 = band 1) of the stream that plays now; without a
// stream there is nothing to change.
void SetBandGain(int Band, float GainDb);
