// The library's calls: each checks its arguments and the handle, does its work on the
// stream, mixer or settings, and reports failure through the calling thread's error code.
// No exception leaves a call.
#include <cctype>
#include <cmath>
#include <optional>
#include <string_view>

#include "audio/audio.h"
#include "audio/handle_table.h"
#include "audio/mixer.h"
#include "audio/open_abort.h"

namespace audio {
namespace {

// Each thread keeps its own code, so a failure on one thread never changes what lastError()
// reports on another.
thread_local Error lastError_ = Error::None;

// The options; they belong to the process and outlive BASS_Free.
struct Settings {
  // Atomic, because calls on any thread write these fields and setupFor reads them without taking
  // a lock. playbackMs is read only by BASS_Init, so a change takes effect at the next BASS_Init.
  std::atomic<DWORD> playbackMs{500};
  std::atomic<DWORD> timeoutMs{17000};
  std::atomic<DWORD> bufferMs{5000};
  std::atomic<DWORD> prebufferPercent{100};
  std::atomic<bool> followPlaylists{false};
  std::atomic<DWORD> updateThreads{1};
  std::atomic<const char*> agent{nullptr};
  std::atomic<const char*> proxy{nullptr};
  std::atomic<StreamFormats> formats{formatBit(StreamFormat::Mp3)};  // grows with the plug-ins
};

// m guards rate and mixer together. A non-null mixer is what marks the library as initialised.
struct Device {
  std::mutex m;
  DWORD rate = 0;
  std::unique_ptr<Mixer> mixer;  // set while initialised
};

Settings settings;
Device device;
HandleTable handles;

// Sets the calling thread's code and passes the failure value through, so a check can report the
// error and return in one expression.
template <typename T>
T fail(Error error, T result) {
  lastError_ = error;
  return result;
}

// All bits set: the -1 that the header's position calls return on failure.
constexpr std::uint64_t kNoPosition = ~std::uint64_t{0};

// Runs a call's body with the error code cleared; anything thrown becomes Error::Unknown.
template <typename T, typename Body>
T guarded(T failed, Body body) {
  // Cleared first, so a call that succeeds leaves None even after an earlier failure on this
  // thread.
  lastError_ = Error::None;
  try {
    return body();
  } catch (...) {
    return fail(Error::Unknown, failed);
  }
}

// A null agent or proxy becomes an empty string. The text is copied into the stream's setup when
// the stream is created, so later changes do not reach existing streams.
std::string textAt(const char* text) { return text ? text : ""; }

ChannelSetup setupFor(DWORD handle, DWORD rate, DWORD flags, DownloadProc proc, void* user) {
  ChannelSetup setup;
  setup.handle = handle;
  setup.rate = rate;
  setup.net.agent = textAt(settings.agent);
  setup.net.proxy = textAt(settings.proxy);
  // A stored time-out of 0 becomes 100 ms here. Channel::open waits up to three times this value,
  // so the default 17000 allows 51 s.
  setup.net.timeoutMs = std::max<DWORD>(settings.timeoutMs, 100);
  setup.net.followPlaylists = settings.followPlaylists;
  setup.bufferMs = settings.bufferMs;
  setup.prebufferPercent = settings.prebufferPercent;
  setup.proc = proc;
  setup.user = user;
  setup.headersToProc = (flags & StreamHeadersToProc) != 0;
  setup.formats = settings.formats;
  return setup;
}

// The decoders are built in: a plug-in's file name, in whatever folder, picks the format it
// adds. The file itself is not needed.
std::optional<StreamFormat> pluginFormat(std::string_view path) {
  // With no separator, find_last_of gives npos, and npos + 1 wraps to 0, so the whole path is
  // taken as the name. "C:\x\BASS_AAC.DLL" gives "BASS_AAC.DLL".
  std::string_view name = path.substr(path.find_last_of("\\/") + 1);
  auto is = [&](std::string_view plugin) {
    return name.size() == plugin.size() &&
           std::equal(name.begin(), name.end(), plugin.begin(), [](char a, char b) {
             // Only the name's characters are lowered; the plug-in literals are already lower
             // case, so the match ignores case.
             return std::tolower(static_cast<unsigned char>(a)) == b;
           });
  };
  if (is("bass_aac.dll")) return StreamFormat::Aac;
  if (is("basswma.dll")) return StreamFormat::Wma;
  return std::nullopt;
}

constexpr DWORD kPluginHandles = 0x7F000000;  // a plug-in's handle: this plus its format's bit

// The stream of a handle, or null with Error::BadHandle set.
std::shared_ptr<Channel> streamOf(DWORD handle) {
  auto stream = handles.stream(handle);
  // Callers return their failure value directly after a null, because the error is already set
  // here.
  if (!stream) lastError_ = Error::BadHandle;
  return stream;
}

}  // namespace

Error lastError() { return lastError_; }

ChannelState channelState(DWORD handle) {
  return guarded(ChannelState::Stopped, [&] {
    auto stream = streamOf(handle);
    // A bad handle yields Stopped with BadHandle set.
    return stream ? stream->state() : ChannelState::Stopped;
  });
}

}  // namespace audio

using namespace audio;

DWORD WINAPI BASS_PluginLoad(const char* file, DWORD) {
  return guarded(DWORD{0}, [&]() -> DWORD {
    // A null file is matched as an empty name and fails with NotAvailable.
    auto format = pluginFormat(file ? file : "");
    if (!format) return fail(Error::NotAvailable, DWORD{0});
    settings.formats |= formatBit(*format);
    // Depends only on the format, so loading the same plug-in again returns the same handle.
    return kPluginHandles + formatBit(*format);
  });
}

BOOL WINAPI BASS_Init(int deviceNumber, DWORD freq, DWORD, HWND, const void*) {
  return guarded(FALSE, [&]() -> BOOL {
    // Only the default device is accepted, and the rate is checked before the lock is taken.
    if (deviceNumber != -1) return fail(Error::NoDevice, FALSE);
    if (freq < 8000 || freq > 192000) return fail(Error::BadParameter, FALSE);
    std::lock_guard lock(device.m);
    if (device.mixer) return fail(Error::AlreadyInitialised, FALSE);
    auto output = openOutput(freq, settings.playbackMs);
    if (!output) return fail(Error::NoDevice, FALSE);
    device.rate = freq;
    device.mixer = std::make_unique<Mixer>(std::move(output));
    return TRUE;
  });
}

BOOL WINAPI BASS_Free() {
  return guarded(FALSE, [&]() -> BOOL {
    // The mixer is taken out under the lock so that any concurrent call sees NotInitialised at
    // once. The streams are freed and the mixer is destroyed after the lock is released, so
    // device.m is never held while that happens.
    std::unique_ptr<Mixer> mixer;
    {
      std::lock_guard lock(device.m);
      if (!device.mixer) return fail(Error::NotInitialised, FALSE);
      mixer = std::move(device.mixer);
    }
    for (auto& stream : handles.removeAll()) stream->free();
    mixer.reset();  // the mixer calls no user code: joining it cannot deadlock
    return TRUE;
  });
}

BOOL WINAPI BASS_RecordFree() {
  // Nothing here can throw, so the code is cleared directly without guarded.
  lastError_ = Error::None;
  return TRUE;
}

BOOL WINAPI BASS_SetConfig(DWORD option, DWORD value) {
  return guarded(FALSE, [&]() -> BOOL {
    switch (option) {
      case ConfigPlaybackBuffer: settings.playbackMs = value; break;
      case ConfigNetTimeout: settings.timeoutMs = value; break;
      case ConfigNetBuffer:
        // A rejected value leaves the old buffer in place. A value of 0 is stored as given;
        // Channel's bufferBytes raises it to 500 ms, which at the assumed 128 kbps is 8000 bytes.
        if (value > MostNetBufferMs) return fail(Error::BadParameter, FALSE);
        settings.bufferMs = value;
        break;
      // 150 is stored as 100.
      case ConfigNetPrebuffer: settings.prebufferPercent = std::min<DWORD>(value, 100); break;
      case ConfigNetPlaylist: settings.followPlaylists = value != 0; break;
      case ConfigUpdateThreads: settings.updateThreads = value; break;
      default: return fail(Error::BadParameter, FALSE);
    }
    return TRUE;
  });
}

BOOL WINAPI BASS_SetConfigPtr(DWORD option, const void* value) {
  return guarded(FALSE, [&]() -> BOOL {
    // Only the pointer is stored; a null pointer later reads as an empty string.
    const char* text = static_cast<const char*>(value);
    switch (option) {
      case ConfigNetAgent: settings.agent = text; break;
      case ConfigNetProxy: settings.proxy = text; break;
      default: return fail(Error::BadParameter, FALSE);
    }
    return TRUE;
  });
}

DWORD WINAPI BASS_StreamCreateURL(const char* url, DWORD offset, DWORD flags, DownloadProc proc,
                                  void* user) {
  // fail sets the code itself, so this early return works outside guarded.
  if (offset != 0) return fail(Error::BadParameter, DWORD{0});
  // No thread triggers this abort, so the open runs to its own end.
  OpenAbort never;
  return audio::streamCreateUrl(url, flags, proc, user, never);
}

DWORD audio::streamCreateUrl(const char* url, DWORD flags, DownloadProc proc, void* user,
                             OpenAbort& abort) {
  return guarded(DWORD{0}, [&]() -> DWORD {
    if (!url || !*url) return fail(Error::BadParameter, DWORD{0});
    DWORD rate = 0;
    {
      std::lock_guard lock(device.m);
      if (!device.mixer) return fail(Error::NotInitialised, DWORD{0});
      rate = device.rate;
    }
    // The handle is reserved and the stream is registered as pending before the open, so BASS_Free
    // can find and drop a stream that is still opening.
    DWORD handle = handles.reserve();
    auto stream = std::make_shared<Channel>(setupFor(handle, rate, flags, proc, user));
    handles.addPending(stream);
    Error why = Error::Ended;
    // The watcher frees the stream, which sets freed_ and wakes Channel::open; open then returns
    // Ended. If watch returns false, the open is never tried and the call fails with Ended.
    if (abort.watch([stream] { stream->free(); })) {
      try {
        why = stream->open(url);
      } catch (...) {
        why = Error::Unknown;  // no thread could be started: drop the stream
      }
      abort.unwatch();
    }
    // Triggered after the open succeeded: the stream was not freed, or was freed too late.
    if (why == Error::None && abort.triggered()) {
      stream->free();
      why = Error::Ended;
    }
    if (why != Error::None) {
      // Releases the reserved handle so a failed stream is not left pending.
      handles.remove(handle);
      return fail(why, DWORD{0});
    }
    // BASS_Free may have dropped it while it opened.
    if (!handles.publish(handle)) {
      stream->free();
      return fail(Error::Ended, DWORD{0});
    }
    return handle;
  });
}

std::uint64_t WINAPI BASS_StreamGetFilePosition(DWORD handle, DWORD mode) {
  return guarded(kNoPosition, [&]() -> std::uint64_t {
    // The mode is unsigned, so this one comparison rejects every value other than the three modes.
    if (mode > PositionEnd) return fail(Error::BadParameter, kNoPosition);
    auto stream = streamOf(handle);
    if (!stream) return kNoPosition;
    std::uint64_t position = stream->position(mode);
    // A live stream's PositionEnd is -1 once its download has ended; Ended tells this apart from a
    // bad handle.
    if (position == kNoPosition) lastError_ = Error::Ended;
    return position;
  });
}

std::uint64_t WINAPI BASS_ChannelGetPosition(DWORD handle, DWORD mode) {
  return guarded(kNoPosition, [&]() -> std::uint64_t {
    if (mode != PositionPlayed) return fail(Error::BadParameter, kNoPosition);
    auto stream = streamOf(handle);
    // Played frames times 4 bytes (16-bit stereo): one second at 44100 Hz is 176400.
    return stream ? stream->playedBytes() : kNoPosition;
  });
}

BOOL WINAPI BASS_StreamFree(DWORD handle) {
  return guarded(FALSE, [&]() -> BOOL {
    // The handle is removed before the stream is freed, so no other call can reach it afterwards.
    // Freeing wakes the stream's thread, which then skips SyncEnd.
    auto stream = handles.remove(handle);
    if (!stream) return fail(Error::BadHandle, FALSE);
    stream->free();
    return TRUE;
  });
}

const char* WINAPI BASS_ChannelGetTags(DWORD handle, DWORD tags) {
  return guarded(static_cast<const char*>(nullptr), [&]() -> const char* {
    if (tags != TagMeta && tags != TagHeaders) return fail(Error::BadParameter, nullptr);
    auto stream = streamOf(handle);
    if (!stream) return nullptr;
    // Channel keeps its last 16 titles, so a returned pointer stays valid until 16 newer titles
    // arrive or the stream is freed.
    const char* text = stream->tags(tags);
    if (!text) lastError_ = Error::NotAvailable;
    return text;
  });
}

DWORD WINAPI BASS_ChannelSetSync(DWORD handle, DWORD type, std::uint64_t param, SyncProc proc,
                                 void* user) {
  return guarded(DWORD{0}, [&]() -> DWORD {
    if ((type != SyncEnd && type != SyncMeta) || param != 0 || !proc)
      return fail(Error::BadParameter, DWORD{0});
    auto stream = streamOf(handle);
    if (!stream) return 0;
    // Taken from the same table as stream handles, so a sync handle never equals a live stream's
    // handle. The callback runs on the stream's own thread.
    DWORD sync = handles.reserve();
    stream->addSync(sync, type, proc, user);
    return sync;
  });
}

DWORD WINAPI BASS_ChannelSetFX(DWORD handle, DWORD type, int priority) {
  return guarded(DWORD{0}, [&]() -> DWORD {
    if (type != FxEqualizer && type != FxReverb) return fail(Error::BadParameter, DWORD{0});
    auto stream = streamOf(handle);
    if (!stream) return 0;
    DWORD fx = handles.reserve();
    // addEffect inserts before the first effect of lower priority, so equal priorities keep the
    // order they were set in. Priorities 5, 5, 9 set in that order run as 9, the first 5, then the
    // second 5.
    if (!stream->addEffect(fx, type, priority)) return fail(Error::BadParameter, DWORD{0});
    // Registers the effect so that effectOwner can find its stream for the parameter calls.
    handles.addEffect(fx, handle);
    return fx;
  });
}

BOOL WINAPI BASS_FXSetParameters(DWORD fx, const void* params) {
  return guarded(FALSE, [&]() -> BOOL {
    auto stream = handles.effectOwner(fx);
    if (!stream) return fail(Error::BadHandle, FALSE);
    if (!params || !stream->setEffectParams(fx, params)) return fail(Error::BadParameter, FALSE);
    return TRUE;
  });
}

BOOL WINAPI BASS_FXGetParameters(DWORD fx, void* params) {
  return guarded(FALSE, [&]() -> BOOL {
    auto stream = handles.effectOwner(fx);
    if (!stream) return fail(Error::BadHandle, FALSE);
    if (!params) return fail(Error::BadParameter, FALSE);
    // The table still names an owner, but the stream no longer holds the effect; this is reported
    // as a bad handle.
    return stream->getEffectParams(fx, params) ? TRUE : fail(Error::BadHandle, FALSE);
  });
}

BOOL WINAPI BASS_ChannelPlay(DWORD handle, BOOL) {
  return guarded(FALSE, [&]() -> BOOL {
    auto stream = streamOf(handle);
    if (!stream) return FALSE;
    // The lock is held through add, so BASS_Free cannot destroy the mixer between the check and
    // the add.
    std::lock_guard lock(device.m);
    if (!device.mixer) return fail(Error::NotInitialised, FALSE);
    stream->play();
    device.mixer->add(stream);
    return TRUE;
  });
}

BOOL WINAPI BASS_ChannelStop(DWORD handle) {
  return guarded(FALSE, [&]() -> BOOL {
    auto stream = streamOf(handle);
    if (!stream) return FALSE;
    stream->stop();
    return TRUE;
  });
}

BOOL WINAPI BASS_ChannelSetAttribute(DWORD handle, DWORD attrib, float value) {
  return guarded(FALSE, [&]() -> BOOL {
    // NaN is rejected before clamping. A value of 1.5 is stored as 1, and -0.2 as 0.
    if (attrib != AttribVolume || std::isnan(value)) return fail(Error::BadParameter, FALSE);
    auto stream = streamOf(handle);
    if (!stream) return FALSE;
    stream->setVolume(std::clamp(value, 0.0f, 1.0f));
    return TRUE;
  });
}
