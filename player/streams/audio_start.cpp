#include "player/streams/audio_start.h"

#include <future>
#include <optional>
#include <thread>

#include "audio/audio.h"

namespace {

constexpr DWORD kOutputRate = 44100;

// The window is not made yet when the start begins; the library does not need it.
std::optional<std::future<BOOL>> begunStart;

}  // namespace

// The result is handed over as soon as it is known: the window thread does not wait for the
// starting thread to end as well (every loaded library hears of a thread's end first).
void BeginAudioStart() {
  std::promise<BOOL> result;
  begunStart = result.get_future();
  std::thread([result = std::move(result)]() mutable {
    result.set_value(BASS_Init(-1, kOutputRate, 0, nullptr, nullptr));
  }).detach();
}

bool FinishAudioStart(HWND window) {
  if (!begunStart) return BASS_Init(-1, kOutputRate, 0, window, nullptr) != FALSE;
  const bool started = begunStart->get() != FALSE;
  begunStart.reset();
  return started;
}
