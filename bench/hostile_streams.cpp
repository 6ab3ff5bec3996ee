// What forged streams cost a stream of ours, against a clean one: each is handed to a stream in
// pieces of 1 and of 7 bytes, as a slow network delivers them, rendered as the mixer renders
// whenever the stream holds all it wants, and timed; the most the stream held is noted.
//
//   bench_hostile_streams.exe        (no arguments; from the repository root after a build)
//
// Prints, a line a stream and a piece size:
//   NAME, pieces of P: T us a byte, held at most H KB
// The machine is shared: compare the lines of one run, not figures across runs.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "audio/channel.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes readFixture(const char* name) {
  const char* build = std::getenv("EFIR_BUILD_DIR");
  std::ifstream in(std::string(build ? build : "build/x86_64") + "/fixtures/" + name, std::ios::binary);
  return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Bytes looped(const Bytes& file, std::size_t size) {
  Bytes out;
  while (!file.empty() && out.size() < size) out.insert(out.end(), file.begin(), file.end());
  out.resize(std::min(out.size(), size));
  return out;
}

struct Result {
  double microsPerByte;
  std::size_t mostHeld;
};

Result play(const Bytes& stream, std::size_t piece) {
  audio::ChannelSetup setup;
  setup.prebufferPercent = 0;
  auto channel = std::make_shared<audio::Channel>(setup);
  audio::Receiver& download = *channel;
  download.headers({"ICY 200 OK", "icy-br: 64"});
  channel->play();
  std::vector<float> block(2 * 4096);
  std::size_t mostHeld = 0;
  auto started = std::chrono::steady_clock::now();
  for (std::size_t at = 0; at < stream.size() && !download.cancelled(); at += piece) {
    download.audio(stream.data() + at, std::min(piece, stream.size() - at));
    if (!download.wantsMore())
      while (channel->render(block.data(), 4096) > 0) {
      }
    if (at % 4096 < piece) mostHeld = std::max(mostHeld, channel->heldBytes());
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  channel->free();
  return {seconds * 1e6 / double(stream.size()), mostHeld};
}

}  // namespace

int main() {
  const Bytes mp3 = readFixture("stream.mp3");
  if (mp3.empty()) {
    std::printf("no fixture: build first\n");
    return 1;
  }
  const std::size_t kSize = 1 << 20;
  Bytes junk(64 * 1024, 0xFF);
  Bytes junkThenMp3 = junk;
  junkThenMp3.resize(32 * 1024);
  Bytes clean = looped(mp3, kSize);
  junkThenMp3.insert(junkThenMp3.end(), clean.begin(), clean.end() - 32 * 1024);
  Bytes tagged = looped(mp3, 4 * mp3.size());
  const char tag[] = "ID3\x04\x00\x00\x7F\x7F\x7F\x7F";
  tagged.insert(tagged.end(), tag, tag + 10);
  Bytes rest = looped(mp3, 3 * kSize - tagged.size());
  tagged.insert(tagged.end(), rest.begin(), rest.end());
  const struct {
    const char* name;
    const Bytes& bytes;
  } streams[] = {
      {"clean MP3, 1 MB", clean},
      {"64 KB of 0xFF", junk},
      {"32 KB of 0xFF, then MP3", junkThenMp3},
      {"a tag stating 256 MB after 4 s of MP3, 3 MB", tagged},
  };
  for (const auto& s : streams)
    for (std::size_t piece : {1u, 7u}) {
      Result r = play(s.bytes, piece);
      std::printf("%s, pieces of %u: %.2f us a byte, held at most %u KB\n", s.name, unsigned(piece), r.microsPerByte,
                  unsigned(r.mostHeld / 1024));
    }
  return 0;
}
