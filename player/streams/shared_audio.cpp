/*
 * Holds the one shared instance; publishing copies every band and reverb handle, then marks
 * effects installed.
 */
#include "player/streams/shared_audio.h"

TSharedAudio SharedAudio;

void PublishEffects(const TEffectHandles& effects) {
  for (int i = 0; i < kBandCount; ++i) SharedAudio.EqualizerFx[i] = effects.Bands[i];
  SharedAudio.ReverbFx = effects.Reverb;
  SharedAudio.EffectsInstalled = true;
}
