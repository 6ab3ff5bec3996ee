#include "skin/engine/data/skin_pack.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include <zlib.h>

#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/core/text_utils.h"

namespace {

constexpr char kMagic[4] = {'A', 'S', 'z', 'f'};
// Deflate's best case is 1032 output bytes per input byte; zlib's header and checksum only
// lower it.
constexpr uint64_t kMaxInflateRatio = 1032;
static_assert(MaxPackedSkinSize == 96 * 1024 * 1024, "the messages below name the limits");
static_assert(MaxSkinTextSize == 4 * 1024 * 1024);

// Reads the container straight from its bytes, so that every read is checked against the
// end and each zlib stream ends exactly where the next entry begins. One inflater and one
// counting buffer serve every entry, so an entry costs what its bytes are and no more.
class PackedReader {
 public:
  PackedReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  PackedReader(const PackedReader&) = delete;
  PackedReader& operator=(const PackedReader&) = delete;
  ~PackedReader() {
    if (started_) inflateEnd(&z_);
  }

  int32_t Int() {
    uint8_t bytes[4];
    Bytes(bytes, 4);
    return static_cast<int32_t>(static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                                static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24);
  }

  void Bytes(void* into, size_t count) {
    if (count > Remaining()) throw EInOutError("Stream read error");
    std::memcpy(into, data_ + pos_, count);
    pos_ += count;
  }

  // An entry's name. Its stated length is checked against the bound of a name and against
  // what is left before anything is allocated for it.
  std::string Name(int32_t length) {
    if (length < 0) throw Exception("Packed skin has a negative name length");
    if (length > MaxPackedNameLength)
      throw Exception("Packed skin has an entry name longer than " + std::to_string(MaxPackedNameLength) + " bytes");
    if (static_cast<size_t>(length) > Remaining()) throw EInOutError("Stream read error");
    std::string text(static_cast<size_t>(length), '\0');
    Bytes(text.data(), text.size());
    return text;
  }

  size_t Remaining() const { return size_ - pos_; }
  void Rewind() { pos_ = 0; }

  // Inflates the zlib stream at the current position, which must unpack to exactly `size`
  // bytes, and moves past it. The bytes go to `into`, which has room for `size`; without it
  // they are only counted, in a small buffer, so a stream can be checked before memory is
  // taken for it.
  void Inflate(int64_t size, uint8_t* into) {
    Start();
    z_.next_in = const_cast<Bytef*>(data_ + pos_);
    z_.avail_in = static_cast<uInt>(std::min<size_t>(size_ - pos_, std::numeric_limits<uInt>::max()));
    if (!into && size > 0 && scratch_.empty()) scratch_.resize(64 * 1024);
    // zlib refuses a null output even when no room is left, as for an empty entry.
    Bytef none = 0;
    int64_t produced = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
      const int64_t room = into ? size - produced : std::min<int64_t>(size - produced, static_cast<int64_t>(scratch_.size()));
      z_.next_out = room == 0 ? &none : into ? into + produced : scratch_.data();
      z_.avail_out = static_cast<uInt>(room);
      rc = inflate(&z_, Z_NO_FLUSH);
      produced += room - static_cast<int64_t>(z_.avail_out);
    }
    const std::string message = z_.msg ? z_.msg : "";
    const size_t consumed = static_cast<size_t>(z_.next_in - (data_ + pos_));
    const bool filled = produced == size;
    if (rc == Z_STREAM_END) {
      if (!filled) throw EInOutError("Stream read error");
      pos_ += consumed;
      return;
    }
    if (rc == Z_DATA_ERROR || rc == Z_NEED_DICT) throw Exception(message.empty() ? "data error" : message);
    // The output is full but the stream goes on, or the input ran out first.
    if (filled) throw Exception("Packed entry is larger than its size");
    throw EInOutError("Stream read error");
  }

 private:
  // The inflater is made for the first stream and reset for each next one.
  void Start() {
    if (started_) {
      if (inflateReset(&z_) != Z_OK) throw Exception("Decompression error");
      return;
    }
    z_ = z_stream{};
    if (inflateInit(&z_) != Z_OK) throw Exception("Decompression error");
    started_ = true;
  }

  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  z_stream z_{};
  bool started_ = false;
  std::vector<uint8_t> scratch_;
};

// Whether an entry is the skin's text: plain letters, so that no entry costs a call to the
// system's case mapping.
bool IsOptionsName(const std::string& name) { return efir::SameText(name, "Options.dat"); }

// What an entry holds besides its bytes: its record, its stream and their heap blocks, and
// its place in the index of entry names a skin's reader builds. Counted with the bytes, so
// that a container of millions of empty entries is refused as one of large entries is.
constexpr int64_t kEntryHolding = sizeof(TacImageItem) + sizeof(TMemoryStream) + 96;

// The magic and the entry count; the reader stands at the first entry.
int32_t ReadCount(PackedReader& in, int64_t size) {
  char magic[4] = {};
  if (size < 4) throw Exception("Loaded data is not a packed skin file");
  in.Bytes(magic, 4);
  if (std::memcmp(magic, kMagic, 4) != 0) throw Exception("Loaded data is not a packed skin file");
  const int32_t count = in.Int();
  if (count < 0) throw Exception("Packed skin has a negative entry count");
  return count;
}

// Walks the whole container, each stream unpacked and counted, not kept: refuses a damaged
// one, or one whose entries would hold more than a skin may, before memory is taken for any.
void CheckContainer(PackedReader& in, int64_t size) {
  const int32_t count = ReadCount(in, size);
  int64_t unpacked = 0;
  for (int32_t i = 0; i < count; ++i) {
    std::string name = in.Name(in.Int());
    const int32_t bytes = in.Int();
    if (bytes < 0 || bytes > MaxPackedEntrySize) throw Exception("Packed entry size out of range: " + name);
    // No zlib stream unpacks to more than about a thousand times its own length, so a size
    // the rest of the data cannot hold is refused at once.
    if (static_cast<uint64_t>(bytes) > static_cast<uint64_t>(in.Remaining()) * kMaxInflateRatio)
      throw EInOutError("Stream read error");
    if (IsOptionsName(name) && bytes > MaxSkinTextSize) throw Exception("Skin text is larger than 4 MiB");
    unpacked += bytes + kEntryHolding + static_cast<int64_t>(name.size());
    if (unpacked > MaxPackedSkinSize) throw Exception("Packed skin unpacks to more than 96 MiB");
    in.Inflate(bytes, nullptr);
  }
}

}  // namespace

void TacSkinConvertor::ReadPackedSkin() {
  ImageItems.clear();
  OptionsData.reset();
  ImageCount = 0;
  UnpackedBytesTaken = 0;
  try {
    if (!PackedData) throw EInOutError("Stream read error");
    PackedReader in(PackedData->Memory(), static_cast<size_t>(PackedData->Size()));
    CheckContainer(in, PackedData->Size());
    // Read again from the start, now kept: the check has proved every entry.
    in.Rewind();
    const int32_t count = ReadCount(in, PackedData->Size());
    ImageCount = count - 1;
    ImageItems.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
      std::string name = in.Name(in.Int());
      const int32_t size = in.Int();
      auto data = std::make_unique<TMemoryStream>();
      data->SetSize(size);
      UnpackedBytesTaken += size;
      in.Inflate(size, data->Memory());
      if (IsOptionsName(name)) {
        OptionsData = std::move(data);
      } else {
        const bool isBitmap = efir::SameText(efir::ExtractFileExt(name), ".BMP");
        ImageItems.push_back({std::move(name), isBitmap, std::move(data)});
      }
    }
  } catch (...) {
    ImageItems.clear();
    OptionsData.reset();
    ImageCount = 0;
    throw;
  }
}

void TacSkinConvertor::ClearPackedSkin() {
  while (!ImageItems.empty()) ImageItems.pop_back();
  OptionsData.reset();
  PackedData = nullptr;
  ownedData_.reset();
  ImageCount = 0;
}

void OpenPackedSkinFile(const std::string& fileName, std::unique_ptr<TacSkinConvertor>& convertor,
                        bool freeSource) {
  if (!efir::FileExists(fileName)) return;
  if (convertor)
    convertor->ClearPackedSkin();
  else
    convertor = std::make_unique<TacSkinConvertor>();
  convertor->ownedData_ = std::make_unique<TMemoryStream>();
  convertor->ownedData_->LoadFromFile(fileName, MaxSkinFileSize);
  convertor->PackedData = convertor->ownedData_.get();
  convertor->ReadPackedSkin();
  if (freeSource) {
    convertor->PackedData = nullptr;
    convertor->ownedData_.reset();
  }
}
