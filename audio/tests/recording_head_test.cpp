// Where a recording that joins a stream in the middle begins: MP3 as it comes, an ASF stream
// with its header and from its next whole packet, wherever the recording starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "audio/ffmpeg_decoder.h"
#include "audio/recording_head.h"
#include "tests/support/paths.h"

namespace {

std::string ReadFixture(const std::string& name) {
  std::ifstream in(efir::test::fixturePath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint64_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

// Where the file properties object keeps the least and greatest packet size.
std::size_t PacketSizesAt(const std::string& asf) {
  const std::string id("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
  const std::size_t object = asf.find(id);
  return object == std::string::npos ? object : object + 92;
}

// The download in blocks of `block` bytes up to `start`, then the block a recording starts with.
audio::RecordingStart StartAt(const std::string& stream, std::size_t start, std::size_t block) {
  audio::RecordingHead head;
  auto take = [&](std::size_t at, std::size_t size) {
    head.take(reinterpret_cast<const std::uint8_t*>(stream.data()) + at, size);
  };
  std::size_t at = 0;
  for (; at + block <= start; at += block) take(at, block);
  if (at < start) take(at, start - at);
  take(start, block);
  return head.startBefore(block);
}

TEST(RecordingHead, AnAsfRecordingStartsWithTheHeaderAndAWholePacket) {
  const std::string asf = ReadFixture("tone.wma");
  ASSERT_GT(asf.size(), 20000u);
  const std::uint64_t packets = LittleEndian(asf, 16, 8) + 50;
  const std::size_t sizes = PacketSizesAt(asf);
  ASSERT_NE(sizes, std::string::npos);
  const std::uint64_t packet = LittleEndian(asf, sizes, 4);
  ASSERT_EQ(packet, LittleEndian(asf, sizes + 4, 4));
  const std::string header = asf.substr(0, packets);
  const std::size_t inPackets[] = {packets, packets + 1, packets + packet - 1, packets + 3 * packet,
                                   packets + 3 * packet + 17};
  for (std::size_t block : {1000u, 5u, 4096u}) {
    for (std::size_t start : inPackets) {
      const audio::RecordingStart begin = StartAt(asf, start, block);
      EXPECT_EQ(begin.lead, header) << start << " in blocks of " << block;
      EXPECT_EQ((start + begin.skip - packets) % packet, 0u) << start << " in blocks of " << block;
      EXPECT_LT(begin.skip, packet) << start << " in blocks of " << block;
    }
    // From the stream's start it is all there; inside the header, the header's beginning.
    EXPECT_EQ(StartAt(asf, 0, block).lead, "");
    const audio::RecordingStart inside = StartAt(asf, 20, block);
    EXPECT_EQ(inside.lead, asf.substr(0, 20)) << block;
    EXPECT_EQ(inside.skip, 0u) << block;
  }
}

// The heads of two downloads fed in blocks of `block`: the recorded one whole, then the next up
// to the block where it says how it joins; that block's start, and the join.
struct Joined {
  std::size_t blockStart = 0;
  audio::Join join;
};
Joined JoinOf(const std::string& recorded, const std::string& next, std::size_t block) {
  audio::RecordingHead first, second;
  for (std::size_t at = 0; at < recorded.size(); at += block)
    first.take(reinterpret_cast<const std::uint8_t*>(recorded.data()) + at, std::min(block, recorded.size() - at));
  Joined joined;
  for (std::size_t at = 0; at < next.size(); at += block) {
    const std::size_t size = std::min(block, next.size() - at);
    second.take(reinterpret_cast<const std::uint8_t*>(next.data()) + at, size);
    joined = {at, second.joinAfter(first, size)};
    if (joined.join.kind != audio::Join::Wait) break;
  }
  return joined;
}

// A reconnect's download goes on in the recording: MP3 and AAC from their first byte; ASF,
// once its header is known to be the recorded one's, from its first packet; other streams not.
TEST(RecordingHead, ARecordingGoesOnWithTheNextDownloadWhereItJoins) {
  const std::string asf = ReadFixture("tone.wma");
  const std::string mp3 = ReadFixture("stream.mp3");
  const std::uint64_t packets = LittleEndian(asf, 16, 8) + 50;
  std::string otherAsf = asf;
  otherAsf[PacketSizesAt(asf) - 20] ^= 1;  // a field of the file properties: another header
  for (std::size_t block : {5u, 1000u, 4096u}) {
    SCOPED_TRACE(block);
    for (const std::string* stream : {&mp3, &asf}) {
      const Joined same = JoinOf(*stream, *stream, block);
      ASSERT_EQ(same.join.kind, audio::Join::Go);
      const std::uint64_t from = stream == &mp3 ? 0 : packets;
      EXPECT_EQ(same.blockStart - same.join.lead.size() + same.join.skip, from);
      EXPECT_EQ(same.join.lead, stream->substr(same.blockStart - same.join.lead.size(), same.join.lead.size()));
    }
    EXPECT_EQ(JoinOf(asf, otherAsf, block).join.kind, audio::Join::Refused);
    EXPECT_EQ(JoinOf(asf, mp3, block).join.kind, audio::Join::Refused);
    EXPECT_EQ(JoinOf(mp3, asf, block).join.kind, audio::Join::Refused);
  }
}

TEST(RecordingHead, OtherStreamsAreRecordedAsTheyCame) {
  std::string varied = ReadFixture("tone.wma");
  const std::size_t sizes = PacketSizesAt(varied);
  ASSERT_NE(sizes, std::string::npos);
  ++varied[sizes + 4];  // packets of more than one size: no whole packet can be found
  std::string huge = ReadFixture("tone.wma");
  huge[16 + 3] = 0x10;  // a header of a quarter of a gigabyte
  // Packets stated as 2 GiB and 4 GiB less a byte, whose cut would skip gigabytes.
  auto withPackets = [&](std::uint32_t packet) {
    std::string forged = ReadFixture("tone.wma");
    for (std::size_t i = 0; i < 8; ++i) forged[sizes + i] = static_cast<char>(packet >> (8 * (i % 4)));
    return forged;
  };
  const struct {
    const char* name;
    std::string stream;
  } cases[] = {{"mp3", ReadFixture("stream.mp3")}, {"aac", ReadFixture("tone.aac")}, {"varied", varied},
               {"huge", huge}, {"packets of 2^31", withPackets(0x80000000u)},
               {"packets of 2^32 - 1", withPackets(0xFFFFFFFFu)}};
  for (const auto& [name, stream] : cases) {
    ASSERT_GT(stream.size(), 7000u) << name;
    const audio::RecordingStart begin = StartAt(stream, 6000, 1000);
    EXPECT_EQ(begin.lead, "") << name;
    EXPECT_EQ(begin.skip, 0u) << name;
  }
}

// The stream's header with a second file properties object before its own, stating packets
// of `packet` bytes; the decoder takes the last one, as it takes the stream's.
std::string WithFormerFileProperties(const std::string& asf, std::uint64_t packet) {
  const std::size_t object = PacketSizesAt(asf) - 92;
  const std::uint64_t objectBytes = LittleEndian(asf, object + 16, 8);
  std::string former = asf.substr(object, static_cast<std::size_t>(objectBytes));
  for (std::size_t at : {92u, 96u})
    for (int i = 0; i < 4; ++i) former[at + i] = static_cast<char>(packet >> (8 * i));
  std::string doubled = asf.substr(0, object) + former + asf.substr(object);
  auto add = [&](std::size_t at, int size, std::uint64_t more) {
    const std::uint64_t value = LittleEndian(doubled, at, size) + more;
    for (int i = 0; i < size; ++i) doubled[at + i] = static_cast<char>(value >> (8 * i));
  };
  add(16, 8, objectBytes);  // the header's size
  add(24, 4, 1);            // its count of objects
  return doubled;
}

// Seconds of sound a decoder makes of a whole file.
double DecodedSeconds(const std::string& file) {
  audio::FfmpegDecoder decoder(audio::FfmpegDecoder::Container::Asf, 44100);
  decoder.feed(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
  decoder.endOfInput();
  std::vector<float> sound;
  if (decoder.probe()) decoder.readAll(sound);
  return static_cast<double>(sound.size()) / 2 / 44100;
}

TEST(RecordingHead, ARecordingOfAStreamWithTwoFilePropertiesObjectsDecodes) {
  const std::string asf = ReadFixture("tone.wma");
  ASSERT_NE(PacketSizesAt(asf), std::string::npos);
  const std::uint64_t packet = LittleEndian(asf, PacketSizesAt(asf), 4);
  const std::string stream = WithFormerFileProperties(asf, packet + 37);
  ASSERT_NEAR(DecodedSeconds(stream), 4, 0.2);  // the stream itself plays: its own object is the last
  const std::uint64_t packets = LittleEndian(stream, 16, 8) + 50;
  for (std::uint64_t start : {packets + 1, packets + packet + 100, packets + 3 * packet + 17}) {
    const audio::RecordingStart begin = StartAt(stream, static_cast<std::size_t>(start), 1000);
    EXPECT_EQ((start + begin.skip - packets) % packet, 0u) << start;
    const std::string recording = begin.lead + stream.substr(static_cast<std::size_t>(start + begin.skip));
    const double left = 4.0 * static_cast<double>(stream.size() - start) / static_cast<double>(stream.size() - packets);
    EXPECT_GT(DecodedSeconds(recording), left - 0.5) << start;
  }
}

}  // namespace
