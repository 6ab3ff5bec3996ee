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
// What the file properties object states about the data, where: the file's bytes, its packets,
// its play time (100 ns units, with the preroll), its send time, the preroll (ms), and the
// flags, whose broadcast bit says the counts and times are not known.
constexpr std::size_t kFileBytesAt = 40;
constexpr std::size_t kPacketCountAt = 56;
constexpr std::size_t kPlayTimeAt = 64;
constexpr std::size_t kSendTimeAt = 72;
constexpr std::size_t kPrerollAt = 80;
constexpr std::size_t kFlagsAt = 88;
constexpr std::uint32_t kBroadcast = 1;
constexpr std::size_t kMinPacketAt = 92;
constexpr std::size_t kMaxPacketAt = 96;
constexpr std::size_t kFilePropertiesBytes = kMaxPacketAt + 4;  // up to the fields read here
// The data object's header: its identifier, its size, the file's identifier, its packets.
constexpr std::size_t kDataPacketCountAt = 40;
constexpr std::uint64_t kTicksPerMs = 10000;

std::uint64_t littleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

std::uint64_t littleEndian(const std::uint8_t* bytes, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[i];
  return value;
}

void putLittleEndian(std::string& bytes, std::size_t at, int size, std::uint64_t value) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Calls `visit(at, objectBytes)` for every file properties object among the header objects,
// which end at `end`, in their order.
template <class Visit>
void forEachFileProperties(const std::string& header, std::uint64_t end, Visit visit) {
  for (std::uint64_t at = kHeaderObjectBytes; at + kSizeEnd <= end;) {
    const std::uint64_t objectBytes = littleEndian(header, static_cast<std::size_t>(at) + kIdBytes, 8);
    if (objectBytes < kSizeEnd || objectBytes > end - at) break;
    if (header.compare(static_cast<std::size_t>(at), kIdBytes, reinterpret_cast<const char*>(kFilePropertiesId),
                       kIdBytes) == 0)
      visit(static_cast<std::size_t>(at), objectBytes);
    at += objectBytes;
  }
}

// The bytes of a field whose length type (two bits of the packet's flags) is 0 to 3.
constexpr std::size_t kFieldBytes[] = {0, 1, 2, 4};
// The payload parsing information that tells a packet's time is a few dozen bytes at most.
constexpr std::size_t kPacketLeadBytes = 64;

// Milliseconds as the header's 100 ns units; a time past what the field holds is stated as its
// greatest rather than wrapped round to a short one.
std::uint64_t ticks(std::uint64_t milliseconds) {
  constexpr std::uint64_t kMost = UINT64_MAX / kTicksPerMs;
  return std::min(milliseconds, kMost) * kTicksPerMs;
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
  forEachFileProperties(header_, dataStart_ - kDataHeaderBytes, [&](std::size_t at, std::uint64_t objectBytes) {
    packetBytes_ = 0;
    if (objectBytes >= kFilePropertiesBytes) {
      const std::uint64_t least = littleEndian(header_, at + kMinPacketAt, 4);
      const std::uint64_t greatest = littleEndian(header_, at + kMaxPacketAt, 4);
      packetBytes_ = least == greatest && least <= kPacketLimit ? least : 0;
    }
  });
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

std::uint64_t RecordingHead::wholeBytes(std::uint64_t fileBytes) const {
  if (!cutsAtPackets() || fileBytes < dataStart_) return fileBytes;
  return dataStart_ + (fileBytes - dataStart_) / packetBytes_ * packetBytes_;
}

std::string RecordingHead::headerFor(std::uint64_t packets, std::uint64_t milliseconds) const {
  std::string header = header_;
  if (!cutsAtPackets()) return header;
  const std::uint64_t dataBytes = packets * packetBytes_;
  const std::uint64_t dataObject = dataStart_ - kDataHeaderBytes;
  forEachFileProperties(header_, dataObject, [&](std::size_t at, std::uint64_t objectBytes) {
    if (objectBytes < kFilePropertiesBytes) return;
    const std::uint64_t preroll = littleEndian(header, at + kPrerollAt, 8);
    putLittleEndian(header, at + kFileBytesAt, 8, dataStart_ + dataBytes);
    putLittleEndian(header, at + kPacketCountAt, 8, packets);
    putLittleEndian(header, at + kPlayTimeAt, 8, ticks(milliseconds + std::min(preroll, UINT64_MAX - milliseconds)));
    putLittleEndian(header, at + kSendTimeAt, 8, ticks(milliseconds));
    putLittleEndian(header, at + kFlagsAt, 4, littleEndian(header, at + kFlagsAt, 4) & ~std::uint64_t{kBroadcast});
  });
  putLittleEndian(header, static_cast<std::size_t>(dataObject) + kIdBytes, 8, kDataHeaderBytes + dataBytes);
  putLittleEndian(header, static_cast<std::size_t>(dataObject) + kDataPacketCountAt, 8, packets);
  return header;
}

std::string RecordingHead::headerWhileRecording() const {
  std::string header = header_;
  if (!cutsAtPackets()) return header;
  const std::uint64_t dataObject = dataStart_ - kDataHeaderBytes;
  forEachFileProperties(header_, dataObject, [&](std::size_t at, std::uint64_t objectBytes) {
    if (objectBytes < kFilePropertiesBytes) return;
    for (std::size_t field : {kFileBytesAt, kPacketCountAt, kPlayTimeAt, kSendTimeAt})
      putLittleEndian(header, at + field, 8, 0);
    putLittleEndian(header, at + kFlagsAt, 4, littleEndian(header, at + kFlagsAt, 4) | kBroadcast);
  });
  // A broadcast's data object may state its size as 0: not known.
  putLittleEndian(header, static_cast<std::size_t>(dataObject) + kIdBytes, 8, 0);
  putLittleEndian(header, static_cast<std::size_t>(dataObject) + kDataPacketCountAt, 8, 0);
  return header;
}

std::optional<PacketTime> asfPacketTime(const std::uint8_t* packet, std::size_t size) {
  std::size_t at = 0;
  // A first byte with its top bit set says how much error correction data comes first; any
  // other length type or opaque data is not a packet's.
  constexpr std::uint8_t kCorrected = 0x80, kCorrectionLength = 0x0F;
  if (size > 0 && (packet[0] & kCorrected)) {
    if ((packet[0] & ~(kCorrected | kCorrectionLength)) != 0) return {};
    at = 1 + (packet[0] & kCorrectionLength);
  }
  // The length type flags and the property flags; then the packet's length, its sequence and
  // its padding, each as long as its length type says.
  if (at + 2 > size) return {};
  const std::uint8_t lengthTypes = packet[at];
  at += 2;
  for (int shift : {5, 1, 3}) at += kFieldBytes[(lengthTypes >> shift) & 3];
  if (at + 6 > size) return {};
  return PacketTime{static_cast<std::uint32_t>(littleEndian(packet + at, 4)),
                    static_cast<std::uint16_t>(littleEndian(packet + at + 4, 2))};
}

void PlayTime::add(const std::uint8_t* packet, std::size_t size, bool joined, std::uint64_t arrivedMs) {
  const std::optional<PacketTime> time = asfPacketTime(packet, size);
  joined = joined || joinPending_;
  joinPending_ = joined && !time;
  if (!time) return;
  if (!inRun_) recordingFirstArrival_ = arrivedMs;
  if (!inRun_ || joined) {
    ended_ += download();
    runsBefore_ = 0;
    firstArrival_ = lastArrival_ = arrivedMs;
  } else if (time->sent < lastSent_) {
    runsBefore_ += runEnd_ - runStart_;
  }
  if (!inRun_ || joined || time->sent < lastSent_) runStart_ = runEnd_ = time->sent;
  inRun_ = true;
  lastSent_ = time->sent;
  runEnd_ = std::max<std::uint64_t>(runEnd_, std::uint64_t{time->sent} + time->lasts);
  lastArrival_ = std::max(lastArrival_, arrivedMs);
}

std::uint64_t PlayTime::download() const {
  if (!inRun_) return 0;
  const std::uint64_t sent = runsBefore_ + (runEnd_ - runStart_);
  return std::min(sent, lastArrival_ - firstArrival_ + kConnectBurstMs);
}

std::uint64_t PlayTime::milliseconds() const {
  if (!inRun_) return 0;
  // A clock that went backwards between downloads counts as no time passing.
  const std::uint64_t arrived = lastArrival_ - std::min(lastArrival_, recordingFirstArrival_);
  return std::min(ended_ + download(), arrived + kConnectBurstMs);
}

void PacketTally::wrote(const RecordingHead& head, const std::uint8_t* bytes, std::size_t size, std::uint64_t nowMs) {
  const std::uint64_t start = head.packetsStart(), packet = head.packetBytes();
  while (size > 0) {
    if (!head.cutsAtPackets() || fileBytes_ < start) {  // the header's bytes, or a stream not cut
      const std::size_t n =
          head.cutsAtPackets() ? static_cast<std::size_t>(std::min<std::uint64_t>(size, start - fileBytes_)) : size;
      fileBytes_ += n;
      bytes += n;
      size -= n;
      continue;
    }
    const std::uint64_t into = (fileBytes_ - start) % packet;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(size, packet - into));
    if (into < kPacketLeadBytes)
      packetLead_.append(reinterpret_cast<const char*>(bytes),
                         std::min(n, static_cast<std::size_t>(kPacketLeadBytes - into)));
    fileBytes_ += n;
    bytes += n;
    size -= n;
    if (into + n < packet) continue;
    time_.add(reinterpret_cast<const std::uint8_t*>(packetLead_.data()), packetLead_.size(), joinNext_, nowMs);
    packetLead_.clear();
    joinNext_ = false;
    ++packets_;
  }
}

void PacketTally::cut(const RecordingHead& head) {
  fileBytes_ = head.wholeBytes(fileBytes_);
  packetLead_.clear();
}

}  // namespace audio
