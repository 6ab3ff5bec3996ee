#include "audio/recording_head.h"

#include <algorithm>

#include "audio/stream_format.h"

namespace audio {
namespace {

// The header object: its identifier, its size, its count of objects and two reserved bytes;
// the objects inside it follow, each with its identifier and size. After the header, the
// data object's own header, then the packets.
constexpr std::size_t kIdBytes = 16;
constexpr std::size_t kSizeEnd = 24;
constexpr std::size_t kHeaderObjectBytes = 30;
constexpr std::uint64_t kDataHeaderBytes = 50;
constexpr std::uint64_t kHeaderLimit = 1 << 20;  // a longer header is no radio stream's
// Nor is a longer packet (a minute of the richest radio stream): a header stating one is
// forged, and cutting at its packets would leave gigabytes of the recording out.
constexpr std::uint64_t kPacketLimit = 1 << 20;
// The file properties object, and where its least and greatest packet sizes stand in it.
constexpr std::uint8_t kFilePropertiesId[kIdBytes] = {0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                                      0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr std::size_t kMinPacketAt = 92;
constexpr std::size_t kMaxPacketAt = 96;

std::uint64_t littleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

}  // namespace

void RecordingHead::take(const std::uint8_t* data, std::size_t size) {
  taken_ += size;
  const std::size_t before = header_.size();  // until the kind is Other, every byte so far
  const bool wasOther = kind_ == Kind::Other;
  undecided_.clear();
  // header_ holds every byte before this block while the header is being read.
  std::size_t used = 0;
  while (kind_ != Kind::Other && !headerComplete()) {
    const std::uint64_t wanted = kind_ == Kind::Unknown ? kIdBytes : dataStart_ == 0 ? kSizeEnd : dataStart_;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(wanted - header_.size(), size - used));
    header_.append(reinterpret_cast<const char*>(data) + used, n);
    used += n;
    if (header_.size() < wanted) return;
    if (kind_ == Kind::Unknown) {
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(header_.data());
      kind_ = sniffFormat(bytes, header_.size(), false) == StreamFormat::Wma ? Kind::Asf : Kind::Other;
    } else if (dataStart_ == 0) {
      const std::uint64_t headerBytes = littleEndian(header_, kIdBytes, 8);
      if (headerBytes < kHeaderObjectBytes || headerBytes > kHeaderLimit)
        kind_ = Kind::Other;
      else
        dataStart_ = headerBytes + kDataHeaderBytes;
    }
  }
  if (kind_ == Kind::Asf && headerComplete() && packetBytes_ == 0) readPacketSize();
  if (kind_ == Kind::Other && !wasOther) undecided_ = header_.substr(0, before);
  if (kind_ == Kind::Other) header_ = std::string();
}

// A stream whose packets differ in size, or are larger than any stream's, cannot be cut at a
// packet: it is recorded as it came.
// A header with more than one file properties object is read as the decoder reads it: each
// object replaces what the one before said, and the last one's packets are the stream's.
void RecordingHead::readPacketSize() {
  const std::uint64_t end = dataStart_ - kDataHeaderBytes;
  for (std::uint64_t at = kHeaderObjectBytes; at + kSizeEnd <= end;) {
    const std::uint64_t objectBytes = littleEndian(header_, static_cast<std::size_t>(at) + kIdBytes, 8);
    if (objectBytes < kSizeEnd || objectBytes > end - at) break;
    if (header_.compare(static_cast<std::size_t>(at), kIdBytes, reinterpret_cast<const char*>(kFilePropertiesId),
                        kIdBytes) == 0) {
      packetBytes_ = 0;
      if (objectBytes >= kMaxPacketAt + 4) {
        const std::uint64_t least = littleEndian(header_, static_cast<std::size_t>(at) + kMinPacketAt, 4);
        const std::uint64_t greatest = littleEndian(header_, static_cast<std::size_t>(at) + kMaxPacketAt, 4);
        packetBytes_ = least == greatest && least <= kPacketLimit ? least : 0;
      }
    }
    at += objectBytes;
  }
  if (packetBytes_ == 0) kind_ = Kind::Other;
}

Join RecordingHead::joinAfter(const RecordingHead& recorded, std::size_t size) const {
  if (kind_ == Kind::Unknown || (kind_ == Kind::Asf && !headerComplete())) return {};
  if (recorded.kind_ != Kind::Asf) return {kind_ == Kind::Asf ? Join::Refused : Join::Go, undecided_, 0};
  if (kind_ != Kind::Asf || header_ != recorded.header_) return {Join::Refused, {}, 0};
  // The header is the file's already: from the first packet after it.
  const std::uint64_t blockStart = taken_ - std::min<std::uint64_t>(size, taken_);
  if (blockStart <= dataStart_) return {Join::Go, {}, dataStart_ - blockStart};
  const std::uint64_t intoPacket = (blockStart - dataStart_) % packetBytes_;
  return {Join::Go, {}, intoPacket == 0 ? 0 : packetBytes_ - intoPacket};
}

RecordingStart RecordingHead::startBefore(std::size_t size) const {
  const std::uint64_t blockStart = taken_ - std::min<std::uint64_t>(size, taken_);
  if (kind_ != Kind::Asf || blockStart == 0) return {};
  // Started inside the header: the header's beginning, and the rest comes with the blocks.
  if (dataStart_ == 0 || blockStart <= dataStart_)
    return {header_.substr(0, static_cast<std::size_t>(blockStart)), 0};
  const std::uint64_t intoPacket = (blockStart - dataStart_) % packetBytes_;
  return {header_, intoPacket == 0 ? 0 : packetBytes_ - intoPacket};
}

}  // namespace audio
