#include "skin/engine/manager/skin_pictures.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <vector>

#include "framework/core/exceptions.h"
#include "framework/core/file_handle.h"
#include "framework/core/files.h"
#include "framework/core/streams.h"
#include "framework/core/text_utils.h"
#include "framework/graphics/picture_png.h"
#include "framework/graphics/picture_raster.h"
#include "skin/engine/manager/png_graphic.h"

namespace efir::skin {
namespace {

using PictureFile = TSkinSource::PictureFile;

// ---------------------------------------------------------------- what a name resolves to

// The path as the file system reads it: both slashes one separator, "." steps dropped, a step
// back taking the step before it (the system does so before it looks for a folder), plain
// letters in upper case. Other spellings of one file (short names, links) are found by
// the file's identity.
std::string PlainSpelling(std::string_view path) {
  size_t lead = 0;  // a share's or a root's separators are kept as they are
  while (lead < path.size() && (path[lead] == '\\' || path[lead] == '/')) ++lead;
  std::vector<std::string> steps;
  std::string step;
  auto end = [&] {
    if (step == "..") {
      if (!steps.empty() && steps.back() != ".." && !Contains(steps.back(), ":"))
        steps.pop_back();
      else
        steps.push_back(step);
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    step.clear();
  };
  for (char c : path.substr(lead)) {
    if (c == '\\' || c == '/')
      end();
    else
      step += UpperLatin(c);
  }
  end();
  std::string plain(lead, '\\');
  for (size_t i = 0; i < steps.size(); ++i) plain += (i > 0 ? "\\" : "") + steps[i];
  return plain;
}

PictureFile ResolveFile(const std::string& path, const std::string& plain) {
  PictureFile file;
  if (!efir::FileExists(path)) return file;
  file.Key = FileIdentity(path);
  file.Shared = true;
  file.Png = Contains(plain.substr(plain.rfind('\\') + 1), ".PNG");
  file.Path = path;
  return file;
}

PictureFile ResolveEntry(const TSkinSource& source, const std::string& name) {
  PictureFile file;
  file.Entry = source.PackedPicture(name);
  if (!file.Entry) return file;
  const auto index = static_cast<size_t>(file.Entry - source.Packed->ImageItems.data());
  file.Key = "E" + std::to_string(index);
  file.Shared = !source.SharedAs.empty();
  if (file.Shared) file.Key = source.SharedAs + "|" + file.Key;
  file.Png = Contains(AnsiUpperCase(name), ".PNG");
  return file;
}

// ---------------------------------------------------------------- pictures shared by managers

// Decoded pictures of skin files, by what they come from and the form kept, for as long as a
// manager holds them, with what each took at its peak (which every manager that takes it
// from here is charged, as it would be for a decode of its own).
template <class Picture>
class SharedShelf {
 public:
  std::shared_ptr<Picture> Find(const std::string& key, int64_t& peak) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = kept_.find(key);
    if (found == kept_.end()) return nullptr;
    peak = found->second.Peak;
    return found->second.Held.lock();
  }
  void Put(const std::string& key, const std::shared_ptr<Picture>& picture, int64_t peak) {
    std::lock_guard<std::mutex> lock(mutex_);
    kept_[key] = {picture, peak};
    if (kept_.size() < pruneAt_) return;
    // What no manager holds any more goes, at most as often as the shelf doubles.
    for (auto it = kept_.begin(); it != kept_.end();)
      it = it->second.Held.expired() ? kept_.erase(it) : std::next(it);
    pruneAt_ = std::max<size_t>(64, 2 * kept_.size());
  }

 private:
  struct Kept {
    std::weak_ptr<Picture> Held;
    int64_t Peak = 0;
  };
  std::mutex mutex_;
  std::map<std::string, Kept> kept_;
  size_t pruneAt_ = 64;
};

template <class Picture>
SharedShelf<Picture>& Shelf() {
  static SharedShelf<Picture> shelf;
  return shelf;
}

int64_t decodes = 0;

// Takes a form of the picture from the shelf when another manager holds it, charging the
// source as its own decode would; else makes it (make(peak) says what it took at its peak)
// and puts it there.
template <class Picture, class Make>
std::shared_ptr<Picture> Shared(const TSkinSource& source, const PictureFile& file, const std::string& key, Make make,
                                void (*hold)(const TSkinSource&, const Picture&)) {
  int64_t peak = 0;
  if (file.Shared)
    if (std::shared_ptr<Picture> kept = Shelf<Picture>().Find(key, peak)) {
      CheckRoom(source, peak);
      hold(source, *kept);
      return kept;
    }
  std::shared_ptr<Picture> made = make(peak);
  if (made && file.Shared) Shelf<Picture>().Put(key, made, peak);
  return made;
}

// ---------------------------------------------------------------- sizes and room

static_assert(MaxDecodedSkinSize == 512 * 1024 * 1024, "the messages below name the limit");
static_assert(MaxSkinPictureBytes == 64 * 1024 * 1024, "the message below names the limit");

int64_t RowBytes(uint64_t width, int bits) { return static_cast<int64_t>((width * static_cast<uint64_t>(bits) + 31) / 32 * 4); }

// Rows of `rowBytes` times `height`, held just past the bound when more (no overflow).
int64_t AreaBytes(int64_t rowBytes, uint64_t height) {
  if (rowBytes > 0 && height > static_cast<uint64_t>(MaxDecodedSkinSize / rowBytes)) return MaxDecodedSkinSize + 1;
  return rowBytes * static_cast<int64_t>(height);
}

int64_t PictureBytes(const TBitmap& picture) {
  const int bits = picture.PixelFormat() == pf1bit ? 1 : picture.PixelFormat() == pf8bit ? 8
                   : picture.PixelFormat() == pf24bit ? 24 : 32;
  return RowBytes(static_cast<uint64_t>(picture.Width()), bits) * picture.Height();
}

int64_t Bytes24(const TBitmap& picture) { return RowBytes(static_cast<uint64_t>(picture.Width()), 24) * picture.Height(); }

uint32_t BigEndian(const uint8_t* p, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
  return value;
}

// A size past the bound held just past it, so that sums of them cannot overflow.
int64_t BoundedBytes(uint64_t bytes) {
  return bytes > static_cast<uint64_t>(MaxDecodedSkinSize) ? MaxDecodedSkinSize + 1 : static_cast<int64_t>(bytes);
}

// What decoding a picture will take at its peak, from its header alone: a PNG in 32 bits a
// pixel, a Windows bitmap in the 24 or 32 its decoder keeps whatever the file's depth and the
// band of rows the system converts at a time, a JPEG in 24 and, for a file that keeps every
// block's coefficients until its last scan, those too; 0 when the header says nothing (the
// decoder refuses such bytes, or bounds the sides itself).
int64_t StatedBytes(const uint8_t* data, size_t size) {
  if (size >= 24 && std::memcmp(data, "\x89PNG", 4) == 0)
    return AreaBytes(RowBytes(BigEndian(data + 16, 4), 32), BigEndian(data + 20, 4));
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return BoundedBytes(static_cast<uint64_t>(BitmapFileBytes(data, size)));
  if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8) {
    const JpegLayout layout = ReadJpegLayout(data, size);
    return BoundedBytes(layout.PictureBytes() + layout.CoefficientBytes());
  }
  return 0;
}

// The first bytes of a file hold a PNG's or a bitmap's header whole.
constexpr size_t kHeaderBytes = 1024;

// What a decode may still take, its peak counted: the room both bounds leave.
uint64_t Room(const TSkinSource& source) {
  return static_cast<uint64_t>(std::max<int64_t>(
      0, std::min(MaxSkinPictureBytes - source.Decoded.PictureBytes, MaxDecodedSkinSize - source.Decoded.Bytes)));
}

// Counts a picture the source now holds against the skin's decoded total.
void Hold(const TSkinSource& source, const TBitmap& picture) {
  CheckRoom(source, PictureBytes(picture));
  source.Decoded.Bytes += PictureBytes(picture);
  source.Decoded.PictureBytes += PictureBytes(picture);
}

void HoldJpeg(const TSkinSource& source, const TJPEGImage& jpeg) { Hold(source, jpeg.Bitmap()); }

// Hands the whole file's or entry's bytes to use(data, size).
template <class Use>
void ReadWhole(const PictureFile& file, Use use) {
  if (file.Entry) {
    use(file.Entry->Data->Memory(), static_cast<size_t>(file.Entry->Data->Size()));
    return;
  }
  TMemoryStream bytes;
  bytes.LoadFromFile(file.Path, MaxSkinFileSize);
  use(bytes.Memory(), static_cast<size_t>(bytes.Size()));
}

// The first bytes of a file, as many as a PNG's or a bitmap's header takes.
std::vector<uint8_t> FileHead(const std::string& path) {
  TFileStream stream(path, TFileStream::fmOpenRead);
  const int64_t size = stream.Size();
  if (size > MaxSkinFileSize)
    throw EInOutError("File \"" + path + "\" is larger than " + std::to_string(MaxSkinFileSize) + " bytes");
  std::vector<uint8_t> head(static_cast<size_t>(std::min<int64_t>(size, kHeaderBytes)));
  head.resize(stream.Read(head.data(), head.size()));
  return head;
}

// As ReadWhole, but a file whose first bytes are not of the kind its decoder reads is handed
// over as those bytes alone, for the decoder to refuse as it would the whole file.
template <class Use>
void ReadDecodable(const PictureFile& file, Use use) {
  if (!file.Entry) {
    const std::vector<uint8_t> head = FileHead(file.Path);
    const bool png = head.size() >= 4 && std::memcmp(head.data(), "\x89PNG", 4) == 0;
    const bool bitmap = head.size() >= 2 && head[0] == 'B' && head[1] == 'M';
    if (file.Png ? !png : !bitmap) return use(head.data(), head.size());
  }
  ReadWhole(file, use);
}

// Decodes a picture by the kind its name says: PNG into 32 bits with alpha, anything else as
// a Windows bitmap; `peak` is what it was judged to take.
std::unique_ptr<TBitmap> LoadPicture(const TSkinSource& source, const PictureFile& file, int64_t& peak) {
  auto bitmap = std::make_unique<TBitmap>();
  ReadDecodable(file, [&](const uint8_t* data, size_t size) {
    peak = StatedBytes(data, size);
    CheckRoom(source, peak);
    ++source.Decoded.Decodes;
    ++decodes;
    // Whatever its header made of it, the decode itself takes no more than the room left.
    if (file.Png)
      DecodePng(data, size, *bitmap, kMaxPictureSide, Room(source));  // straight into the skin's picture
    else
      bitmap->LoadFromMemory(data, size, Room(source));
  });
  if (file.Png) ClearWhiteTransparentPixels(bitmap.get());
  Hold(source, *bitmap);
  return bitmap;
}

// The form of the picture `file` kept under `form`, from the source's own pictures first.
template <class Make>
std::shared_ptr<TBitmap> BitmapForm(const TSkinSource& source, const PictureFile& file, const char* form, Make make) {
  const std::string key = file.Key + (file.Png ? "|PNG|" : "|BMP|") + form;
  auto& pictures = source.Decoded.Bitmaps;
  if (auto found = pictures.find(key); found != pictures.end()) return found->second;
  std::shared_ptr<TBitmap> picture = Shared<TBitmap>(source, file, key, make, Hold);
  pictures.emplace(key, picture);
  return picture;
}

}  // namespace

// The file as the system knows it, and as it is now: volume, index, size and last write.
std::string FileIdentity(const std::string& path) {
  efir::FileHandle file = efir::FileHandle::Open(path, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                 OPEN_EXISTING);
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(file.Get(), &info)) return "P" + PlainSpelling(path);
  char text[96];
  std::snprintf(text, sizeof text, "F%08lx:%08lx%08lx:%08lx%08lx:%08lx%08lx", info.dwVolumeSerialNumber,
                info.nFileIndexHigh, info.nFileIndexLow, info.nFileSizeHigh, info.nFileSizeLow,
                info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
  return text;
}

const PictureFile& ResolvePicture(const TSkinSource& source, const std::string& name) {
  // A container's entries are found by their exact names; a file by its spelling as the file
  // system reads it, and that spelling resolved once.
  const bool file = !source.Packed;
  const std::string path = !file ? name : Contains(name, ":") && !source.InSkinFolderOnly ? name : source.SkinPath + name;
  std::string spelling = file ? PlainSpelling(path) : name;
  auto& files = source.Decoded.Files;
  if (auto found = files.find(spelling); found != files.end()) return found->second;
  PictureFile resolved = file ? ResolveFile(path, spelling) : ResolveEntry(source, name);
  return files.emplace(std::move(spelling), std::move(resolved)).first->second;
}

int64_t StatedPictureBytes(const PictureFile& file) {
  if (file.Entry) return StatedBytes(file.Entry->Data->Memory(), static_cast<size_t>(file.Entry->Data->Size()));
  const std::vector<uint8_t> head = FileHead(file.Path);
  if (head.size() < 2 || head[0] != 0xFF || head[1] != 0xD8) return StatedBytes(head.data(), head.size());
  int64_t stated = 0;
  ReadWhole(file, [&](const uint8_t* data, size_t bytes) { stated = StatedBytes(data, bytes); });
  return stated;
}

void CheckRoom(const TSkinSource& source, int64_t bytes) {
  if (source.Decoded.PictureBytes + bytes > MaxSkinPictureBytes)
    throw Exception("Skin pictures decode to more than 64 MiB");
  if (source.Decoded.Bytes + bytes > MaxDecodedSkinSize) throw Exception("Skin pictures decode to more than 512 MiB");
}

std::shared_ptr<TBitmap> SharedPicture(const TSkinSource& source, const std::string& name, bool as24bit) {
  const PictureFile& file = ResolvePicture(source, name);
  if (file.Key.empty()) return nullptr;
  std::shared_ptr<TBitmap> decoded = BitmapForm(source, file, "decoded", [&](int64_t& peak) {
    return std::shared_ptr<TBitmap>(LoadPicture(source, file, peak));
  });
  if (!as24bit || !decoded || decoded->Empty() || decoded->PixelFormat() == pf24bit) return decoded;
  return BitmapForm(source, file, "24", [&](int64_t& peak) {
    peak = Bytes24(*decoded);
    CheckRoom(source, peak);
    auto copy = std::make_shared<TBitmap>();
    copy->Assign(*decoded);
    copy->SetPixelFormat(pf24bit);
    Hold(source, *copy);
    return copy;
  });
}

std::shared_ptr<TBitmap> SharedMasterPicture(const TSkinSource& source, const std::string& name) {
  const PictureFile& file = ResolvePicture(source, name);
  if (file.Key.empty()) return nullptr;
  return BitmapForm(source, file, "master", [&](int64_t& peak) {
    std::shared_ptr<TBitmap> kept = LoadPicture(source, file, peak);
    if (kept->Empty() || kept->PixelFormat() == pf24bit) return kept;
    // Converted beside the decoded picture, which then goes.
    const int64_t decoded = PictureBytes(*kept);
    CheckRoom(source, Bytes24(*kept));
    peak = std::max(peak, decoded + Bytes24(*kept));
    kept->SetPixelFormat(pf24bit);
    source.Decoded.Bytes += PictureBytes(*kept) - decoded;
    source.Decoded.PictureBytes += PictureBytes(*kept) - decoded;
    return kept;
  });
}

std::shared_ptr<TJPEGImage> SharedJpeg(const TSkinSource& source, const std::string& name) {
  const PictureFile& file = ResolvePicture(source, name);
  auto& jpegs = source.Decoded.Jpegs;
  if (file.Key.empty()) return nullptr;
  if (auto found = jpegs.find(file.Key); found != jpegs.end()) return found->second;
  auto jpeg = Shared<TJPEGImage>(source, file, file.Key + "|JPEG", [&](int64_t& peak) {
    auto made = std::make_shared<TJPEGImage>();
    ReadWhole(file, [&](const uint8_t* data, size_t size) {
      peak = StatedBytes(data, size);
      CheckRoom(source, peak);
      ++source.Decoded.Decodes;
      ++decodes;
      // Whatever its header made of it, the decode itself takes no more than the room left.
      made->SetMostDecodeMemory(Room(source));
      made->LoadFromMemory(data, size);
    });
    Hold(source, made->Bitmap());
    return made;
  }, HoldJpeg);
  jpegs.emplace(file.Key, jpeg);
  return jpeg;
}

std::shared_ptr<TBitmap> SharedJpegTexture(const TSkinSource& source, const std::string& name, const TJPEGImage& jpeg) {
  const PictureFile& file = ResolvePicture(source, name);
  auto& textures = source.Decoded.JpegTextures;
  if (auto found = textures.find(file.Key); found != textures.end()) return found->second;
  auto texture = Shared<TBitmap>(source, file, file.Key + "|JPEG|texture", [&](int64_t& peak) {
    peak = RowBytes(static_cast<uint64_t>(jpeg.Width()), 24) * jpeg.Height();
    CheckRoom(source, peak);
    auto made = std::make_shared<TBitmap>();
    made->Assign(jpeg.Bitmap());
    made->SetPixelFormat(pf24bit);
    Hold(source, *made);
    return made;
  }, Hold);
  textures.emplace(file.Key, texture);
  return texture;
}

int64_t SkinPictureDecodes() { return decodes; }

}  // namespace efir::skin
