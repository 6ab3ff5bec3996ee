#include "skin/engine/manager/skin_pictures.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "framework/core/text_utils.h"
#include "framework/graphics/picture_png.h"
#include "framework/graphics/picture_raster.h"
#include "skin/engine/manager/file_identity.h"
#include "skin/engine/manager/folder_listings.h"
#include "skin/engine/manager/picture_budget.h"
#include "skin/engine/manager/picture_names.h"
#include "skin/engine/manager/picture_reading.h"
#include "skin/engine/manager/png_graphic.h"
#include "skin/engine/manager/shared_pictures.h"

namespace efir::skin {
namespace {

using PictureFile = TSkinSource::PictureFile;

// The master bitmap's transparent colour.
constexpr TColor kMasterKeyColor = 0xFF00FF;

// Counted for tests: every picture file a source decoded.
int64_t decodes = 0;

// ---------------------------------------------------------------- what a name resolves to

// A file that the source has not resolved under another spelling is opened once, by its name
// on the disk (as spelled in a folder of no other name): its size and first bytes come from
// that one opening. It is known by its folder and its long name (one not read whole, by the
// system's identity of it); a name its folder does not list, or a file the system cannot open
// (a folder, a name it refuses) is a missing picture.
const PictureFile* ResolveFile(const TSkinSource& source, const std::string& path, const std::string& plain) {
  const std::optional<OnDisk> found = FindOnDisk(source, path, plain);
  if (!found) return nullptr;
  auto& files = source.Decoded.Files;
  if (auto known = files.find("F" + found->Plain); known != files.end()) return &known->second;
  PictureFile file;
  file.Key = "F" + found->Plain;
  file.Png = Contains(plain.substr(plain.rfind('\\') + 1), ".PNG");
  file.Path = found->Path;
  FileHandle handle = ReadFirstBytes(source, file);
  if (!handle.IsOpen()) return nullptr;
  if (!file.Whole) {
    // A file not read whole is read and hashed whole when it is decoded: names that lead to one
    // such file (links, hard or symbolic) are that one file, known by the identity the system
    // gives it. Asked of these alone.
    if (std::string identity = FileIdentity(handle.Get()); !identity.empty()) {
      file.Key = std::move(identity);
      if (auto known = files.find(file.Key); known != files.end()) return &known->second;
    }
  }
  return &files.emplace(file.Key, std::move(file)).first->second;
}

const PictureFile* ResolveEntry(const TSkinSource& source, const std::string& name) {
  const TacImageItem* entry = source.PackedPicture(name);
  if (!entry) return nullptr;
  const auto index = static_cast<size_t>(entry - source.Packed->ImageItems.data());
  PictureFile file;
  file.Key = "E" + std::to_string(index);
  file.Entry = entry;
  file.Png = Contains(AnsiUpperCase(name), ".PNG");
  return &source.Decoded.Files.try_emplace(file.Key, std::move(file)).first->second;
}

// ---------------------------------------------------------------- the forms a picture is kept in

// What the file's bytes are, read whole (into `bytes`) the first time a form of its pictures is
// asked for that the source does not hold yet: the key other managers know those pictures by.
const std::string& Content(const TSkinSource& source, const PictureFile& file, std::optional<WholeBytes>& bytes) {
  PictureFile& own = source.Decoded.Files.at(file.Key);
  if (own.Content.empty()) {
    if (!bytes) bytes.emplace(file);
    own.Content = ContentDigest(bytes->Data(), bytes->Size());
  }
  return own.Content;
}

// Whether the first bytes are of the kind the file's decoder reads: a file that is not is
// refused from them alone, without reading the rest.
bool Decodable(const PictureFile& file) {
  const auto [head, size] = FirstBytes(file);
  const bool png = size >= 4 && std::memcmp(head, "\x89PNG", 4) == 0;
  const bool bitmap = size >= 2 && head[0] == 'B' && head[1] == 'M';
  return file.Png ? png : bitmap;
}

// Counts a decode of a picture file, the source's and the process's.
void CountDecode(const TSkinSource& source) {
  ++source.Decoded.Decodes;
  ++decodes;
}

// Decodes a picture by the kind its name says: PNG into 32 bits with alpha, anything else as
// a Windows bitmap; `peak` is what it was judged to take.
std::unique_ptr<TBitmap> LoadPicture(const TSkinSource& source, const PictureFile& file, const uint8_t* data, size_t size,
                                     int64_t& peak) {
  auto bitmap = std::make_unique<TBitmap>();
  peak = ReserveDecode(source, data, size);
  CountDecode(source);
  // Whatever its header made of it, the decode itself takes no more than the room left.
  if (file.Png)
    DecodePng(data, size, *bitmap, kMaxPictureSide, Room(source));  // straight into the skin's picture
  else
    bitmap->LoadFromMemory(data, size, Room(source));
  if (file.Png) ClearWhiteTransparentPixels(bitmap.get());
  Hold(source, *bitmap);
  return bitmap;
}

// The form of the picture `file` kept under `form`, from the source's own pictures first,
// then from another manager's; make(bytes, peak) makes it from the file's whole bytes.
template <class Make>
std::shared_ptr<TBitmap> BitmapForm(const TSkinSource& source, const PictureFile& file, const char* form, Make make) {
  const std::string kind = std::string(file.Png ? "|PNG|" : "|BMP|") + form;
  auto& pictures = source.Decoded.Bitmaps;
  if (auto found = pictures.find(file.Key + kind); found != pictures.end()) return found->second;
  std::shared_ptr<TBitmap> picture;
  if (!Decodable(file)) {
    // Refused by its decoder from its first bytes, as it would refuse the whole file.
    const auto [head, size] = FirstBytes(file);
    int64_t peak = 0;
    picture = make(head, size, peak);
  } else {
    std::optional<WholeBytes> bytes;
    picture = Shared<TBitmap>(source, Content(source, file, bytes) + kind, [&](int64_t& peak) {
      if (!bytes) bytes.emplace(file);
      return make(bytes->Data(), bytes->Size(), peak);
    }, Hold);
  }
  pictures.emplace(file.Key + kind, picture);
  return picture;
}

}  // namespace

void ExpectPictures(const TSkinSource& source, const std::set<std::string>& names) {
  if (source.Packed) return;
  std::set<std::string> plains;
  for (const std::string& name : names) plains.insert(PicturePath(source, name).second);
  ExpectNames(source, plains);
}

const PictureFile& ResolvePicture(const TSkinSource& source, const std::string& name) {
  static const PictureFile missing;
  // A container's entries are found by their exact names; a file by its spelling as the file
  // system reads it, and that spelling resolved once.
  const bool file = !source.Packed;
  auto [path, spelling] = file ? PicturePath(source, name) : std::pair{name, name};
  if (spelling.empty()) return missing;  // no file of the skin can be named so
  auto& spellings = source.Decoded.Spellings;
  auto found = spellings.find(spelling);
  if (found == spellings.end()) {
    const PictureFile* resolved = file ? ResolveFile(source, path, spelling) : ResolveEntry(source, name);
    found = spellings.emplace(std::move(spelling), resolved ? resolved->Key : std::string()).first;
  }
  if (found->second.empty()) return missing;
  return source.Decoded.Files.at(found->second);
}

int64_t StatedPictureBytes(const PictureFile& file) {
  // A JPEG's first scan, which tells whether its decoder keeps every block's coefficients, lies
  // in its first bytes; one whose header runs past them says nothing here and is judged as it
  // is decoded, from the bytes read whole for that, not read whole once more beforehand.
  const auto [head, size] = FirstBytes(file);
  return StatedBytes(head, size);
}

std::shared_ptr<TBitmap> SharedPicture(const TSkinSource& source, const std::string& name, bool as24bit) {
  const PictureFile& file = ResolvePicture(source, name);
  if (file.Key.empty()) return nullptr;
  std::shared_ptr<TBitmap> decoded = BitmapForm(source, file, "decoded", [&](const uint8_t* data, size_t size, int64_t& peak) {
    return std::shared_ptr<TBitmap>(LoadPicture(source, file, data, size, peak));
  });
  if (!as24bit || !decoded || decoded->Empty() || decoded->PixelFormat() == pf24bit) return decoded;
  return BitmapForm(source, file, "24", [&](const uint8_t*, size_t, int64_t& peak) {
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
  return BitmapForm(source, file, "master", [&](const uint8_t* data, size_t size, int64_t& peak) {
    std::shared_ptr<TBitmap> kept = LoadPicture(source, file, data, size, peak);
    if (!kept->Empty() && kept->PixelFormat() != pf24bit) {
      // Converted beside the decoded picture, which then goes.
      const int64_t decoded = PictureBytes(*kept);
      CheckRoom(source, Bytes24(*kept));
      peak = std::max(peak, decoded + Bytes24(*kept));
      kept->SetPixelFormat(pf24bit);
      HoldConverted(source, *kept, decoded);
    }
    // Made whole before it is shared: no manager changes it afterwards.
    kept->SetPixelFormat(pf24bit);
    kept->SetTransparentColor(kMasterKeyColor);
    kept->SetTransparent(true);
    return kept;
  });
}

std::shared_ptr<TJPEGImage> SharedJpeg(const TSkinSource& source, const std::string& name) {
  const PictureFile& file = ResolvePicture(source, name);
  auto& jpegs = source.Decoded.Jpegs;
  if (file.Key.empty()) return nullptr;
  if (auto found = jpegs.find(file.Key); found != jpegs.end()) return found->second;
  std::optional<WholeBytes> bytes;
  auto jpeg = Shared<TJPEGImage>(source, Content(source, file, bytes) + "|JPEG", [&](int64_t& peak) {
    if (!bytes) bytes.emplace(file);
    auto made = std::make_shared<TJPEGImage>();
    peak = ReserveDecode(source, bytes->Data(), bytes->Size());
    CountDecode(source);
    // Whatever its header made of it, the decode itself takes no more than the room left.
    made->SetMostDecodeMemory(Room(source));
    made->LoadFromMemory(bytes->Data(), bytes->Size());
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
  // The JPEG was read whole before it was decoded: its content is known.
  auto texture = Shared<TBitmap>(source, file.Content + "|JPEG|texture", [&](int64_t& peak) {
    peak = Bytes24(jpeg.Width(), jpeg.Height());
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
