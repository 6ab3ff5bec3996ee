// What a skin changed of the program's own components (a label's colours, a menu's owner
// drawing), kept till it is given back: the look as the program had set it, or a record of
// what the skin wrote (skin_written.h) that a later keeping adds to. The first keeping of a
// component wins, so that a second skin does not pass its look off as the program's; a
// component freed meanwhile is forgotten. A kept look stays where it is while others are kept,
// given back or forgotten: a setter of the component whose handlers free another kept one
// leaves the reference the skin holds across it good. GUI thread only.
//
//   TsKeptLooks<MenuLook> looks;
//   looks.Keep(menu, {menu->OwnerDraw()});             // before the skin changes it
//   if (auto own = looks.Take(menu)) menu->SetOwnerDraw(own->OwnerDraw);
//   looks.TakeAll([](TComponent* c, const MenuLook& own) { ... });   // all of them back
#pragma once

#include <algorithm>
#include <list>
#include <optional>
#include <utility>

#include "framework/core/component.h"

template <class Look>
class TsKeptLooks : public TComponent {
 public:
  TsKeptLooks() : TComponent(nullptr) {}
  TsKeptLooks(const TsKeptLooks&) = delete;
  TsKeptLooks& operator=(const TsKeptLooks&) = delete;

  // Keeps the component's look unless it is kept already; the look kept (valid while it is).
  Look& Keep(TComponent* component, const Look& look) {
    if (auto kept = Find(component); kept != looks_.end()) return kept->second;
    looks_.emplace_back(component, look);
    FreeNotification(component);
    return looks_.back().second;
  }
  // The look kept of the component, forgotten now; nothing when none is kept.
  std::optional<Look> Take(TComponent* component) {
    auto kept = Find(component);
    if (kept == looks_.end()) return std::nullopt;
    const Look look = kept->second;
    looks_.erase(kept);
    RemoveFreeNotification(component);
    return look;
  }
  // Every kept look handed to `each(component, look)` and forgotten.
  template <class Each>
  void TakeAll(Each each) {
    auto all = std::exchange(looks_, {});
    for (auto& [component, look] : all) {
      RemoveFreeNotification(component);
      each(component, look);
    }
  }

 protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    std::erase_if(looks_, [&](const auto& kept) { return kept.first == component; });
  }

 private:
  auto Find(const TComponent* component) {
    return std::ranges::find_if(looks_, [&](const auto& kept) { return kept.first == component; });
  }

  std::list<std::pair<TComponent*, Look>> looks_;
};
