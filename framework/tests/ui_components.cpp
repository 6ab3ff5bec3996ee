// Ownership, free notices and the two construction phases of components.
#include "framework/controls/application.h"
#include "framework/core/component.h"
#include "framework/controls/forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// A component that logs to a shared Log when it is freed, when it gets Loaded and when it hears
// that another component is going.
class Probe : public TComponent {
 public:
  Probe(TComponent* owner, Log& log, std::string name) : TComponent(owner), log_(log) {
    SetName(std::move(name));
    // Records whether the owner was still in its construction phase when this component was
    // created.
    loadingAtBirth = ComponentState() & csLoading;
  }
  ~Probe() override { log_.push_back("free " + Name()); }
  bool loadingAtBirth;

 protected:
  void Loaded() override {
    TComponent::Loaded();
    log_.push_back("loaded " + Name());
  }
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    // Only removals are logged; insert notices are ignored.
    if (operation == opRemove) log_.push_back(Name() + " hears " + component->Name() + " go");
  }

 private:
  Log& log_;
};

TEST(UiComponents, OwnerFreesWhatItOwnsAndAFreedChildLeavesItsOwner) {
  Log log;
  auto* owner = new Probe(nullptr, log, "owner");
  auto* first = new Probe(owner, log, "first");
  new Probe(owner, log, "second");
  auto* third = new Probe(owner, log, "third");
  ASSERT_EQ(owner->ComponentCount(), 3);
  // The lookup matches "THIRD" to "third", so names are compared without regard to case.
  EXPECT_EQ(owner->FindComponent("THIRD"), third);

  // Freeing an owned component takes it out of its owner's list; the other components keep their
  // owner.
  first->Free();
  EXPECT_EQ(owner->ComponentCount(), 2);
  EXPECT_EQ(owner->FindComponent("first"), nullptr);
  EXPECT_EQ(third->Owner(), owner);

  log.clear();
  // The owner was created first, so its own entry appears before those of the components it owns.
  owner->Free();
  // The owner's own destructor body runs first; then the owned go, last created first.
  EXPECT_EQ(log, (Log{"free owner", "free third", "free second"}));
}

TEST(UiComponents, MovingToAnotherOwnerLeavesTheFirst) {
  Log log;
  TComponent a(nullptr), b(nullptr);
  auto* item = new Probe(&a, log, "item");
  // Inserting into b takes the item out of a's list and makes b its owner.
  b.InsertComponent(item);
  EXPECT_EQ(a.ComponentCount(), 0);
  EXPECT_EQ(b.ComponentCount(), 1);
  EXPECT_EQ(item->Owner(), &b);
}

TEST(UiComponents, FreeNotificationTellsTheListenerOnceAndCanBeWithdrawn) {
  Log log;
  Probe listener(nullptr, log, "listener");
  auto* watched = new Probe(nullptr, log, "watched");
  auto* unwatched = new Probe(nullptr, log, "unwatched");
  listener.FreeNotification(watched);
  // A second registration for the same component still yields only one notice.
  listener.FreeNotification(watched);
  listener.FreeNotification(unwatched);
  // Withdrawn, so freeing unwatched reaches the listener with no notice.
  listener.RemoveFreeNotification(unwatched);
  watched->Free();
  unwatched->Free();
  EXPECT_EQ(log, (Log{"free watched", "listener hears watched go", "free unwatched"}));
}

TEST(UiComponents, AListenerFreedFirstIsNotToldLater) {
  Log log;
  auto* watched = new Probe(nullptr, log, "watched");
  auto* listener = new Probe(nullptr, log, "listener");
  listener->FreeNotification(watched);
  listener->Free();  // must leave watched's list, or freeing watched would call a freed object
  log.clear();
  watched->Free();
  EXPECT_EQ(log, (Log{"free watched"}));
}

// A form whose layout (its constructor) creates a component, as every window's layout does.
class LayoutForm : public TForm {
 public:
  LayoutForm(TComponent* owner, Log& log) : TForm(owner), log_(log) {
    // Created inside the form's constructor, while the form is still loading, so Part sees
    // csLoading.
    Part = new Probe(this, log, "part");
    OnCreate = [this](TObject*) { log_.push_back("create"); };
  }
  Probe* Part;

 protected:
  void Loaded() override {
    TForm::Loaded();
    log_.push_back("loaded form");
  }

 private:
  Log& log_;
};

TEST(UiComponents, LoadedRunsAfterTheLayoutThenOnCreate) {
  Log log;
  // The form's Loaded runs before Part's, and OnCreate runs after both, as the expected log shows.
  auto* form = efir::Construct<LayoutForm>(nullptr, log);
  EXPECT_TRUE(form->Part->loadingAtBirth);
  EXPECT_FALSE(form->ComponentState() & csLoading);
  EXPECT_FALSE(form->Part->ComponentState() & csLoading);
  EXPECT_EQ(log, (Log{"loaded form", "loaded part", "create"}));

  // Created after the layout: not loading, and never told Loaded.
  auto* owned = new Probe(form, log, "owned later");
  // Created after construction ended, so csLoading is already clear and this component is never
  // sent Loaded.
  EXPECT_FALSE(owned->loadingAtBirth);
  form->Free();
}

}  // namespace
