// The skin's write into a property whose setter runs the program's handlers: what the handler
// does meanwhile (write the property itself, have the skin write it again, give the skin's
// write back, let the record go) leaves the property after the skin's going as on a twin the
// skin never took that the program gave the same values.
#include "skin/forms/adapters/skin_written.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "skin/forms/tests/counted_value.h"

namespace {

using efir::test::TCounted;

constexpr int kOwn = 1, kSkins = 5, kOther = 7;

// A property whose setter runs a change handler once, as a control's setter runs the program's.
struct Property {
  TCounted<int> Value = kOwn;
  bool Counted = true;
  std::function<void(Property&)> OnChange;

  void Set(int value) {
    Value = value;
    if (auto handler = std::exchange(OnChange, {})) handler(*this);
  }
  TWriteCount Writes() const { return Counted ? TWriteCount(Value.Writes()) : std::nullopt; }
};

struct Skin {
  std::unique_ptr<TSkinWritten<int>> Written = std::make_unique<TSkinWritten<int>>();

  bool Write(Property& p) {
    return Written->Write(p.Value, kSkins, [&p] { return p.Writes(); }, [&p] { p.Set(kSkins); });
  }
  void GiveBack(Property& p) {
    if (!Written) return;
    if (const std::optional<int> own = Written->TakeOwn(p.Value, p.Writes())) p.Set(*own);
  }
};

TEST(SkinWritten, WhatTheSettersHandlersDoMeanwhileLeavesThePropertyAsOnANeverSkinnedTwin) {
  const struct Case {
    const char* What;
    bool Counted;
    // The program's handler of the skin's write: on the skinned property only.
    std::function<void(Skin&, Property&)> Meanwhile;
    // The program's own writes, on the twin too.
    std::optional<int> ProgramWrites;
  } cases[] = {
      {"nothing", true, nullptr, std::nullopt},
      {"the program writes another value", true, [](Skin&, Property& p) { p.Value = kOther; }, kOther},
      {"the program writes the skin's value", true, [](Skin&, Property& p) { p.Value = kSkins; }, kSkins},
      {"the program writes another value, uncounted", false, [](Skin&, Property& p) { p.Value = kOther; }, kOther},
      {"the skin writes it again", true, [](Skin& s, Property& p) { s.Write(p); }, std::nullopt},
      {"the skin gives it back", true, [](Skin& s, Property& p) { s.GiveBack(p); }, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Property skinned, twin;
    skinned.Counted = twin.Counted = c.Counted;
    Skin skin;
    if (c.Meanwhile) skinned.OnChange = [&](Property& p) { c.Meanwhile(skin, p); };
    EXPECT_TRUE(skin.Write(skinned));
    if (c.ProgramWrites) twin.Set(*c.ProgramWrites);
    skin.GiveBack(skinned);
    EXPECT_EQ(int(skinned.Value), int(twin.Value));
  }
}

// The setter's handler lets the record go (its component freed): the write touches it no more
// and says so.
TEST(SkinWritten, ARecordLetGoInsideTheSetterIsLeftAlone) {
  Property p;
  Skin skin;
  p.OnChange = [&](Property&) { skin.Written.reset(); };
  EXPECT_FALSE(skin.Write(p));
  EXPECT_EQ(int(p.Value), kSkins);
}

// A later write of the program, of the skin's own value included, stays where the writes are
// counted; where they are not, only a value other than the skin's tells.
TEST(SkinWritten, TheProgramsWriteAfterTheSkinsStaysWhereItIsKnown) {
  const struct Case {
    const char* What;
    bool Counted;
    int ProgramWrites;
    int After;
  } cases[] = {
      {"another value", true, kOther, kOther},
      {"the skin's value", true, kSkins, kSkins},
      {"another value, uncounted", false, kOther, kOther},
      {"the skin's value, uncounted: taken for the skin's", false, kSkins, kOwn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    Property p;
    p.Counted = c.Counted;
    Skin skin;
    ASSERT_TRUE(skin.Write(p));
    p.Set(c.ProgramWrites);
    skin.GiveBack(p);
    EXPECT_EQ(int(p.Value), c.After);
  }
}

}  // namespace
