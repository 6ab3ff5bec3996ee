// Where a recording that joins a stream in the middle begins: MP3 as it comes, an ASF stream
// with its header and from its next whole packet, wherever the recording starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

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

// The payloads an ASF packet carries: each stream's number and its bytes of sound.
using Payloads = std::vector<std::pair<unsigned, std::uint64_t>>;
std::optional<Payloads> PayloadsOf(const std::string& packet) {
  Payloads payloads;
  if (!audio::forEachAsfPayload(reinterpret_cast<const std::uint8_t*>(packet.data()), packet.size(),
                                [&](unsigned stream, std::uint64_t bytes) { payloads.emplace_back(stream, bytes); }))
    return std::nullopt;
  return payloads;
}

// A packet of one payload of stream 2 laid out by hand: no error correction data, a padding
// byte, the payload's object number, offset and replicated data, then `data` and the padding.
std::string SinglePayloadPacket(const std::string& replicated, const std::string& data, std::uint8_t padding) {
  std::string packet = std::string("\x08\x5D", 2) + static_cast<char>(padding) + std::string(6, '\0');
  packet += std::string("\x02\x07\0\0\0\0", 6) + static_cast<char>(replicated.size()) + replicated;
  return packet + data + std::string(padding, '\0');
}

TEST(RecordingHead, APacketsPayloadsAreFoundWhereItsParsingInformationPutsThem) {
  const std::string asf = ReadFixture("tone.wma");
  const std::size_t packets = static_cast<std::size_t>(LittleEndian(asf, 16, 8) + 50);
  const std::size_t packet = static_cast<std::size_t>(LittleEndian(asf, PacketSizesAt(asf), 4));
  const std::string second = asf.substr(packets + packet, packet);
  const std::string last = asf.substr(asf.size() - packet);
  std::string stretched = second;
  stretched[28] = '\xFF';  // the first payload's length past the packet
  std::string tooMany = second;
  tooMany[12] = '\x8F';  // fifteen payloads where eight are
  const std::string compressed = std::string("\x03" "abc" "\x02" "de", 7);
  const struct {
    const char* name;
    std::string bytes;
    std::optional<Payloads> payloads;
  } cases[] = {
      {"the fixture's second packet", second, Payloads(8, {1, 371})},
      {"its last, with more padding", last, Payloads(7, {1, 371})},
      {"one payload to the padding", SinglePayloadPacket(std::string(8, 'r'), std::string(500, 's'), 20),
       Payloads{{2, 500}}},
      {"a compressed payload", SinglePayloadPacket("\x2A", compressed, 3), Payloads{{2, 5}}},
      {"a payload past the packet", stretched, std::nullopt},
      {"more payloads than it holds", tooMany, std::nullopt},
      {"cut in its parsing information", second.substr(0, 9), std::nullopt},
      {"opaque correction data", std::string("\x92\x00\x00") + second.substr(3), std::nullopt},
      {"nothing", "", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(PayloadsOf(c.bytes), c.payloads) << c.name;
}

// A recording of the fixture's packets 0-2 whose last download's packet came only in part, then
// 0-1 of a reconnect: it keeps its whole packets, and its header states them where the stream's
// stated its own, so that a decoder plays all of them and no further.
TEST(RecordingHead, ARecordingKeepsWholePacketsAndItsHeaderStatesThem) {
  std::string asf = ReadFixture("tone.wma");
  const std::size_t start = static_cast<std::size_t>(LittleEndian(asf, 16, 8) + 50);
  const std::size_t properties = PacketSizesAt(asf) - 92;
  const std::size_t packet = static_cast<std::size_t>(LittleEndian(asf, properties + 92, 4));
  for (bool broadcast : {false, true}) {
    SCOPED_TRACE(broadcast);
    asf[properties + 88] = static_cast<char>(broadcast ? asf[properties + 88] | 1 : asf[properties + 88] & ~1);
    audio::RecordingHead head;
    head.take(reinterpret_cast<const std::uint8_t*>(asf.data()), asf.size());
    ASSERT_TRUE(head.cutsAtPackets());
    EXPECT_EQ(head.packetsStart(), start);
    EXPECT_EQ(head.packetBytes(), packet);
    const std::string torn = asf.substr(0, start + 3 * packet + 1749);
    ASSERT_EQ(head.wholeBytes(torn.size()), start + 3 * packet);
    EXPECT_EQ(head.wholeBytes(start + 3 * packet), start + 3 * packet);
    EXPECT_EQ(head.wholeBytes(start - 1), start - 1) << "no whole header: nothing to cut";
    std::string file = torn.substr(0, start + 3 * packet) + asf.substr(start, 2 * packet);

    audio::PacketTally tally;
    tally.wrote(head, reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    ASSERT_EQ(tally.packets(), 5u);
    const std::string header = head.headerFor(5, tally.milliseconds());
    ASSERT_EQ(header.size(), start);
    file.replace(0, start, header);
    const std::uint64_t preroll = LittleEndian(asf, properties + 80, 8);
    EXPECT_EQ(LittleEndian(file, properties + 40, 8), file.size()) << "the file's bytes";
    EXPECT_EQ(LittleEndian(file, properties + 56, 8), 5u) << "its packets";
    // Forty blocks of 371 bytes at the stream's 8 000 bytes a second.
    const std::uint64_t sent = 40 * 371 * 1000 / 8000;
    EXPECT_EQ(LittleEndian(file, properties + 72, 8), sent * 10000) << "the send time";
    EXPECT_EQ(LittleEndian(file, properties + 64, 8), (sent + preroll) * 10000) << "the play time";
    EXPECT_EQ(LittleEndian(file, properties + 88, 4), LittleEndian(asf, properties + 88, 4) & ~1u) << "no broadcast";
    EXPECT_EQ(LittleEndian(file, start - 50 + 16, 8), 50 + 5 * packet) << "the data object's bytes";
    EXPECT_EQ(LittleEndian(file, start - 50 + 40, 8), 5u) << "its packets";
    // Everything else is the stream's own header.
    std::string masked = file.substr(0, start), stream = asf.substr(0, start);
    for (std::string* h : {&masked, &stream}) {
      for (std::size_t at : {properties + 40, properties + 56, properties + 64, properties + 72, start - 50 + 16,
                             start - 50 + 40})
        h->replace(at, 8, 8, '\0');
      (*h)[properties + 88] = static_cast<char>((*h)[properties + 88] & ~1);
    }
    EXPECT_EQ(masked, stream);
    // The decoder loses a frame or two where the reconnect's packets join.
    EXPECT_NEAR(DecodedSeconds(file), static_cast<double>(sent) / 1000, 0.15);
  }
}

// The fixture's packets as a server that states any times it likes sends them, `count` of them
// in a row, each packet's send time and duration given by `time(number)`.
std::string ForgedPackets(const std::string& asf, std::size_t count,
                          const std::function<std::pair<std::uint32_t, std::uint16_t>(std::size_t)>& time) {
  const std::size_t start = static_cast<std::size_t>(LittleEndian(asf, 16, 8) + 50);
  const std::size_t packet = static_cast<std::size_t>(LittleEndian(asf, PacketSizesAt(asf), 4));
  const std::size_t inFile = (asf.size() - start) / packet - 1;  // all but the shorter last
  std::string packets;
  for (std::size_t i = 0; i < count; ++i) {
    std::string bytes = asf.substr(start + i % inFile * packet, packet);
    const auto [sent, lasts] = time(i);
    for (int b = 0; b < 4; ++b) bytes[6 + b] = static_cast<char>(sent >> (8 * b));
    for (int b = 0; b < 2; ++b) bytes[10 + b] = static_cast<char>(lasts >> (8 * b));
    packets += bytes;
  }
  return packets;
}

// Send times and durations are the server's word, and when the packets came is the network's:
// whatever a server states (a clock twice as fast, one jumping to its end and back, packets each
// stating a minute, all of them at zero), a recording states the time its sound plays, which a
// decoder finds in the file: the packets' sound over the stream's bytes a second. Nor does a time
// past what the header's fields hold wrap round to a short one.
TEST(RecordingHead, ARecordingStatesTheTimeOfItsSoundWhateverItsPacketsState) {
  const std::string asf = ReadFixture("tone.wma");
  const std::size_t start = static_cast<std::size_t>(LittleEndian(asf, 16, 8) + 50);
  const std::size_t properties = PacketSizesAt(asf) - 92;
  audio::RecordingHead head;
  head.take(reinterpret_cast<const std::uint8_t*>(asf.data()), asf.size());
  ASSERT_TRUE(head.cutsAtPackets());
  using Time = std::pair<std::uint32_t, std::uint16_t>;
  const struct {
    const char* name;
    std::function<Time(std::size_t)> time;
  } cases[] = {
      {"a clock twice as fast", [](std::size_t i) { return Time(static_cast<std::uint32_t>(i * 743), 650); }},
      {"a clock jumping to its end and back",
       [](std::size_t i) { return Time(i % 2 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(i), 0); }},
      {"packets each stating a minute", [](std::size_t i) { return Time(static_cast<std::uint32_t>(i * 60000), 65535); }},
      {"every time zero", [](std::size_t) { return Time(0, 0); }},
  };
  for (const auto& c : cases) {
    const std::string packets = ForgedPackets(asf, 30, c.time);
    audio::PacketTally tally;
    tally.wrote(head, reinterpret_cast<const std::uint8_t*>(asf.data()), start);
    tally.wrote(head, reinterpret_cast<const std::uint8_t*>(packets.data()), packets.size());
    ASSERT_EQ(tally.packets(), 30u) << c.name;
    const std::string file = head.headerFor(tally.packets(), tally.milliseconds()) + packets;
    const double stated = static_cast<double>(LittleEndian(file, properties + 72, 8)) / 1e7;
    EXPECT_NEAR(stated, 30 * 8 * 371 / 8000.0, 0.001) << c.name;
    EXPECT_NEAR(DecodedSeconds(file), stated, stated * 0.02) << c.name;
  }

  // Header fields in 100 ns units hold 58 000 years: a longer time, or a preroll the stream
  // states as such, is stated as the most they hold.
  std::string prerolled = asf;
  for (std::uint64_t preroll : {std::uint64_t{3000}, ~std::uint64_t{0} - 5}) {
    for (int i = 0; i < 8; ++i) prerolled[properties + 80 + i] = static_cast<char>(preroll >> (8 * i));
    audio::RecordingHead head;
    head.take(reinterpret_cast<const std::uint8_t*>(prerolled.data()), prerolled.size());
    ASSERT_TRUE(head.cutsAtPackets());
    for (std::uint64_t ms : {std::uint64_t{430000} * 0xFFFFFFFFu, ~std::uint64_t{0}}) {
      const std::string header = head.headerFor(3, ms);
      EXPECT_EQ(LittleEndian(header, properties + 72, 8), ~std::uint64_t{0} / 10000 * 10000) << ms;
      EXPECT_EQ(LittleEndian(header, properties + 64, 8), ~std::uint64_t{0} / 10000 * 10000) << ms << " " << preroll;
    }
  }
}

// While a recording is written its header is the stream's as a broadcast's, stating no count,
// size or time; a stream that states its own (a file served whole) states none of them there.
TEST(RecordingHead, AHeaderWhileRecordingStatesNothingFinal) {
  const std::string asf = ReadFixture("tone.wma");
  const std::size_t start = static_cast<std::size_t>(LittleEndian(asf, 16, 8) + 50);
  const std::size_t properties = PacketSizesAt(asf) - 92;
  ASSERT_NE(LittleEndian(asf, properties + 56, 8), 0u) << "the fixture states its packets";
  audio::RecordingHead head;
  head.take(reinterpret_cast<const std::uint8_t*>(asf.data()), asf.size());
  const std::string header = head.headerWhileRecording();
  ASSERT_EQ(header.size(), start);
  EXPECT_EQ(LittleEndian(header, properties + 88, 4), LittleEndian(asf, properties + 88, 4) | 1) << "a broadcast";
  std::string stream = asf.substr(0, start), masked = header;
  for (std::size_t at : {properties + 40, properties + 56, properties + 64, properties + 72, start - 50 + 16,
                         start - 50 + 40}) {
    EXPECT_EQ(LittleEndian(header, at, 8), 0u) << at;
    stream.replace(at, 8, 8, '\0');
  }
  masked[properties + 88] = stream[properties + 88] = 0;
  EXPECT_EQ(masked, stream);
}

// The tally of a file written in blocks of any size, cut at a torn packet and joined by a
// reconnect's packets, says what the file's whole packets are and play, as the file would.
TEST(RecordingHead, ATallyOfTheBytesWrittenTellsTheFilesWholePacketsAndTime) {
  const std::string asf = ReadFixture("tone.wma");
  const std::size_t start = static_cast<std::size_t>(LittleEndian(asf, 16, 8) + 50);
  const std::size_t packet = static_cast<std::size_t>(LittleEndian(asf, PacketSizesAt(asf), 4));
  audio::RecordingHead head;
  head.take(reinterpret_cast<const std::uint8_t*>(asf.data()), asf.size());
  for (std::size_t block : {1u, 700u, 5000u}) {
    SCOPED_TRACE(block);
    audio::PacketTally tally;
    auto write = [&](const std::string& bytes) {
      for (std::size_t at = 0; at < bytes.size(); at += block)
        tally.wrote(head, reinterpret_cast<const std::uint8_t*>(bytes.data()) + at,
                    std::min(block, bytes.size() - at));
    };
    write(asf.substr(0, start + 3 * packet + 1749));
    EXPECT_EQ(tally.packets(), 3u);
    tally.cut(head);
    EXPECT_EQ(tally.fileBytes(), start + 3 * packet);
    write(asf.substr(start, 2 * packet + 10));
    EXPECT_EQ(tally.packets(), 5u);
    EXPECT_EQ(tally.fileBytes(), start + 5 * packet + 10);
    EXPECT_EQ(tally.milliseconds(), 40u * 371 * 1000 / 8000);  // forty blocks at 8 000 bytes a second
  }
}

}  // namespace
