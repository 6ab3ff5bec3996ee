// Decoded pictures of skin files shared by every manager in the process that reads the same
// bytes while one of them holds them: the player's main and settings windows read one skin,
// and its pictures are decoded once. Each manager is still charged what a picture took at its
// peak, as for a decode of its own (picture_budget.h), and changes only its own copies
// (skin_recolour.h): what is shared is never changed.
//
//   auto picture = efir::skin::Shared<TBitmap>(source, content + "|PNG|decoded",
//       [&](int64_t& peak) { ...decode, peak = what it took...; return made; }, efir::skin::Hold);
//
// A picture is known by what its bytes are and the form kept (file_identity.h's ContentDigest
// and a form's name), never by where it was read; the shelf keeps it no longer than a manager
// holds it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "skin/engine/manager/picture_budget.h"
#include "skin/engine/manager/skin_source.h"

namespace efir::skin {

// The pictures one kind of shared picture is kept as, by key, with what each took at its peak.
// Any thread.
class PictureShelf {
 public:
  // The picture kept under the key while a manager holds it, and what it took; null when none.
  std::shared_ptr<void> Find(const std::string& key, int64_t& peak);
  void Put(const std::string& key, const std::shared_ptr<void>& picture, int64_t peak);

 private:
  struct Kept {
    std::weak_ptr<void> Held;
    int64_t Peak = 0;
  };
  std::mutex mutex_;
  std::map<std::string, Kept> kept_;
  size_t pruneAt_ = 64;
};

// The process's shelf of pictures of the kind.
template <class Picture>
PictureShelf& ShelfOf() {
  static PictureShelf shelf;
  return shelf;
}

// Takes a form of the picture from the shelf when another manager holds it, charging the
// source as its own decode would (the room checked, then hold(source, picture)); else makes it
// (make(peak) says what it took at its peak) and puts it there. `key` is what the picture's
// bytes are, with the form.
template <class Picture, class Make>
std::shared_ptr<Picture> Shared(const TSkinSource& source, const std::string& key, Make make,
                                void (*hold)(const TSkinSource&, const Picture&)) {
  int64_t peak = 0;
  if (std::shared_ptr<Picture> kept = std::static_pointer_cast<Picture>(ShelfOf<Picture>().Find(key, peak))) {
    CheckRoom(source, peak);
    hold(source, *kept);
    return kept;
  }
  std::shared_ptr<Picture> made = make(peak);
  if (made) ShelfOf<Picture>().Put(key, made, peak);
  return made;
}

}  // namespace efir::skin
