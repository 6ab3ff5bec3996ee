#include "player/audio_start.h"

#include <future>
#include <optional>

#include "audio/audio.h"

namespace {

constexpr DWORD kOutputRate = 44100;

// The window is not made yet when the start begins; the library does not need it.
std::optional<std::future<BOOL>> begunStart;

}  // namespace

void BeginAudioStart() {
  begunStart = std::async(std::launch::async,
                          [] { return BASS_Init(-1, kOutputRate, 0, nullptr, nullptr); });
}

bool FinishAudioStart(HWND window) {
  if (!begunStart) return BASS_Init(-1, kOutputRate, 0, window, nullptr) != FALSE;
  const bool started = begunStart->get() != FALSE;
  begunStart.reset();
  return started;
}
