// An ASF file as a strict reader reads it, written here from the format rather than taken from
// the player: a file whose header is a broadcast's is read up to its last whole packet; any
// other is read as its header states it (its bytes, its packets, its data object's size), and
// a statement the file does not bear out is a fault. For the recording tests: a recording must
// read whole at every moment, and state what it holds once closed.
//
//   const asf_test::Reading read = asf_test::Read(bytes);
//   EXPECT_EQ(read.fault, "");  EXPECT_EQ(read.packets, whole packets in the file);
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace asf_test {

inline std::uint64_t LittleEndian(const std::string& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<std::uint8_t>(bytes[at + i]);
  return value;
}

struct Reading {
  std::string fault;  // empty when the file reads
  bool broadcast = false;
  std::size_t properties = 0;  // where the file properties object is
  std::size_t packetsStart = 0, packetBytes = 0;
  std::size_t packets = 0;  // those the reader reaches
  std::uint64_t sendTicks = 0, playTicks = 0, preroll = 0;  // as stated
};

inline Reading Read(const std::string& file) {
  const std::string headerId("\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
  const std::string dataId("\x36\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
  const std::string propertiesId("\xA1\xDC\xAB\x8C\x47\xA9\xCF\x11\x8E\xE4\x00\xC0\x0C\x20\x53\x65", 16);
  Reading read;
  if (file.size() < 30 || file.compare(0, 16, headerId) != 0) return {"no header object"};
  const std::uint64_t headerBytes = LittleEndian(file, 16, 8);
  if (headerBytes < 30 || headerBytes + 50 > file.size()) return {"no whole header and data object head"};
  const std::size_t dataAt = static_cast<std::size_t>(headerBytes);
  for (std::size_t at = 30; at + 24 <= dataAt;) {
    const std::uint64_t objectBytes = LittleEndian(file, at + 16, 8);
    if (objectBytes < 24 || objectBytes > dataAt - at) return {"a header object overruns the header"};
    if (file.compare(at, 16, propertiesId) == 0 && objectBytes >= 104) read.properties = at;
    at += static_cast<std::size_t>(objectBytes);
  }
  if (read.properties == 0) return {"no file properties"};
  const std::size_t p = read.properties;
  read.broadcast = LittleEndian(file, p + 88, 4) & 1;
  read.packetBytes = static_cast<std::size_t>(LittleEndian(file, p + 92, 4));
  if (read.packetBytes == 0 || read.packetBytes != LittleEndian(file, p + 96, 4)) return {"packets of no one size"};
  if (file.compare(dataAt, 16, dataId) != 0) return {"no data object after the header"};
  read.packetsStart = dataAt + 50;
  read.sendTicks = LittleEndian(file, p + 72, 8);
  read.playTicks = LittleEndian(file, p + 64, 8);
  read.preroll = LittleEndian(file, p + 80, 8);
  const std::size_t whole = (file.size() - read.packetsStart) / read.packetBytes;
  if (read.broadcast) {
    read.packets = whole;
    return read;
  }
  const std::uint64_t stated = LittleEndian(file, p + 56, 8);
  if (LittleEndian(file, p + 40, 8) != file.size()) read.fault = "the file's bytes are not those stated";
  else if (LittleEndian(file, dataAt + 40, 8) != stated) read.fault = "the data object states other packets";
  else if (LittleEndian(file, dataAt + 16, 8) != 50 + stated * read.packetBytes) read.fault = "the data object's size";
  else if (stated > whole) read.fault = "states packets the file does not hold";
  read.packets = static_cast<std::size_t>(std::min<std::uint64_t>(stated, whole));
  return read;
}

}  // namespace asf_test
