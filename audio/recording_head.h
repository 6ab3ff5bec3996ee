// What a recording that starts in the middle of a stream must begin with, so that the file
// plays as one of the stream's format. MP3 and AAC frames carry their own headers: such a
// recording is the stream's bytes from any point, exactly as they came. An ASF stream's
// packets mean nothing without the header at the stream's start: its recording begins with
// that header, and its packets from the first whole one on.
//
//   RecordingHead head;                       // one for each download
//   head.take(block, size);                   // every block of the stream's audio, from its first
//   RecordingStart start = head.startBefore(size);   // a recording takes the block just taken
//   file.write(start.lead);                   // then the blocks, less start.skip bytes first
//
// A recording may go on with another download of the same station (a reconnect): MP3 and AAC
// join as they come; an ASF stream joins only when its header is the recorded one's, with its
// first packet, after the header the file already holds.
//
//   Join join = next.joinAfter(recorded, size);   // Wait: take more blocks and ask again
//
// While an ASF recording is written, its header states nothing final: the stream's header as a
// broadcast's, whose counts and times a reader does not trust, with none stated; so a file cut
// by a crash reads up to its last whole packet. Its packets are told as they are written
// (PacketTally), so that where it ends, or stops until a reconnect goes on with it, it is cut at
// its last whole packet without reading anything back, and its close states them: their count
// and bytes, and the time they play. That time is the sound's own: the bytes of sound the
// packets carry over the byte rate the header gives each stream. Send times and arrival times
// say how the packets came, which a server may state as it likes and a network may hurry or
// slow, not how long they play.
//
//   PacketTally tally;                        // one for the file
//   file.write(bytes);                        // the header's as headerWhileRecording() has them
//   tally.wrote(head, bytes, size);
//   tally.cut(head);                          // a download ended:
//   file.cut(tally.fileBytes());              // the next download goes on after it
//   file.writeAt(0, head.headerFor(tally.packets(), tally.milliseconds()));   // the close
//
// A header too long for any radio stream's (past a megabyte), one stating packets as long, or
// one that does not say its packets' size leaves the recording as the bytes that came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace audio {

struct RecordingStart {
  std::string lead;        // written before the recorded blocks
  std::uint64_t skip = 0;  // bytes of the recorded blocks left out, from their first
};

// How a recording goes on with another download: not yet known (its first bytes or its header
// still come), or not at all (the streams do not fit), or with `lead` (this download's bytes
// before the block just taken, which came while it was not yet known), then the block from
// `skip` bytes on.
struct Join {
  enum Kind { Wait, Go, Refused } kind = Wait;
  std::string lead;
  std::uint64_t skip = 0;
};

// Calls `payload(stream, bytes)` for every payload of an ASF packet, in order: its stream's
// number and the bytes of sound it carries (those of a compressed payload's media objects,
// without their length bytes). False, and no call, for bytes that are no whole packet whose
// payloads lie within it.
bool forEachAsfPayload(const std::uint8_t* packet, std::size_t size,
                       const std::function<void(unsigned stream, std::uint64_t bytes)>& payload);

class RecordingHead {
 public:
  // Every block of the download's audio, in order from its first.
  void take(const std::uint8_t* data, std::size_t size);
  // For a recording whose first block is the last `size` bytes taken.
  RecordingStart startBefore(std::size_t size) const;
  // For a recording made of `recorded`'s download that goes on with this one, whose last
  // `size` bytes were just taken.
  Join joinAfter(const RecordingHead& recorded, std::size_t size) const;

  // Whether a recording of this stream is cut at its packets: an ASF stream of one packet size,
  // its header read.
  bool cutsAtPackets() const { return kind_ == Kind::Asf && packetBytes_ > 0; }
  std::uint64_t packetsStart() const { return dataStart_; }
  std::uint64_t packetBytes() const { return packetBytes_; }
  // For a recording file of `fileBytes`: the bytes it keeps, up to its last whole packet's end
  // (all of them for a stream not cut at packets, or a file that holds no whole header).
  std::uint64_t wholeBytes(std::uint64_t fileBytes) const;
  // The header of a recording of `packets` whole packets which play for `milliseconds`: the
  // stream's own, with the counts of its file properties and data objects (and their times)
  // those of the recording, and no longer a broadcast's, whose counts a reader would ignore.
  std::string headerFor(std::uint64_t packets, std::uint64_t milliseconds) const;
  // The header of a recording still being written: the stream's own as a broadcast's, its
  // counts, sizes and times none.
  std::string headerWhileRecording() const;
  // The bytes of sound a second of the stream numbered `stream` (1..127) holds, as the header
  // states it; the greatest bit rate of the whole file for a stream it does not state; 0 when
  // neither is known.
  std::uint32_t bytesPerSecond(unsigned stream) const;

 private:
  bool headerComplete() const { return dataStart_ > 0 && header_.size() >= dataStart_; }
  void readPacketSize();
  void readByteRates();

  enum class Kind { Unknown, Asf, Other } kind_ = Kind::Unknown;
  std::uint64_t taken_ = 0;
  std::string header_;           // the stream's first bytes, while they may be an ASF header
  std::uint64_t dataStart_ = 0;  // where the packets start; 0 until the header says
  std::uint64_t packetBytes_ = 0;
  std::uint32_t fileBytesPerSecond_ = 0;
  std::uint32_t streamBytesPerSecond_[128] = {};
  // The bytes before the last block, when that block told the stream is no ASF one.
  std::string undecided_;
};

// What a recording's file holds, told as its bytes are written: its whole packets and the
// sound they carry, for a stream cut at packets.
class PacketTally {
 public:
  // `size` bytes appended to the file, `head` the recorded stream's.
  void wrote(const RecordingHead& head, const std::uint8_t* bytes, std::size_t size);
  // The file is cut back to its whole packets (RecordingHead::wholeBytes).
  void cut(const RecordingHead& head);

  std::uint64_t fileBytes() const { return fileBytes_; }
  std::uint64_t packets() const { return packets_; }
  // The time the whole packets' sound plays: that of the stream that plays longest.
  std::uint64_t milliseconds() const;

 private:
  std::uint64_t fileBytes_ = 0, packets_ = 0;
  std::string packet_;  // the packet being written, as far as it came
  std::uint64_t soundBytes_[128] = {};  // by stream
  std::uint32_t bytesPerSecond_[128] = {};
};

}  // namespace audio
