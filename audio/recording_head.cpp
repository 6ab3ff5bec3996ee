#include "audio/recording_head.h"

#include <algorithm>
#include <iterator>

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
constexpr std::size_t kMaxBitRateAt = 100;  // bits a second, of every stream together
constexpr std::size_t kFilePropertiesBytes = kMaxPacketAt + 4;  // up to the fields read here
// A stream properties object: the kind of its stream, the length of what that kind says, its
// flags (whose low seven bits number the stream), then what the kind says: for sound, the
// wave format, whose average bytes a second stand 8 bytes in.
constexpr std::uint8_t kStreamPropertiesId[kIdBytes] = {0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                                        0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr std::uint8_t kAudioMediaId[kIdBytes] = {0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11,
                                                  0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};
constexpr std::size_t kStreamTypeAt = 24;
constexpr std::size_t kTypeDataLengthAt = 64;
constexpr std::size_t kStreamFlagsAt = 72;
constexpr std::size_t kTypeDataAt = 78;
constexpr std::size_t kAverageBytesAt = kTypeDataAt + 8;
// The data object's header: its identifier, its size, the file's identifier, its packets.
constexpr std::size_t kDataPacketCountAt = 40;
constexpr std::uint64_t kTicksPerMs = 10000;

std::uint64_t littleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

void putLittleEndian(std::string& bytes, std::size_t at, int size, std::uint64_t value) {
  for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i));
}

// Calls `visit(at, objectBytes)` for every header object of identifier `id` among those that
// end at `end`, in their order.
template <class Visit>
void forEachObject(const std::string& header, std::uint64_t end, const std::uint8_t (&id)[kIdBytes], Visit visit) {
  for (std::uint64_t at = kHeaderObjectBytes; at + kSizeEnd <= end;) {
    const std::uint64_t objectBytes = littleEndian(header, static_cast<std::size_t>(at) + kIdBytes, 8);
    if (objectBytes < kSizeEnd || objectBytes > end - at) break;
    if (header.compare(static_cast<std::size_t>(at), kIdBytes, reinterpret_cast<const char*>(id), kIdBytes) == 0)
      visit(static_cast<std::size_t>(at), objectBytes);
    at += objectBytes;
  }
}

template <class Visit>
void forEachFileProperties(const std::string& header, std::uint64_t end, Visit visit) {
  forEachObject(header, end, kFilePropertiesId, visit);
}

// Milliseconds as the header's 100 ns units; a time past what the field holds is stated as its
// greatest rather than wrapped round to a short one.
std::uint64_t ticks(std::uint64_t milliseconds) {
  constexpr std::uint64_t kMost = UINT64_MAX / kTicksPerMs;
  return std::min(milliseconds, kMost) * kTicksPerMs;
}

// A little-endian field of 0, 1, 2 or 4 bytes (its length type, the low two bits of
// `lengthType`) at `at`, moving past it; false when it does not end by `end`.
bool readField(const std::uint8_t* bytes, std::size_t& at, std::size_t end, unsigned lengthType,
               std::uint32_t& value) {
  constexpr std::size_t kBytes[] = {0, 1, 2, 4};
  const std::size_t n = kBytes[lengthType & 3];
  if (at > end || n > end - at) return false;
  value = 0;
  for (std::size_t i = n; i > 0; --i) value = value << 8 | bytes[at + i - 1];
  at += n;
  return true;
}

// A packet has at most 63 payloads (six bits count them).
constexpr unsigned kMostPayloads = 64;

// Where a packet's payloads lie, as its payload parsing information says: from `at` to `end`
// (its padding left out), how many, and the length types of their fields.
struct PayloadLayout {
  std::size_t at = 0, end = 0;
  bool multiple = false;
  unsigned count = 1, payloadLengthType = 0;
  std::uint8_t properties = 0;
};

bool readParsingInformation(const std::uint8_t* packet, std::size_t size, PayloadLayout& layout) {
  std::size_t at = 0;
  // A first byte with its top bit set says how much error correction data comes first; any
  // other length type or opaque data is not a packet's.
  constexpr std::uint8_t kCorrected = 0x80, kCorrectionLength = 0x0F;
  if (size > 0 && (packet[0] & kCorrected)) {
    if ((packet[0] & ~(kCorrected | kCorrectionLength)) != 0) return false;
    at = 1 + (packet[0] & kCorrectionLength);
  }
  // The length types, the property flags (the length types of each payload's fields), the
  // packet's length, sequence and padding, then its send time and duration.
  if (at + 2 > size) return false;
  const std::uint8_t lengthTypes = packet[at];
  layout.properties = packet[at + 1];
  at += 2;
  std::uint32_t length = 0, sequence = 0, padding = 0;
  if (!readField(packet, at, size, lengthTypes >> 5, length) || !readField(packet, at, size, lengthTypes >> 1, sequence) ||
      !readField(packet, at, size, lengthTypes >> 3, padding) || size - at < 6)
    return false;
  at += 6;
  std::size_t end = length == 0 || length > size ? size : length;
  if (end < at || padding > end - at) return false;
  layout.end = end - padding;
  layout.multiple = lengthTypes & 1;
  if (layout.multiple) {
    if (at >= layout.end) return false;
    layout.count = packet[at] & 0x3F;
    layout.payloadLengthType = packet[at] >> 6;
    ++at;
  }
  layout.at = at;
  return true;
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
  if (kind_ == Kind::Asf && headerComplete() && packetBytes_ == 0) {
    readPacketSize();
    readByteRates();
  }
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

// What a second of each stream's sound takes, as the header states it; the last statement of a
// stream counts, as the decoder reads them.
void RecordingHead::readByteRates() {
  const std::uint64_t end = dataStart_ - kDataHeaderBytes;
  forEachFileProperties(header_, end, [&](std::size_t at, std::uint64_t objectBytes) {
    if (objectBytes >= kMaxBitRateAt + 4)
      fileBytesPerSecond_ = static_cast<std::uint32_t>(littleEndian(header_, at + kMaxBitRateAt, 4) / 8);
  });
  forEachObject(header_, end, kStreamPropertiesId, [&](std::size_t at, std::uint64_t objectBytes) {
    if (objectBytes < kAverageBytesAt + 4 || littleEndian(header_, at + kTypeDataLengthAt, 4) < 12 ||
        header_.compare(at + kStreamTypeAt, kIdBytes, reinterpret_cast<const char*>(kAudioMediaId), kIdBytes) != 0)
      return;
    const std::size_t stream = littleEndian(header_, at + kStreamFlagsAt, 2) & 0x7F;
    streamBytesPerSecond_[stream] = static_cast<std::uint32_t>(littleEndian(header_, at + kAverageBytesAt, 4));
  });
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

std::uint32_t RecordingHead::bytesPerSecond(unsigned stream) const {
  const std::uint32_t stated = stream < std::size(streamBytesPerSecond_) ? streamBytesPerSecond_[stream] : 0;
  return stated > 0 ? stated : fileBytesPerSecond_;
}

bool forEachAsfPayload(const std::uint8_t* packet, std::size_t size,
                       const std::function<void(unsigned stream, std::uint64_t bytes)>& payload) {
  PayloadLayout layout;
  if (!readParsingInformation(packet, size, layout)) return false;
  // Checked whole before any is told.
  struct Found {
    unsigned stream;
    std::uint64_t bytes;
  } found[kMostPayloads];
  std::size_t at = layout.at;
  const std::size_t end = layout.end;
  for (unsigned i = 0; i < layout.count; ++i) {
    if (at >= end) return false;
    const unsigned stream = packet[at++] & 0x7F;
    std::uint32_t object = 0, offset = 0, replicated = 0, bytes = 0;
    if (!readField(packet, at, end, layout.properties >> 4, object) ||
        !readField(packet, at, end, layout.properties >> 2, offset) ||
        !readField(packet, at, end, layout.properties, replicated) || replicated > end - at)
      return false;
    at += replicated;
    if (!layout.multiple)
      bytes = static_cast<std::uint32_t>(end - at);
    else if (!readField(packet, at, end, layout.payloadLengthType, bytes))
      return false;
    if (bytes > end - at) return false;
    found[i] = {stream, bytes};
    // A compressed payload: its media objects, each after its length byte.
    if (replicated == 1) {
      std::uint64_t sound = 0;
      for (std::size_t sub = at; sub < at + bytes; sub += 1 + std::size_t{packet[sub]}) sound += packet[sub];
      found[i].bytes = std::min<std::uint64_t>(sound, bytes);
    }
    at += bytes;
  }
  for (unsigned i = 0; i < layout.count; ++i) payload(found[i].stream, found[i].bytes);
  return true;
}

void PacketTally::wrote(const RecordingHead& head, const std::uint8_t* bytes, std::size_t size) {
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
    packet_.append(reinterpret_cast<const char*>(bytes), n);
    fileBytes_ += n;
    bytes += n;
    size -= n;
    if (into + n < packet) continue;
    forEachAsfPayload(reinterpret_cast<const std::uint8_t*>(packet_.data()), packet_.size(),
                      [&](unsigned stream, std::uint64_t sound) {
                        soundBytes_[stream] += sound;
                        bytesPerSecond_[stream] = head.bytesPerSecond(stream);
                      });
    packet_.clear();
    ++packets_;
  }
}

void PacketTally::cut(const RecordingHead& head) {
  fileBytes_ = head.wholeBytes(fileBytes_);
  packet_.clear();
}

std::uint64_t PacketTally::milliseconds() const {
  std::uint64_t longest = 0;
  for (std::size_t stream = 0; stream < std::size(soundBytes_); ++stream) {
    if (bytesPerSecond_[stream] == 0) continue;
    // Whole milliseconds of at most 2^64 bytes: no product that overflows.
    const std::uint64_t bytes = soundBytes_[stream], rate = bytesPerSecond_[stream];
    longest = std::max(longest, bytes / rate * 1000 + bytes % rate * 1000 / rate);
  }
  return longest;
}

}  // namespace audio
