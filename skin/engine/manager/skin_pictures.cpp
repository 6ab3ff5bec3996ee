#include "skin/engine/manager/skin_pictures.h"

#include <windows.h>

#include <bcrypt.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "framework/core/exceptions.h"
#include "framework/core/file_handle.h"
#include "framework/core/files.h"
#include "framework/core/streams.h"
#include "framework/core/text_encoding.h"
#include "framework/core/text_utils.h"
#include "framework/graphics/picture_png.h"
#include "framework/graphics/picture_raster.h"
#include "skin/engine/manager/png_graphic.h"

namespace efir::skin {
namespace {

using PictureFile = TSkinSource::PictureFile;

// The master bitmap's transparent colour.
constexpr TColor kMasterKeyColor = 0xFF00FF;

// ---------------------------------------------------------------- what a name resolves to

// Counted for tests: every file a source opened to resolve or read a picture, and every folder
// it asked the system to list.
int64_t opens = 0;
int64_t listings = 0;

// The letters of a name in upper case as the file system compares them: Latin at once, any
// other (Cyrillic, and whatever else the code page holds) by the system's case mapping.
std::string FoldedCase(std::string_view text) {
  if (std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; })) {
    std::string upper(text);
    for (char& c : upper) c = UpperLatin(c);
    return upper;
  }
  std::wstring wide = text::fromAnsi(text);
  if (!wide.empty()) CharUpperBuffW(wide.data(), static_cast<DWORD>(wide.size()));
  return text::toUtf8(wide);  // a key only, and one that keeps every letter apart
}

// A step the system takes for a device whatever folder it is in: CON, PRN, AUX, NUL, COM1..9
// and LPT1..9, with any extension or colon (and whatever follows it) and blanks before it, and
// the console's own two.
bool IsDeviceName(std::string_view upperStep) {
  if (upperStep == "CONIN$" || upperStep == "CONOUT$") return true;
  std::string_view base = upperStep.substr(0, upperStep.find_first_of(".:"));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL") return true;
  return base.size() == 4 && (base.substr(0, 3) == "COM" || base.substr(0, 3) == "LPT") && base[3] >= '1' && base[3] <= '9';
}

// The path as the file system reads it, once, before anything asks the disk: both slashes one
// separator, "." steps dropped, a step back taking the step before it (the system does so
// before it looks for a folder) but never a root's (a drive's, or a share's server and share
// name, past which the system stays where it is), a folder step's last dot and the last
// step's trailing dots and blanks dropped. Empty for a path naming a folder.
std::string Normalised(std::string_view path) {
  size_t lead = 0;  // a share's or a root's separators are kept as they are
  while (lead < path.size() && (path[lead] == '\\' || path[lead] == '/')) ++lead;
  std::vector<std::string_view> steps;
  for (size_t at = lead; at <= path.size();) {
    size_t next = path.find_first_of("\\/", at);
    if (next == std::string_view::npos) next = path.size();
    std::string_view step = path.substr(at, next - at);
    const bool last = next == path.size();
    if (last && (step == "." || step == "..")) return {};  // a folder
    if (step != "." && step != "..") {
      if (last)
        while (!step.empty() && (step.back() == '.' || step.back() == ' ')) step.remove_suffix(1);
      else if (!step.empty() && step.back() == '.')
        step.remove_suffix(1);
      // The folder itself, or a step of dots the system takes as a name no folder has.
      if ((last && step.empty()) || step == "." || step == "..") return {};
    }
    if (step == "..") {
      // The steps of the root, which a step back does not take: a share's server and name, a
      // drive; a rooted path stays at its root, a relative one keeps the step.
      const bool drive = !steps.empty() && Contains(steps[0], ":");
      const size_t root = lead >= 2 ? 2 : drive ? 1 : 0;
      if (steps.size() > root && steps.back() != "..")
        steps.pop_back();
      else if (lead == 0 && !drive)
        steps.push_back(step);
    } else if (!step.empty() && step != ".") {
      steps.push_back(step);
    }
    at = next + 1;
  }
  if (steps.empty()) return {};
  std::string normal(lead, '\\');
  for (size_t i = 0; i < steps.size(); ++i) {
    if (i > 0) normal += '\\';
    normal += steps[i];
  }
  return normal;
}

// The normalised path with every letter in upper case: the key a file is known by. Empty for
// a path that cannot name a file: one through a device or naming a folder. Other spellings of
// one file (short names, links) are found by the file's identity.
std::string PlainSpelling(std::string_view path) {
  std::string plain = FoldedCase(Normalised(path));
  const size_t lead = plain.find_first_not_of('\\');
  if (lead == std::string::npos) return {};
  for (size_t at = lead; at < plain.size();) {
    const size_t next = std::min(plain.find('\\', at), plain.size());
    if (IsDeviceName(std::string_view(plain).substr(at, next - at))) return {};
    at = next + 1;
  }
  return plain;
}

// Whether a path in its plain spelling is longer than the system opens for a program (MAX_PATH,
// with its terminating zero): such a name is no file for the player on Windows, and under Wine,
// which opens it, a chain of folders as deep as a text line allows cost a listing a step, each
// longer than the last (1 000 names 1 900 folders deep kept the player from its window past
// 20 s).
bool PastMaxPath(const std::string& plain) {
  // A folded key holds other letters than Latin in UTF-8: count characters, not bytes.
  const auto characters = std::count_if(plain.begin(), plain.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
  return characters >= MAX_PATH;
}

// The path a folder skin's picture name gives, and its plain spelling; empty when the name can
// name no file of the skin, or none the system opens for a program (a path past MAX_PATH). A
// name with ":" is a path of its own, as the skin format has it, taken only when it is a local
// drive's ("C:\..." with no other colon): a drive's current folder ("C:A.BMP"), a file's stream
// ("A.BMP:S") and the namespaces of shares and of the system ("\\host\...", "\\?\C:\...") are
// not, nor is any in the program's overlay, which names files of the skin's folder only. Any
// other name is taken from the skin's folder as the system takes it, one that climbs out of it
// too ("..\Shared\A.BMP": skins of one folder sharing pictures), never past the root of the
// skin's folder's drive or share; with no folder (a stored skin) it names nothing.
std::pair<std::string, std::string> PicturePath(const TSkinSource& source, const std::string& name) {
  if (Contains(name, ":")) {
    const char drive = UpperLatin(name.empty() ? '\0' : name[0]);
    if (source.InSkinFolderOnly || name.size() < 4 || drive < 'A' || drive > 'Z' || name[1] != ':' ||
        (name[2] != '\\' && name[2] != '/') || name.find(':', 2) != std::string::npos)
      return {};
    std::string plain = PlainSpelling(name);
    if (PastMaxPath(plain)) return {};
    return {name, std::move(plain)};
  }
  if (source.SkinPath.empty()) return {};
  // Opened as the system reads it: a name's steps back may make it longer than the path it gives.
  std::string path = Normalised(source.SkinPath + name);
  std::string plain = PlainSpelling(path);
  if (plain.empty() || PastMaxPath(plain)) return {};
  return {std::move(path), std::move(plain)};
}

// The first bytes of a file, as many as a PNG's or a bitmap's header takes: a one-pixel
// picture is read whole with them.
constexpr size_t kHeaderBytes = 1024;
// A file of a skin's pictures' size is read whole when it is resolved, so that its decode opens
// it no second time, while the source holds at most so many bytes of such files (until the
// read ends); a larger one, or one past that, gives its first bytes and is opened again to be
// decoded.
constexpr int64_t kWholeFileBytes = 256 * 1024;
constexpr int64_t kMostWholeFileBytes = 16 << 20;

// Opens the file to read; an invalid handle when the system has no such file to give.
FileHandle OpenToRead(const std::string& path) {
  ++opens;
  return FileHandle(CreateFileW(text::fromAnsi(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

void RefuseLargeFile(const std::string& path, int64_t size) {
  if (size > MaxSkinFileSize)
    throw EInOutError("File \"" + path + "\" is larger than " + std::to_string(MaxSkinFileSize) + " bytes");
}

// What a source lists, over every folder its names lie in: a skin's folder holds a few dozen
// files, a folder named by a local path a few thousand, their names a few hundred KB. Each
// entry listed costs time, each name kept memory (a folder of long names, about 1 KB an entry):
// an entry is one file or folder ("." and ".." are none), and its names' bytes are those of its
// name and of its short name, each once (kept folded and as on the disk, they take about three
// times that).
int64_t mostListedEntries = 65536;
int64_t mostListedBytes = 4 << 20;

using FolderEntries = std::map<std::string, std::string>;

// The entries of the folder (`plainFolder` as PlainSpelling reads `folder`), listed once for the
// source: each by its plain name, long and short, to its name on the disk, a folder's with a
// separator after it. A folder that is
// not there, and one listed past a bound, list nothing: no real skin's names lie past them, and
// opening its names as spelled would cost more than the listing saved (under Wine an open of a
// name the disk lacks walks the whole folder). Null for a folder the system would not list,
// whose names are opened as they are spelled. One listing replaces asking the system about
// each name: under Wine a name in another letter case than the disk's costs a walk of the
// folder, and a file's identity (GetFileInformationByHandle) a round trip to the mount manager.
const FolderEntries* ListFolder(const TSkinSource& source, const std::string& plainFolder, const std::string& folder) {
  auto& folders = source.Decoded.Folders;
  if (auto known = folders.find(plainFolder); known != folders.end()) return known->second ? &*known->second : nullptr;
  std::optional<FolderEntries>& listed = folders[plainFolder];
  FolderEntries entries;
  ++listings;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileExW((text::fromAnsi(folder) + L"\\*").c_str(), FindExInfoStandard, &data, FindExSearchNameMatch,
                                 nullptr, 0);
  if (find == INVALID_HANDLE_VALUE) {
    const DWORD code = GetLastError();
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) listed.emplace();
    return listed ? &*listed : nullptr;
  }
  bool whole = true;
  do {
    const bool isFolder = data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
    if (isFolder && (wcscmp(data.cFileName, L".") == 0 || wcscmp(data.cFileName, L"..") == 0)) continue;  // no entries
    // One entry, by its name and its short name when it has one, each counted once.
    const std::string name = text::toAnsi(data.cFileName);
    const std::string shortName = data.cAlternateFileName[0] != 0 ? text::toAnsi(data.cAlternateFileName) : std::string();
    source.Decoded.ListedBytes += static_cast<int64_t>(name.size() + shortName.size());
    whole = ++source.Decoded.Listed <= mostListedEntries && source.Decoded.ListedBytes <= mostListedBytes;
    if (!whole) break;
    const std::string onDisk = isFolder ? name + "\\" : name;
    entries.emplace(FoldedCase(name), onDisk);
    if (!shortName.empty()) entries.emplace(FoldedCase(shortName), onDisk);
  } while (FindNextFileW(find, &data));
  FindClose(find);
  listed.emplace();
  if (whole) *listed = std::move(entries);
  return &*listed;
}

// Whether the folder holds more than one name of the skin's text, or the source was not told:
// one name alone is opened as spelled, which asks the system less than a listing and an open.
bool WorthListing(const TSkinSource& source, const std::string& plainFolder) {
  const auto told = source.Decoded.NamesInFolders.find(plainFolder);
  return told == source.Decoded.NamesInFolders.end() || told->second > 1;
}

// Where a folder below the skin's folder lies, reached from the skin's folder down, step by step
// through the listings above it, by the names on the disk (`folder` becomes its spelling on the
// disk): false for a step the folder above does not hold as a folder, a folder the disk lacks,
// which is asked nothing (under Wine, asking about one walks the whole folder above it, once per
// name: 4 095 names in absent folders of a skin folder of 20 000 files kept the player from its
// window for over 50 s; a sub-folder spelled in another letter case cost the same walk). The
// skin's folder itself, a folder elsewhere and one under a folder the system would not list
// are left as spelled.
bool FindFolder(const TSkinSource& source, const std::string& plainFolder, std::string& folder) {
  const std::string& skinPath = source.SkinPath;
  std::string walked = skinPath.substr(0, skinPath.find_last_not_of("\\/") + 1);
  const std::string plainSkin = PlainSpelling(walked);
  if (plainSkin.empty() || plainFolder.size() <= plainSkin.size() || plainFolder.compare(0, plainSkin.size(), plainSkin) != 0 ||
      plainFolder[plainSkin.size()] != '\\')
    return true;
  for (size_t at = plainSkin.size(); at < plainFolder.size();) {
    const FolderEntries* entries = ListFolder(source, plainFolder.substr(0, at), walked);
    if (!entries) return true;
    const size_t next = std::min(plainFolder.find('\\', at + 1), plainFolder.size());
    const auto step = entries->find(plainFolder.substr(at + 1, next - at - 1));
    if (step == entries->end() || step->second.back() != '\\') return false;
    walked += "\\" + step->second.substr(0, step->second.size() - 1);
    at = next;
  }
  folder = walked;
  return true;
}

// A file that the source has not resolved under another spelling is opened once, by its name
// on the disk (as spelled in a folder of no other name): its size and first bytes come from
// that one opening. It is known by its folder and its long name (one not read whole, by the
// system's identity of it); a name its folder does not
// list, or a file the system cannot open (a folder, a name it refuses) is a missing picture.
const PictureFile* ResolveFile(const TSkinSource& source, const std::string& path, const std::string& plain) {
  std::string open = path;
  std::string identity = "F" + plain;
  const size_t cut = plain.rfind('\\'), pathCut = path.find_last_of("\\/");
  if (cut != std::string::npos && pathCut != std::string::npos) {
    const std::string plainFolder = plain.substr(0, cut);
    std::string folder = path.substr(0, pathCut);
    if (!FindFolder(source, plainFolder, folder)) return nullptr;
    open = folder + "\\" + path.substr(pathCut + 1);
    if (WorthListing(source, plainFolder) || source.Decoded.Folders.count(plainFolder) != 0) {
      if (const FolderEntries* entries = ListFolder(source, plainFolder, folder)) {
        const auto entry = entries->find(plain.substr(cut + 1));
        if (entry == entries->end() || entry->second.back() == '\\') return nullptr;  // a folder is no picture
        open = folder + "\\" + entry->second;
        identity = "F" + plain.substr(0, cut + 1) + FoldedCase(entry->second);
      }
    }
  }
  auto& files = source.Decoded.Files;
  if (auto known = files.find(identity); known != files.end()) return &known->second;
  FileHandle handle = OpenToRead(open);
  if (!handle.IsOpen()) return nullptr;
  const int64_t size = handle.Size(open);
  RefuseLargeFile(open, size);
  PictureFile file;
  file.Key = identity;
  file.Png = Contains(plain.substr(plain.rfind('\\') + 1), ".PNG");
  file.Path = open;
  const bool whole = size <= kWholeFileBytes && source.Decoded.WholeFileBytes + size <= kMostWholeFileBytes;
  file.Head.resize(static_cast<size_t>(whole ? size : std::min<int64_t>(size, kHeaderBytes)));
  file.Head.resize(handle.Read(file.Head.data(), file.Head.size(), open));
  file.Whole = static_cast<int64_t>(file.Head.size()) == size;
  if (file.Whole) {
    source.Decoded.WholeFileBytes += size;
  } else if (BY_HANDLE_FILE_INFORMATION info; GetFileInformationByHandle(handle.Get(), &info)) {
    // A file not read whole is read and hashed whole when it is decoded: names that lead to one
    // such file (links, hard or symbolic) are that one file, known by the identity the system
    // gives it. Asked of these alone: under Wine it is a round trip to the mount manager.
    const uint64_t index = uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow;
    file.Key = "I" + std::to_string(info.dwVolumeSerialNumber) + ":" + std::to_string(index);
    if (auto known = files.find(file.Key); known != files.end()) return &known->second;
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

// What bytes are, as other managers know them: their SHA-256, and their count.
std::string ContentDigest(const uint8_t* data, size_t size) {
  struct Algorithm {
    BCRYPT_ALG_HANDLE Handle = nullptr;
    Algorithm() { BCryptOpenAlgorithmProvider(&Handle, BCRYPT_SHA256_ALGORITHM, nullptr, 0); }
    ~Algorithm() {
      if (Handle) BCryptCloseAlgorithmProvider(Handle, 0);
    }
  };
  static const Algorithm sha256;
  uint8_t digest[32] = {};
  BCRYPT_HASH_HANDLE hash = nullptr;
  bool done = sha256.Handle && BCRYPT_SUCCESS(BCryptCreateHash(sha256.Handle, &hash, nullptr, 0, nullptr, 0, 0));
  for (size_t at = 0; done && at < size;) {
    const ULONG part = static_cast<ULONG>(std::min<size_t>(size - at, 1u << 30));
    done = BCRYPT_SUCCESS(BCryptHashData(hash, const_cast<PUCHAR>(data + at), part, 0));
    at += part;
  }
  done = done && BCRYPT_SUCCESS(BCryptFinishHash(hash, digest, sizeof digest, 0));
  if (hash) BCryptDestroyHash(hash);
  if (!done) throw Exception("Skin pictures cannot be told apart: the system's hash failed");
  std::string text = "C" + std::to_string(size) + ":";
  char hex[3];
  for (uint8_t b : digest) {
    std::snprintf(hex, sizeof hex, "%02x", b);
    text += hex;
  }
  return text;
}

// ---------------------------------------------------------------- pictures shared by managers

// Decoded pictures of skin files, by what their bytes are and the form kept (never by where
// they were read: a file rewritten in place is other bytes), for as long as a manager holds
// them, with what each took at its peak (which every manager that takes it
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
// and puts it there. `key` is what the picture's bytes are, with the form.
template <class Picture, class Make>
std::shared_ptr<Picture> Shared(const TSkinSource& source, const std::string& key, Make make,
                                void (*hold)(const TSkinSource&, const Picture&)) {
  int64_t peak = 0;
  if (std::shared_ptr<Picture> kept = Shelf<Picture>().Find(key, peak)) {
    CheckRoom(source, peak);
    hold(source, *kept);
    return kept;
  }
  std::shared_ptr<Picture> made = make(peak);
  if (made) Shelf<Picture>().Put(key, made, peak);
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

// A file's or entry's bytes, read whole: held here for a file, lent by the container for an
// entry.
class WholeBytes {
 public:
  explicit WholeBytes(const PictureFile& file) {
    if (file.Entry) {
      data_ = file.Entry->Data->Memory();
      size_ = static_cast<size_t>(file.Entry->Data->Size());
    } else if (file.Whole) {
      data_ = file.Head.data();
      size_ = file.Head.size();
    } else {
      ++opens;
      FileHandle handle = FileHandle::Open(file.Path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
      const int64_t size = handle.Size(file.Path);
      RefuseLargeFile(file.Path, size);
      held_.resize(static_cast<size_t>(size));
      held_.resize(handle.Read(held_.data(), held_.size(), file.Path));
      data_ = held_.data();
      size_ = held_.size();
    }
  }
  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  std::vector<uint8_t> held_;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// The file's first bytes: those read when it was resolved, or an entry's.
std::pair<const uint8_t*, size_t> FirstBytes(const PictureFile& file) {
  if (file.Entry) return {file.Entry->Data->Memory(), static_cast<size_t>(file.Entry->Data->Size())};
  return {file.Head.data(), file.Head.size()};
}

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

// Decodes a picture by the kind its name says: PNG into 32 bits with alpha, anything else as
// a Windows bitmap; `peak` is what it was judged to take.
std::unique_ptr<TBitmap> LoadPicture(const TSkinSource& source, const PictureFile& file, const uint8_t* data, size_t size,
                                     int64_t& peak) {
  auto bitmap = std::make_unique<TBitmap>();
  peak = StatedBytes(data, size);
  CheckRoom(source, peak);
  ++source.Decoded.Decodes;
  ++decodes;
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

std::pair<int64_t, int64_t> SetListingBoundsForTests(int64_t entries, int64_t bytes) {
  return {std::exchange(mostListedEntries, entries), std::exchange(mostListedBytes, bytes)};
}

bool NamesFolderEntry(std::string_view name) {
  if (name.empty() || name.find_first_of("\\/:*?\"<>|") != std::string_view::npos) return false;
  const std::string plain = PlainSpelling(name);
  return !plain.empty() && plain.find('\\') == std::string::npos;
}

bool OpensForProgram(const std::string& path) {
  const std::string plain = PlainSpelling(path);
  return !plain.empty() && !PastMaxPath(plain);
}

void ExpectPictures(const TSkinSource& source, const std::set<std::string>& names) {
  if (source.Packed) return;
  std::map<std::string, std::set<std::string>> folders;
  for (const std::string& name : names) {
    const std::string plain = PicturePath(source, name).second;
    const size_t cut = plain.rfind('\\');
    if (cut != std::string::npos) folders[plain.substr(0, cut)].insert(plain);
  }
  for (const auto& [folder, plains] : folders) source.Decoded.NamesInFolders[folder] = static_cast<int>(plains.size());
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

void CheckRoom(const TSkinSource& source, int64_t bytes) {
  if (source.Decoded.PictureBytes + bytes > MaxSkinPictureBytes)
    throw Exception("Skin pictures decode to more than 64 MiB");
  if (source.Decoded.Bytes + bytes > MaxDecodedSkinSize) throw Exception("Skin pictures decode to more than 512 MiB");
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
      source.Decoded.Bytes += PictureBytes(*kept) - decoded;
      source.Decoded.PictureBytes += PictureBytes(*kept) - decoded;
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
    peak = StatedBytes(bytes->Data(), bytes->Size());
    CheckRoom(source, peak);
    ++source.Decoded.Decodes;
    ++decodes;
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

int64_t SkinFileOpens() { return opens; }

int64_t SkinFolderListings() { return listings; }

int64_t SkinPictureDecodes() { return decodes; }

}  // namespace efir::skin
