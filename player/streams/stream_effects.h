// The equalizer and reverb on a stream: ten peaking bands and a reverb whose mix is all the
// way down, installed on each new stream and at start-up. The settings dialog changes the
// band gains of the current stream through the handles published (shared_audio.h).
//
//   TEffectHandles fx = CreateEffects(channel, kStreamBands);
//   SetBandGains(fx, EqualizerBands);     // gain 15 - value dB per band
//   PublishEffects(fx);                   // shared_audio.h
#pragma once

#include <windows.h>

#include <array>

inline constexpr int kBandCount = 10;

// The equalizer's settings hold a value per band, 0..30: the band's gain is 15 - value dB.
using TEqualizerValues = std::array<int, kBandCount>;

// A band's value at which it neither raises nor lowers its frequencies, and the values a band
// can take (its slider's).
inline constexpr int kFlatBandValue = 15;
inline constexpr int kLeastBandValue = 0, kMostBandValue = 30;

// The gain in dB of a band's value.
inline float BandGain(int value) { return static_cast<float>(kFlatBandValue - value); }

// Where the ten bands sit and how wide they are.
struct TBandLayout {
  std::array<float, kBandCount> Centres;  // Hz
  float Bandwidth;                        // semitones
};

// The bands of every stream the stream-open thread opens.
inline constexpr TBandLayout kStreamBands{
    {80, 170, 310, 600, 1000, 3000, 7000, 12000, 14000, 16000}, 3};
// The bands installed at start-up, on whatever stream there is then (normally none).
inline constexpr TBandLayout kStartupBands{
    {60, 170, 310, 600, 1000, 3000, 6000, 12000, 14000, 16000}, 18};

struct TEffectHandles {
  std::array<DWORD, kBandCount> Bands{};
  DWORD Reverb = 0;
};

// Installs the bands flat (0 dB) and the reverb silent on the channel; without a stream the
// audio library refuses and the handles are 0.
TEffectHandles CreateEffects(DWORD channel, const TBandLayout& layout);
// Each band gets the gain of its value.
void SetBandGains(const TEffectHandles& effects, const TEqualizerValues& bands);
