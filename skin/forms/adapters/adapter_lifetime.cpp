#include "skin/forms/adapters/adapter_lifetime.h"

#include <vector>

namespace {

int runningMessages = 0;

// Never destroyed: adapters freed with the forms left at the program's end still park here.
std::vector<std::shared_ptr<void>>& Waiting() {
  static auto* waiting = new std::vector<std::shared_ptr<void>>;
  return *waiting;
}

// Freeing an adapter gives its window back and may send messages, which park more objects:
// the list is taken out before each round.
void FreeWaiting() {
  while (!Waiting().empty()) {
    std::vector<std::shared_ptr<void>> round = std::move(Waiting());
    Waiting().clear();
    round.clear();
  }
}

}  // namespace

AdapterMessageScope::AdapterMessageScope() { ++runningMessages; }

AdapterMessageScope::~AdapterMessageScope() {
  if (--runningMessages == 0) FreeWaiting();
}

bool AdapterMessageRunning() { return runningMessages > 0; }

int ObjectsAwaitingFree() { return static_cast<int>(Waiting().size()); }

void FreeAfterAdapterMessages(std::shared_ptr<void> object) {
  if (!object) return;
  if (runningMessages > 0) Waiting().push_back(std::move(object));
  // Otherwise it goes here, as the last owner lets it go.
}
