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
// A header too long for any radio stream's (past a megabyte), one stating packets as long, or
// one that does not say its packets' size leaves the recording as the bytes that came.
#pragma once

#include <cstddef>
#include <cstdint>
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

class RecordingHead {
 public:
  // Every block of the download's audio, in order from its first.
  void take(const std::uint8_t* data, std::size_t size);
  // For a recording whose first block is the last `size` bytes taken.
  RecordingStart startBefore(std::size_t size) const;
  // For a recording made of `recorded`'s download that goes on with this one, whose last
  // `size` bytes were just taken.
  Join joinAfter(const RecordingHead& recorded, std::size_t size) const;

 private:
  bool headerComplete() const { return dataStart_ > 0 && header_.size() >= dataStart_; }
  void readPacketSize();

  enum class Kind { Unknown, Asf, Other } kind_ = Kind::Unknown;
  std::uint64_t taken_ = 0;
  std::string header_;           // the stream's first bytes, while they may be an ASF header
  std::uint64_t dataStart_ = 0;  // where the packets start; 0 until the header says
  std::uint64_t packetBytes_ = 0;
  // The bytes before the last block, when that block told the stream is no ASF one.
  std::string undecided_;
};

}  // namespace audio
