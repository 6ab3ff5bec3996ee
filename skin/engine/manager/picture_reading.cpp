#include "skin/engine/manager/picture_reading.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/core/streams.h"
#include "framework/core/text_encoding.h"

namespace efir::skin {
namespace {

// Counted for tests: every file a source opened to resolve or read a picture.
int64_t opens = 0;

// The first bytes of a file, as many as a PNG's or a bitmap's header takes: a one-pixel
// picture is read whole with them.
constexpr size_t kHeaderBytes = 1024;
// A file of a skin's pictures' size is read whole when it is resolved, so that its decode opens
// it no second time, while the source holds at most so many bytes of such files (until the
// read ends); a larger one, or one past that, gives its first bytes and is opened again to be
// decoded.
constexpr int64_t kWholeFileBytes = 256 * 1024;
constexpr int64_t kMostWholeFileBytes = 16 << 20;

void RefuseLargeFile(const std::string& path, int64_t size) {
  if (size > MaxSkinFileSize)
    throw EInOutError("File \"" + path + "\" is larger than " + std::to_string(MaxSkinFileSize) + " bytes");
}

}  // namespace

FileHandle ReadFirstBytes(const TSkinSource& source, TSkinSource::PictureFile& file) {
  ++opens;
  FileHandle handle(CreateFileW(text::fromAnsi(file.Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.IsOpen()) return handle;
  const int64_t size = handle.Size(file.Path);
  RefuseLargeFile(file.Path, size);
  const bool whole = size <= kWholeFileBytes && source.Decoded.WholeFileBytes + size <= kMostWholeFileBytes;
  file.Head.resize(static_cast<size_t>(whole ? size : std::min<int64_t>(size, kHeaderBytes)));
  file.Head.resize(handle.Read(file.Head.data(), file.Head.size(), file.Path));
  file.Whole = static_cast<int64_t>(file.Head.size()) == size;
  if (file.Whole) source.Decoded.WholeFileBytes += size;
  return handle;
}

std::pair<const uint8_t*, size_t> FirstBytes(const TSkinSource::PictureFile& file) {
  if (file.Entry) return {file.Entry->Data->Memory(), static_cast<size_t>(file.Entry->Data->Size())};
  return {file.Head.data(), file.Head.size()};
}

WholeBytes::WholeBytes(const TSkinSource::PictureFile& file) {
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

int64_t SkinFileOpens() { return opens; }

}  // namespace efir::skin
