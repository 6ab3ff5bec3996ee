// Reading a skin's picture files and container entries: a file's first bytes as its name
// resolves (all of a file of a picture's size, so that its decode opens it no second time),
// and its whole bytes when it is decoded.
//
//   TSkinSource::PictureFile file;
//   file.Path = found->Path;                                  // folder_listings.h
//   FileHandle handle = efir::skin::ReadFirstBytes(source, file);
//   if (!handle.IsOpen()) ...                                 // no such file: a missing picture
//   efir::skin::WholeBytes bytes(file);                       // for the decode
//
// A file past MaxSkinFileSize is refused (EInOutError) whichever read meets it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/core/file_handle.h"
#include "skin/engine/manager/skin_source.h"

namespace efir::skin {

// Opens file.Path and reads its first bytes into file.Head, all of them (file.Whole) for a file
// of a skin's pictures' size while the source holds few enough of such; the handle stays open
// for what the caller asks of the file. An invalid handle, and nothing read, when the system
// has no such file to give.
FileHandle ReadFirstBytes(const TSkinSource& source, TSkinSource::PictureFile& file);

// The file's first bytes: those read when it was resolved, or an entry's.
std::pair<const uint8_t*, size_t> FirstBytes(const TSkinSource::PictureFile& file);

// A file's or entry's bytes, read whole: held here for a file not read whole as it resolved,
// else lent by the file's record or the container.
class WholeBytes {
 public:
  explicit WholeBytes(const TSkinSource::PictureFile& file);
  const uint8_t* Data() const { return data_; }
  size_t Size() const { return size_; }

 private:
  std::vector<uint8_t> held_;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
};

// Every file a skin's readers opened in this process to resolve or read a picture.
int64_t SkinFileOpens();

}  // namespace efir::skin
