/*
 * Opens where the mixer's 16-bit stereo sound goes: the system's waveOut device or, when an
 * environment variable names a path, a WAV file. WaveOutput cycles through four prepared buffers
 * that the device hands back by setting an event, and write fills and queues the next buffer once
 * it is done. WavOutput appends the samples and rewrites the header's sizes on every write. Unless
 * unpaced, it sleeps through RealTimePace so the file fills no faster than a device would play it.
 */
#include "audio/output.h"

#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace audio {
namespace {

constexpr WORD kChannels = 2;
constexpr WORD kBits = 16;

WAVEFORMATEX pcmFormat(DWORD rate) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = kChannels;
  format.nSamplesPerSec = rate;
  format.wBitsPerSample = kBits;
  // Four bytes a frame; at 44100 Hz that is 176400 bytes a second.
  format.nBlockAlign = kChannels * kBits / 8;
  format.nAvgBytesPerSec = rate * format.nBlockAlign;
  return format;
}

// A ring of buffers handed to waveOut in turn; writing waits for the oldest to come back.
class WaveOutput : public Output {
 public:
  static std::unique_ptr<WaveOutput> open(DWORD rate, DWORD queueMs) {
    auto out = std::unique_ptr<WaveOutput>(new WaveOutput());
    WAVEFORMATEX format = pcmFormat(rate);
    // With CALLBACK_EVENT the device sets done_ each time it finishes a buffer, which is what
    // write waits on.
    if (waveOutOpen(&out->device_, WAVE_MAPPER, &format, reinterpret_cast<DWORD_PTR>(out->done_),
                    0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
      // Left null so the destructor neither unprepares nor closes a device that never opened.
      out->device_ = nullptr;
      return nullptr;
    }
    // A queue under 40 ms counts as 40 ms, and each buffer holds at least 256 frames. Example:
    // 44100 Hz and 200 ms give 44100 * 200 / 1000 / 4 = 2205 frames a buffer.
    std::size_t frames =
        std::max<std::size_t>(std::size_t{rate} * std::max<DWORD>(queueMs, 40) / 1000 / kBuffers, 256);
    for (Buffer& b : out->buffers_) {
      b.samples.assign(frames * kChannels, 0);
      b.header.lpData = reinterpret_cast<LPSTR>(b.samples.data());
      b.header.dwBufferLength = static_cast<DWORD>(frames * kChannels * sizeof(std::int16_t));
      waveOutPrepareHeader(out->device_, &b.header, sizeof(WAVEHDR));
      // Marked done so the first write to each buffer does not wait.
      b.header.dwFlags |= WHDR_DONE;
    }
    return out;
  }

  ~WaveOutput() override {
    if (device_) {
      // Returns every queued buffer first, so that each can be unprepared before the device
      // closes.
      waveOutReset(device_);
      for (Buffer& b : buffers_)
        if (b.header.dwFlags & WHDR_PREPARED)
          waveOutUnprepareHeader(device_, &b.header, sizeof(WAVEHDR));
      waveOutClose(device_);
    }
    CloseHandle(done_);
  }

  bool write(const std::int16_t* stereo, std::size_t frames) override {
    while (frames > 0) {
      Buffer& b = buffers_[next_];
      // A device that stops returning buffers must not hang the mixer for ever.
      for (int tries = 0; !(b.header.dwFlags & WHDR_DONE); ++tries) {
        if (tries == 100) return false;
        WaitForSingleObject(done_, 50);
      }
      // A write longer than one buffer spans several, each waited for in turn.
      std::size_t n = std::min(frames, b.samples.size() / kChannels);
      std::copy(stereo, stereo + n * kChannels, b.samples.begin());
      b.header.dwBufferLength = static_cast<DWORD>(n * kChannels * sizeof(std::int16_t));
      // Cleared before queueing, so the wait loop treats the buffer as in flight until the device
      // sets the flag again.
      b.header.dwFlags &= ~WHDR_DONE;
      if (waveOutWrite(device_, &b.header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR) {
        // Set again so a later write does not wait on a buffer the device never took.
        b.header.dwFlags |= WHDR_DONE;
        return false;
      }
      next_ = (next_ + 1) % kBuffers;
      stereo += n * kChannels;
      frames -= n;
    }
    return true;
  }

 private:
  static constexpr std::size_t kBuffers = 4;
  struct Buffer {
    std::vector<std::int16_t> samples;
    WAVEHDR header{};
  };

  WaveOutput() : done_(CreateEventW(nullptr, FALSE, FALSE, nullptr)) {}

  HWAVEOUT device_ = nullptr;
  HANDLE done_;
  Buffer buffers_[kBuffers];
  std::size_t next_ = 0;
};

// Takes the sound as a device plays it: a write returns once no more than the queue is left
// ahead of the clock. Sound that stops coming lets the device run dry; it plays on from the
// next write.
class RealTimePace {
 public:
  RealTimePace(DWORD rate, DWORD queueMs) : rate_(rate), queue_(std::chrono::milliseconds(queueMs)) {}

  void played(std::size_t frames) {
    const auto now = Clock::now();
    // queueEnd_ is when everything written so far finishes playing; after a gap it restarts from
    // now. Example: at 44100 Hz, 4410 frames add 100 ms, and with a 200 ms queue the call sleeps
    // until only 200 ms remain ahead.
    queueEnd_ = std::max(queueEnd_, now) +
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(
                    static_cast<double>(frames) / rate_));
    if (queueEnd_ - now > queue_) std::this_thread::sleep_until(queueEnd_ - queue_);
  }

 private:
  using Clock = std::chrono::steady_clock;
  DWORD rate_;
  Clock::duration queue_;
  Clock::time_point queueEnd_{};
};

// A RIFF WAVE file whose sizes are brought up to date after every write, so that it is
// complete whenever it is read. Written at the pace of a device unless unpaced.
class WavOutput : public Output {
 public:
  static std::unique_ptr<WavOutput> open(const std::wstring& path, DWORD rate, DWORD queueMs,
                                         bool paced) {
    FILE* file = _wfopen(path.c_str(), L"wb");
    if (!file) return nullptr;
    auto out = std::unique_ptr<WavOutput>(new WavOutput(file, rate));
    if (paced) out->pace_.emplace(rate, queueMs);
    out->writeHeader();
    return out;
  }

  ~WavOutput() override { std::fclose(file_); }

  bool write(const std::int16_t* stereo, std::size_t frames) override {
    std::size_t bytes = frames * kChannels * sizeof(std::int16_t);
    if (std::fwrite(stereo, 1, bytes, file_) != bytes) return false;
    dataBytes_ += static_cast<std::uint32_t>(bytes);
    // Keeps the sizes current after each write; writeHeader seeks back to the end so the next
    // samples append.
    writeHeader();
    if (std::fflush(file_) != 0) return false;
    if (pace_) pace_->played(frames);
    return true;
  }

 private:
  WavOutput(FILE* file, DWORD rate) : file_(file), rate_(rate) {}

  void writeHeader() {
    WAVEFORMATEX format = pcmFormat(rate_);
    auto put32 = [&](std::uint32_t v) { std::fwrite(&v, 4, 1, file_); };
    auto put16 = [&](std::uint16_t v) { std::fwrite(&v, 2, 1, file_); };
    std::fseek(file_, 0, SEEK_SET);
    std::fwrite("RIFF", 1, 4, file_);
    // The RIFF size counts what follows its own field: 36 bytes of header plus the data.
    put32(36 + dataBytes_);
    std::fwrite("WAVEfmt ", 1, 8, file_);
    // The PCM format chunk is 16 bytes long.
    put32(16);
    put16(format.wFormatTag);
    put16(format.nChannels);
    put32(format.nSamplesPerSec);
    put32(format.nAvgBytesPerSec);
    put16(format.nBlockAlign);
    put16(format.wBitsPerSample);
    std::fwrite("data", 1, 4, file_);
    put32(dataBytes_);
    std::fseek(file_, 0, SEEK_END);
  }

  FILE* file_;
  DWORD rate_;
  std::uint32_t dataBytes_ = 0;
  std::optional<RealTimePace> pace_;
};

std::wstring environmentText(const wchar_t* name) {
  wchar_t text[MAX_PATH * 2];
  DWORD n = GetEnvironmentVariableW(name, text, static_cast<DWORD>(std::size(text)));
  // When the value does not fit, the call returns the size it needs, which is at least the
  // buffer's, so the variable counts as unset.
  return n > 0 && n < std::size(text) ? std::wstring(text, n) : std::wstring();
}

}  // namespace

std::unique_ptr<Output> openOutput(DWORD rate, DWORD queueMs) {
  std::wstring wav = environmentText(L"EFIR_AUDIO_WAV");
  // The file is paced unless the second variable is exactly "1".
  if (!wav.empty()) return WavOutput::open(wav, rate, queueMs, environmentText(L"EFIR_AUDIO_WAV_UNPACED") != L"1");
  return WaveOutput::open(rate, queueMs);
}

}  // namespace audio
