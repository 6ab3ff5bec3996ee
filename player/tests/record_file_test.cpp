// The recording's file as the download callback writes it, block by block from streams' own
// threads: it holds only the stream it started with; a WMA recording reads whole to its last
// whole packet at any moment a kill could stop it, across reconnects, and states nothing final
// until its close; the close states what was written, bounded, without reading it back.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/core/text_encoding.h"
#include "player/model/player_state.h"
#include "player/streams/player_folder.h"
#include "player/streams/recorder.h"
#include "player/tests/asf_reader.h"
#include "player/tests/player_fixture.h"
#include "player/tests/recorder_test_access.h"
#include "player/tests/stream_thread.h"
#include "tests/support/paths.h"

namespace record_file_test {

using player_test::ReadBytes;
using player_test::StreamThread;
namespace fs = std::filesystem;

fs::path PathOf(const std::string& name) { return fs::path(efir::text::fromAnsi(name)); }

// The player's own recorder, which the stream callback is handed in a real run.
TRecorder& Recorder() { return TRecorderTestAccess::Recorder(); }

class RecordingFile : public ::testing::Test {
 protected:
  RecordingFile() : folder_("RecordingFile") { SetPlayerFolderForTests(folder_.name()); }
  ~RecordingFile() override {
    Recorder().End();
    SetPlayerFolderForTests("");
  }
  static void Step(StreamThread& stream, const char* block) {
    stream.Run([=] { Recorder().DownloadStep(block, block ? static_cast<DWORD>(strlen(block)) : 0); });
  }
  player_test::ProgramFolder folder_;
};

TEST_F(RecordingFile, HoldsOnlyTheStreamItStartedWith) {
  StreamThread recorded, other;
  Recorder().Arm();
  Step(other, nullptr);  // an ended download starts nothing
  EXPECT_EQ(Recorder().RecorderState(), rsArmed);
  Step(recorded, "");    // a header block starts the file
  Step(recorded, "abc");
  Step(other, "XYZ");
  Step(other, nullptr);  // another stream's end is not this recording's
  EXPECT_EQ(Recorder().RecorderState(), rsWriting);
  Step(recorded, "def");
  Step(recorded, nullptr);
  EXPECT_EQ(Recorder().RecorderState(), rsIdle);
  Step(recorded, "ghi");
  EXPECT_EQ(ReadBytes(TempRecordingPath()), "abcdef");
  EXPECT_TRUE(Recorder().End());
}

TEST_F(RecordingFile, AFileThatCannotBeMadeIsReportedOnce) {
  fs::create_directory(PathOf(TempRecordingPath()));
  StreamThread stream;
  Recorder().Arm();
  EXPECT_THROW(Step(stream, "abc"), EInOutError);
  EXPECT_EQ(Recorder().RecorderState(), rsIdle);
  EXPECT_NO_THROW(Step(stream, "def"));
  EXPECT_FALSE(Recorder().End());
}

// The fixture's stream, its packets over and over up to `packets` of them, as a server that
// plays it in a loop sends it: its header and packets, each packet's number in the fixture by
// its bytes.
struct Stream {
  std::string bytes;
  std::size_t start = 0, packet = 0;
  std::map<std::string, std::size_t> numbers;
  asf_test::Reading fixture;  // the fixture's layout; the stream's header states its counts

  explicit Stream(std::size_t packets) {
    const std::string asf = player_test::ReadBytes(efir::test::fixturePath("tone.wma"));
    const asf_test::Reading read = fixture = asf_test::Read(asf);
    start = read.packetsStart;
    packet = read.packetBytes;
    for (std::size_t n = 0; packet > 0 && start + (n + 1) * packet <= asf.size(); ++n)
      numbers.emplace(asf.substr(start + n * packet, packet), n);
    bytes = asf.substr(0, start);
    for (std::size_t n = 0; !numbers.empty() && n < packets; ++n)
      bytes.append(asf, start + n % numbers.size() * packet, packet);
  }
  std::size_t WholePackets(std::size_t size) const { return size < start ? 0 : (size - start) / packet; }
  // The stream's numbers of the packets a file read by `read` reaches; npos for one not the stream's.
  std::vector<std::size_t> NumbersIn(const std::string& file, const asf_test::Reading& read) const {
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < read.packets; ++i) {
      const auto n = numbers.find(file.substr(read.packetsStart + i * read.packetBytes, read.packetBytes));
      found.push_back(n == numbers.end() ? std::string::npos : n->second);
    }
    return found;
  }
};

// A download that sends `stream`'s first `size` bytes in blocks of random sizes, starting with
// the header block of no audio the audio library gives first; `each` runs after every block.
void Download(StreamThread& thread, const std::string& stream, std::size_t size, std::mt19937& random,
              const std::function<void(std::size_t sent)>& each) {
  thread.Run([] { Recorder().DownloadStep("", 0); });
  std::uniform_int_distribution<std::size_t> blocks(1, 6000);
  for (std::size_t at = 0; at < size;) {
    const std::size_t block = std::min(blocks(random), size - at);
    const char* bytes = stream.data() + at;
    thread.Run([=] { Recorder().DownloadStep(bytes, static_cast<DWORD>(block)); });
    at += block;
    each(at);
  }
  thread.Run([] { Recorder().DownloadStep(nullptr, 0); });
}

// Three downloads of the WMA stream, each cut off somewhere (in a packet, at one, or at the
// stream's end), the recording starting somewhere in the first: at random moments while it is
// written, before and after each reconnect, the file as a kill would leave it reads whole as a
// broadcast's up to its last whole packet, every one of them the stream's; closed, it states
// exactly the packets it holds, and they are those the downloads sent, in order.
TEST_F(RecordingFile, AWmaRecordingAcrossReconnectsReadsWholeWhereverAKillStopsIt) {
  const Stream stream(100);
  ASSERT_GT(stream.numbers.size(), 5u);
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    fs::remove(PathOf(TempRecordingPath()));  // the seed before's
    std::uniform_int_distribution<std::size_t> sizes(stream.start + stream.packet, stream.bytes.size());
    std::bernoulli_distribution killNow(0.2);
    int looked = 0;
    auto lookAsAKillWould = [&] {
      const std::string file = ReadBytes(TempRecordingPath());
      if (file.size() < stream.start) return;  // nothing whole yet
      const asf_test::Reading read = asf_test::Read(file);
      ASSERT_EQ(read.fault, "") << file.size();
      EXPECT_TRUE(read.broadcast) << "a count stated before the close, at " << file.size();
      EXPECT_EQ(read.packets, stream.WholePackets(file.size())) << "every whole packet reached";
      const std::vector<std::size_t> found = stream.NumbersIn(file, read);
      EXPECT_EQ(std::count(found.begin(), found.end(), std::string::npos), 0) << file.size();
      ++looked;
    };
    std::vector<std::size_t> expected;
    bool armed = false;
    std::vector<std::unique_ptr<StreamThread>> threads;
    for (int download = 0; download < 3; ++download) {
      const std::size_t size = download == 2 && seed % 2 ? stream.bytes.size() : sizes(random);
      threads.push_back(std::make_unique<StreamThread>());
      // The first download is recorded from the block after `armAt`, its next whole packet on;
      // armed at its last block, from the next download's first.
      const std::size_t armAt = std::uniform_int_distribution<std::size_t>(0, size / 2)(random);
      std::size_t first = 0;
      Download(*threads.back(), stream.bytes, size, random, [&](std::size_t sent) {
        if (!armed && sent > armAt) {
          Recorder().Arm();
          armed = true;
          first = sent == size           ? stream.WholePackets(size)
                  : sent <= stream.start ? 0
                                         : (sent - stream.start + stream.packet - 1) / stream.packet;
        }
        if (killNow(random)) lookAsAKillWould();
      });
      for (std::size_t n = first; n < stream.WholePackets(size); ++n) expected.push_back(n % stream.numbers.size());
      if (Recorder().MadeItsFile()) {
        EXPECT_EQ(Recorder().RecorderState(), rsIdle);
        lookAsAKillWould();
      }
      Recorder().Continue();
    }
    EXPECT_GT(looked, 10);
    ASSERT_TRUE(Recorder().End());
    const std::string file = ReadBytes(TempRecordingPath());
    const asf_test::Reading read = asf_test::Read(file);
    ASSERT_EQ(read.fault, "");
    EXPECT_FALSE(read.broadcast);
    EXPECT_EQ(read.packets, stream.WholePackets(file.size()));
    EXPECT_EQ(stream.NumbersIn(file, read), expected);
  }
}

// Where a packet of the fixture's states its send time: after its error correction data, its
// flags and the length fields they say it has.
std::size_t SendTimeAt(const std::string& packet) {
  const std::size_t fieldBytes[] = {0, 1, 2, 4};
  std::size_t at = packet[0] & 0x80 ? 1 + (packet[0] & 0x0F) : 0;
  const auto lengthTypes = static_cast<std::uint8_t>(packet[at]);
  at += 2;
  for (int shift : {5, 1, 3}) at += fieldBytes[(lengthTypes >> shift) & 3];
  return at;
}

// The recording of `downloads` downloads of `stream`, each going on after the one before,
// closed: the file, and the milliseconds it took. `between` runs after each download but the last.
std::pair<std::string, std::uint64_t> Recorded(const std::string& stream, int downloads, std::mt19937& random,
                                               const std::function<void()>& between = {}) {
  const ULONGLONG began = GetTickCount64();
  Recorder().Arm();
  for (int download = 0; download < downloads; ++download) {
    if (download > 0) {
      if (between) between();
      Recorder().Continue();
    }
    StreamThread thread;
    Download(thread, stream, stream.size(), random, [](std::size_t) {});
  }
  EXPECT_TRUE(Recorder().End());
  return {ReadBytes(TempRecordingPath()), GetTickCount64() - began};
}

// Headers that lie: one states packets of a byte, whose recording is then cut at every byte; a
// server's clock jumps to its end and back packet after packet; packets each state they last
// 65 535 ms; a station reconnects again and again, each time at once. The close states the
// packets the file holds, and the time their sound plays (the fixture's own time for so many of
// its packets; none in packets of a byte), where the send times and durations alone would make
// years of it, and the time the recording took a fraction of it.
TEST_F(RecordingFile, HeadersThatLieAboutPacketsAndTimesCloseAsWhatWasRecorded) {
  const Stream stream(70);
  const asf_test::Reading& fixture = stream.fixture;
  ASSERT_EQ(fixture.fault, "");
  std::string jumping = stream.bytes;
  const std::size_t start = fixture.packetsStart, packet = fixture.packetBytes;
  std::string bytePackets = jumping.substr(0, start + 64 * 1024);
  for (std::size_t at : {fixture.properties + 92, fixture.properties + 96}) bytePackets.replace(at, 4, "\x01\0\0\0", 4);
  std::string longPackets = stream.bytes;
  for (std::size_t n = 0; n < 70; ++n) {
    const std::size_t at = start + n * packet;
    jumping.replace(at + SendTimeAt(jumping.substr(at, packet)), 4, n % 2 ? "\xFF\xFF\xFF\xFF" : "\0\0\0\0", 4);
    longPackets.replace(at + SendTimeAt(longPackets.substr(at, packet)) + 4, 2, "\xFF\xFF", 2);
  }
  const struct {
    const char* name;
    std::string stream;
    std::size_t packets;
    int downloads;
    bool sound;  // whether its packets carry the fixture's sound
  } cases[] = {{"packets of a byte", bytePackets, 64 * 1024, 1, false},
               {"a clock jumping to its end and back", jumping, 70, 1, true},
               {"packets each stating 65 535 ms", longPackets, 70, 1, true},
               {"the same, reconnecting 12 times", longPackets, 70, 12, true}};
  // The fixture's own statement of its sound, the preroll aside, over its packets.
  const double packetSeconds = (static_cast<double>(fixture.playTicks) / 1e7 - static_cast<double>(fixture.preroll) / 1e3) /
                               static_cast<double>(fixture.packets);
  ASSERT_GT(packetSeconds, 0.1);
  std::mt19937 random(7);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = Recorded(c.stream, c.downloads, random).first;
    const asf_test::Reading read = asf_test::Read(file);
    ASSERT_EQ(read.fault, "");
    EXPECT_FALSE(read.broadcast);
    const auto downloads = static_cast<std::size_t>(c.downloads);
    EXPECT_EQ(read.packets, c.packets * downloads);
    EXPECT_EQ(file.size(), start + (c.stream.size() - start) * downloads) << "each reconnect after the header";
    const double sound = c.sound ? packetSeconds * static_cast<double>(read.packets) : 0;
    EXPECT_NEAR(static_cast<double>(read.sendTicks) / 1e7, sound, sound * 0.03);
    EXPECT_EQ(read.playTicks, read.sendTicks + read.preroll * 10000);
  }
}

// The close states what was written, as it was written: packets spoilt in the file while a
// reconnect is awaited (a close that read them back would find no time in them) change nothing
// in what it states.
TEST_F(RecordingFile, TheCloseStatesWhatWasWrittenWithoutReadingItBack) {
  const Stream looped(21);
  const asf_test::Reading& fixture = looped.fixture;
  ASSERT_EQ(fixture.fault, "");
  // Twenty packets and part of one, cut off, twice.
  const std::string sent = looped.bytes.substr(0, looped.bytes.size() - fixture.packetBytes + 100);
  std::mt19937 random(3);
  const std::string kept = Recorded(sent, 2, random).first;
  const std::string spoilt = Recorded(sent, 2, random, [&] {
    const std::string file = ReadBytes(TempRecordingPath());
    ASSERT_GT(file.size(), fixture.packetsStart);
    std::fstream out(PathOf(TempRecordingPath()), std::ios::binary | std::ios::in | std::ios::out);
    out.seekp(static_cast<std::streamoff>(fixture.packetsStart));
    out << std::string(file.size() - fixture.packetsStart, '\xFF');
  }).first;
  const asf_test::Reading read = asf_test::Read(spoilt);
  ASSERT_EQ(read.fault, "");
  EXPECT_EQ(read.packets, 40u);
  EXPECT_GT(read.sendTicks, 0u);
  EXPECT_EQ(read.sendTicks, asf_test::Read(kept).sendTicks);
  EXPECT_TRUE(spoilt.compare(0, fixture.packetsStart, kept, 0, fixture.packetsStart) == 0) << "the headers differ";
}

// The saved recording is put in place whole: a save stopped before its copy is in place, as a
// kill would stop it, leaves the file it was to replace as it was, and the recording to save
// again.
TEST_F(RecordingFile, ASaveStoppedBeforeItsCopyIsInPlaceLeavesTheTargetAsItWas) {
  std::mt19937 random(5);
  const std::string recorded = Recorded(Stream(21).bytes, 1, random).first;
  const std::string target = folder_.file("saved.mp3");
  std::ofstream(PathOf(target), std::ios::binary) << "an older file";
  efir::SafeWriteInterruption = [](const std::string&) { throw EInOutError("stopped"); };
  EXPECT_THROW(Player.SaveRecording(efir::text::fromAnsi(target)), EInOutError);
  efir::SafeWriteInterruption = nullptr;
  EXPECT_TRUE(ReadBytes(target) == "an older file") << "the target changed";
  EXPECT_TRUE(ReadBytes(TempRecordingPath()) == recorded) << "the recording changed";
  Player.SaveRecording(efir::text::fromAnsi(target));
  EXPECT_TRUE(ReadBytes(target) == recorded) << "the copy is not the recording";
  EXPECT_FALSE(fs::exists(PathOf(TempRecordingPath())));
}

// A save killed while its copy is made leaves the copy's temporary file beside the user's file;
// the next start removes it, and only it: the user's file and the recording stay as they were.
TEST_F(RecordingFile, ACopyKilledHalfWayIsTidiedAtTheNextStart) {
  std::mt19937 random(7);
  const std::string recorded = Recorded(Stream(21).bytes, 1, random).first;
  const std::string target = folder_.file("saved.mp3");
  const std::string copy = target + ".new";
  std::ofstream(PathOf(target), std::ios::binary) << "an older file";
  std::ofstream(PathOf(folder_.file("other.mp3.new")), std::ios::binary) << "not ours";
  // What the kill leaves: the folder as it stands at the moment the copy is written.
  std::map<std::string, std::string> left;
  efir::SafeWriteInterruption = [&](const std::string&) {
    for (const auto& entry : fs::directory_iterator(PathOf(folder_.name())))
      if (entry.is_regular_file())
        left[entry.path().filename().string()] = ReadBytes(folder_.file(entry.path().filename().string()));
    throw EInOutError("killed");
  };
  EXPECT_THROW(Player.SaveRecording(efir::text::fromAnsi(target)), EInOutError);
  efir::SafeWriteInterruption = nullptr;
  ASSERT_TRUE(left.count("saved.mp3.new")) << "the kill came before the copy";
  for (const auto& [name, bytes] : left) std::ofstream(PathOf(folder_.file(name)), std::ios::binary) << bytes;
  ASSERT_TRUE(fs::exists(PathOf(copy)));

  RemoveUnfinishedRecordingCopy();
  EXPECT_FALSE(fs::exists(PathOf(copy)));
  EXPECT_TRUE(ReadBytes(target) == "an older file") << "the target changed";
  EXPECT_TRUE(ReadBytes(TempRecordingPath()) == recorded) << "the recording changed";
  EXPECT_EQ(ReadBytes(folder_.file("other.mp3.new")), "not ours");
  // Nothing is left to tidy: a second start changes nothing.
  const std::vector<std::string> names = [&] {
    std::vector<std::string> all;
    for (const auto& entry : fs::directory_iterator(PathOf(folder_.name())))
      all.push_back(entry.path().filename().string());
    std::sort(all.begin(), all.end());
    return all;
  }();
  RemoveUnfinishedRecordingCopy();
  std::vector<std::string> again;
  for (const auto& entry : fs::directory_iterator(PathOf(folder_.name())))
    again.push_back(entry.path().filename().string());
  std::sort(again.begin(), again.end());
  EXPECT_EQ(again, names);
}

}  // namespace record_file_test
