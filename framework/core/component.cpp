/*
 * Keeps the owner tree and the free-notification links between components. A constructed component
 * joins its owner's list and takes on the owner's loading flag. AfterConstruction runs Loaded on
 * the owner and then on its still-loading children. Destruction marks the component destroying,
 * tells each listener, and frees owned components newest first. When it still has an owner, it
 * then leaves that owner's list. Each free-notification link is stored in both components' lists,
 * so either side can drop it.
 */
#include "framework/core/component.h"

#include <algorithm>

namespace {

void Erase(std::vector<TComponent*>& list, TComponent* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

}  // namespace

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) {
    // Set before joining, so the owner's Notification and the later AfterConstruction see the
    // child as loading.
    if (AOwner->state_ & csLoading) state_ |= csLoading;
    AOwner->InsertComponent(this);
  }
}

TComponent::~TComponent() {
  state_ |= csDestroying;
  NotifyRemoval();
  DestroyComponents();
  // This is skipped for children freed by DestroyComponents, which clears owner_ first, so the
  // owner gets no opRemove for them.
  if (owner_) owner_->RemoveComponent(this);
}

void TComponent::AfterConstruction() {
  if (!(state_ & csLoading)) return;
  Loaded();
  // A Loaded override may create or free components: walk a copy, skip the freed ones.
  std::vector<TComponent*> owned = components_;
  for (TComponent* c : owned) {
    if (std::find(components_.begin(), components_.end(), c) == components_.end()) continue;
    if (c->state_ & csLoading) c->Loaded();
  }
}

void TComponent::BeforeDestruction() {
  state_ |= csDestroying;
}

void TComponent::Free() {
  BeforeDestruction();
  delete this;
}

void TComponent::Loaded() {
  state_ &= static_cast<TComponentState>(~csLoading);
}

TComponent* TComponent::FindComponent(const std::string& name) const {
  if (name.empty()) return nullptr;
  for (TComponent* c : components_) {
    // Compares byte by byte through tolower, so "image1" finds Image1; the first match in creation
    // order wins.
    if (c->name_.size() == name.size() &&
        std::equal(name.begin(), name.end(), c->name_.begin(),
                   [](char a, char b) { return tolower(static_cast<unsigned char>(a)) ==
                                               tolower(static_cast<unsigned char>(b)); }))
      return c;
  }
  return nullptr;
}

void TComponent::InsertComponent(TComponent* component) {
  // A component sits in one owner's list only; the old owner is told opRemove before the move.
  if (component->owner_) component->owner_->RemoveComponent(component);
  Insert(component);
  Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component) {
  Notification(component, opRemove);
  Remove(component);
}

void TComponent::DestroyComponents() {
  while (!components_.empty()) {
    TComponent* last = components_.back();
    // Unlinked before Free, so the child's destructor does not call back into this list.
    Remove(last);
    last->Free();
  }
}

void TComponent::FreeNotification(TComponent* component) {
  if (!component || component == this) return;
  // Links both ways without duplicates; null or this itself is ignored.
  if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
    freeNotifies_.push_back(component);
  if (std::find(component->freeNotifies_.begin(), component->freeNotifies_.end(), this) ==
      component->freeNotifies_.end())
    component->freeNotifies_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
  if (!component) return;
  Erase(freeNotifies_, component);
  Erase(component->freeNotifies_, this);
}

void TComponent::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove) RemoveFreeNotification(component);
}

void TComponent::Insert(TComponent* component) {
  components_.push_back(component);
  component->owner_ = this;
}

void TComponent::Remove(TComponent* component) {
  Erase(components_, component);
  component->owner_ = nullptr;
}

// Everyone that asked hears of the removal once; a listener may unregister others meanwhile.
void TComponent::NotifyRemoval() {
  while (!freeNotifies_.empty()) {
    TComponent* listener = freeNotifies_.back();
    freeNotifies_.pop_back();
    // Dropped from the listener's list first, so the RemoveFreeNotification its Notification runs
    // finds nothing left to change.
    Erase(listener->freeNotifies_, this);
    listener->Notification(this, opRemove);
  }
}
