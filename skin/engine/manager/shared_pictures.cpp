#include "skin/engine/manager/shared_pictures.h"

#include <algorithm>
#include <iterator>

namespace efir::skin {

std::shared_ptr<void> PictureShelf::Find(const std::string& key, int64_t& peak) {
  std::lock_guard<std::mutex> lock(mutex_);
  auto found = kept_.find(key);
  if (found == kept_.end()) return nullptr;
  peak = found->second.Peak;
  return found->second.Held.lock();
}

void PictureShelf::Put(const std::string& key, const std::shared_ptr<void>& picture, int64_t peak) {
  std::lock_guard<std::mutex> lock(mutex_);
  kept_[key] = {picture, peak};
  if (kept_.size() < pruneAt_) return;
  // What no manager holds any more goes, at most as often as the shelf doubles.
  for (auto it = kept_.begin(); it != kept_.end();)
    it = it->second.Held.expired() ? kept_.erase(it) : std::next(it);
  pruneAt_ = std::max<size_t>(64, 2 * kept_.size());
}

}  // namespace efir::skin
