// What closing a WMA recording costs against what was written: a recording of the fixture's
// stream, with its header as it is and with a header that states packets of a byte, is written
// up to 1 and 8 MiB in blocks of 4 KB, and its close (the stop of the recording) is timed, as
// is the writing per megabyte for comparison.
//
//   bench_recording_close.exe        (no arguments; from the repository root after a build)
//
// Prints, a line a header and a size:
//   HEADER, N MiB: writing T ms a MiB, close C ms
// The recording's temporary file goes to the system's temporary folder. The machine is shared:
// compare the lines of one run, not figures across runs.
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "player/streams/player_folder.h"
#include "player/streams/recorder.h"

namespace {

std::string readFixture(const char* name) {
  const char* build = std::getenv("EFIR_BUILD_DIR");
  std::ifstream in(std::string(build ? build : "build/x86_64") + "/fixtures/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint64_t littleEndian(const std::string& bytes, std::size_t at) {
  std::uint64_t value = 0;
  for (int i = 7; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// The stream's header, then its packets over and over up to `size` bytes.
std::string streamOf(const std::string& asf, std::size_t size) {
  const std::size_t start = static_cast<std::size_t>(littleEndian(asf, 16) + 50);
  std::string stream = asf.substr(0, start);
  while (stream.size() < size) stream.append(asf, start, std::string::npos);
  stream.resize(size);
  return stream;
}

double millisecondsSince(std::chrono::steady_clock::time_point began) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
}

}  // namespace

int main() {
  const std::string asf = readFixture("tone.wma");
  const std::string id("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
  const std::size_t properties = asf.find(id);
  if (asf.empty() || properties == std::string::npos) {
    std::printf("no fixture: build first\n");
    return 1;
  }
  std::string bytePackets = asf;
  for (std::size_t at : {properties + 92, properties + 96}) bytePackets.replace(at, 4, "\x01\0\0\0", 4);
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_recording_close";
  std::filesystem::create_directories(folder);
  SetPlayerFolderForTests(folder.string() + "\\");
  TRecorder recorder([] {});
  const struct {
    const char* name;
    const std::string* fixture;
  } headers[] = {{"the stream's header", &asf}, {"packets of a byte", &bytePackets}};
  for (const auto& header : headers) {
    for (std::size_t mib : {1, 8}) {
      const std::string stream = streamOf(*header.fixture, mib << 20);
      recorder.Arm();
      const auto began = std::chrono::steady_clock::now();
      recorder.DownloadStep("", 0);
      for (std::size_t at = 0; at < stream.size(); at += 4096)
        recorder.DownloadStep(stream.data() + at, static_cast<DWORD>(std::min<std::size_t>(4096, stream.size() - at)));
      const double writing = millisecondsSince(began);
      const auto closing = std::chrono::steady_clock::now();
      recorder.End();
      const double close = millisecondsSince(closing);
      recorder.DownloadStep(nullptr, 0);
      std::printf("%s, %u MiB: writing %.1f ms a MiB, close %.2f ms\n", header.name, unsigned(mib),
                  writing / double(mib), close);
    }
  }
  SetPlayerFolderForTests("");
  std::filesystem::remove_all(folder);
  return 0;
}
