// When adapters (and the objects that own them) may be freed. A message an adapter handles can
// lead, through the window it adapts, its parent or a program's handler, to the freeing of that
// very adapter: a click that removes the skin, a repaint of a tab control that re-makes its
// arrows' adapter, a window destroyed from its own message. The adapter's code would then run
// on in freed memory. So while any adapter's procedure runs, what is let go is kept, and freed
// when the outermost of those messages returns.
//
//   AdapterMessageScope running;                   // round an adapter's procedure
//   FreeAfterAdapterMessages(std::move(item));     // where an owner lets an adapter go
//
// Whoever hands an attached adapter over lets it give its window back first (LetGo), so that
// a new adapter can take the window meanwhile. GUI thread only.
#pragma once

#include <memory>

// Counts an adapter procedure running for as long as it lives.
class AdapterMessageScope {
 public:
  AdapterMessageScope();
  ~AdapterMessageScope();
  AdapterMessageScope(const AdapterMessageScope&) = delete;
  AdapterMessageScope& operator=(const AdapterMessageScope&) = delete;
};

// True while an adapter's procedure runs.
bool AdapterMessageRunning();
// The objects waiting for the outermost adapter message to return.
int ObjectsAwaitingFree();

// Frees the object now, or when the outermost adapter message returns.
void FreeAfterAdapterMessages(std::shared_ptr<void> object);

template <class T>
void FreeAfterAdapterMessages(std::unique_ptr<T> object) {
  if (object) FreeAfterAdapterMessages(std::shared_ptr<void>(std::move(object)));
}
