/*
 * Puts ten equalizer bands and a reverb on a channel, all at the same priority, with the bands
 * flat and the reverb silent. SetBandGains later changes only the gains on those handles.
 */
#include "player/streams/stream_effects.h"

#include "audio/audio.h"

namespace {

constexpr int kEffectPriority = 1;

}  // namespace

TEffectHandles CreateEffects(DWORD channel, const TBandLayout& layout) {
  TEffectHandles effects;
  for (DWORD& band : effects.Bands)
    band = BASS_ChannelSetFX(channel, audio::FxEqualizer, kEffectPriority);
  effects.Reverb = BASS_ChannelSetFX(channel, audio::FxReverb, kEffectPriority);

  for (int i = 0; i < kBandCount; ++i) {
    audio::EqualizerParams band{layout.Centres[i], layout.Bandwidth, 0};
    BASS_FXSetParameters(effects.Bands[i], &band);
  }
  // Kept for the sound of the station, never heard: the mix is at the bottom of its range.
  audio::ReverbParams reverb{};
  // Reads the current settings first, so that fields not set below keep their values.
  BASS_FXGetParameters(effects.Reverb, &reverb);
  reverb.mix = -96;
  reverb.time = 1500;
  reverb.highFreqRatio = 0.1f;
  BASS_FXSetParameters(effects.Reverb, &reverb);
  return effects;
}

void SetBandGains(const TEffectHandles& effects, const TEqualizerValues& bands) {
  for (int i = 0; i < kBandCount; ++i) {
    audio::EqualizerParams band{};
    // Reads back the band's centre and bandwidth so that only the gain changes. For example, value
    // 20 gives 15 - 20 = -5 dB.
    BASS_FXGetParameters(effects.Bands[i], &band);
    band.gain = BandGain(bands[i]);
    BASS_FXSetParameters(effects.Bands[i], &band);
  }
}
