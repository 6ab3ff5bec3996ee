#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "framework/controls/application.h"
#include "skin/engine/manager/skin_broadcast.h"
#include "skin/engine/tests/state_fixture.h"

namespace efir::test {
namespace {

using Box = Skinned<TCustomControl>;
using SkinnedForm = Skinned<TForm>;
using Commands = std::vector<WORD>;

// A form the application owns, shown, so that the application walk reaches it.
template <class Form = TForm>
Form* AppForm() {
  auto* form = efir::Construct<Form>(&Application);
  form->SetBorderStyle(bsNone);
  form->SetBounds(40, 40, 200, 120);
  form->Show();
  return form;
}

class BroadcastTest : public SkinStateTest {
 protected:
  void TearDown() override {
    for (TForm* f : owned) f->Free();
    SkinStateTest::TearDown();
  }
  template <class Form = TForm>
  Form* Own(Form* form) {
    owned.push_back(form);
    return form;
  }
  // A box on `parent` and one more on a panel inside it: the relay must reach both depths.
  std::pair<Box*, Box*> Boxes(TWinControl* parent) {
    auto* top = Place(parent, "BUTTON");
    auto* panel = Place<Skinned<TPanel>>(parent, nullptr, {100, 0, 190, 100});
    auto* inner = Place(panel, "BUTTON");
    return {top, inner};
  }
  std::vector<TForm*> owned;
};

TEST_F(BroadcastTest, TheRegistryKeepsEachFormOnceAndFillsAGapWithTheLast) {
  TForm* a = Own(efir::Construct<TForm>(nullptr));
  TForm* b = Own(efir::Construct<TForm>(nullptr));
  TForm* c = Own(efir::Construct<TForm>(nullptr));
  for (TForm* f : {a, b, c, a}) RegisterSkinnedForm(f);
  EXPECT_EQ(SkinnedForms(), (std::vector<TForm*>{a, b, c}));
  UnregisterSkinnedForm(a);
  EXPECT_EQ(SkinnedForms(), (std::vector<TForm*>{c, b}));
  UnregisterSkinnedForm(a);  // no longer there: nothing
  EXPECT_EQ(SkinnedForms(), (std::vector<TForm*>{c, b}));
  for (TForm* f : {b, c}) UnregisterSkinnedForm(f);
  EXPECT_TRUE(SkinnedForms().empty());
}

TEST_F(BroadcastTest, AFreedFormLeavesTheRegistry) {
  TForm* kept = Own(efir::Construct<TForm>(nullptr));
  TForm* freed = efir::Construct<TForm>(nullptr);
  RegisterSkinnedForm(freed);
  RegisterSkinnedForm(kept);
  freed->Free();
  EXPECT_EQ(SkinnedForms(), (std::vector<TForm*>{kept}));
  BroadcastToSkinnedForms(SKC_REFRESH, reinterpret_cast<LPARAM>(&manager));  // must not touch the freed one
  UnregisterSkinnedForm(kept);
}

TEST_F(BroadcastTest, LoadingRefreshingAndRemovingReachEveryFormAndControlOnce) {
  TForm* plain = Own(AppForm());                      // no provider: the application walk
  SkinnedForm* registered = Own(AppForm<SkinnedForm>());  // a provider's form: the registry walk
  TForm* notOwned = NewForm();                        // registered, not the application's
  RegisterSkinnedForm(registered);
  RegisterSkinnedForm(notOwned);
  auto [plainTop, plainInner] = Boxes(plain);
  auto [regTop, regInner] = Boxes(registered);
  auto [otherTop, otherInner] = Boxes(notOwned);
  registered->Commands.clear();

  const struct {
    const char* What;
    std::function<void()> Run;
    Commands Expected;
  } cases[] = {
      {"new skin", [&] { BroadcastNewSkin(manager, false); }, {SKC_NEWSKIN}},
      {"new skin, animated", [&] { BroadcastNewSkin(manager, true); }, {SKC_NEWSKIN, SKC_STOPANIMATION, SKC_REFRESH}},
      {"refresh", [&] { BroadcastRefresh(manager); }, {SKC_STOPANIMATION, SKC_REFRESH}},
      {"removal", [&] { BroadcastSkinRemoved(manager); }, {SKC_REMOVESKIN}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    for (Box* b : {plainTop, plainInner, regTop, regInner, otherTop, otherInner}) b->Commands.clear();
    registered->Commands.clear();
    c.Run();
    for (Box* b : {plainTop, plainInner, regTop, regInner, otherTop, otherInner}) EXPECT_EQ(b->Commands, c.Expected);
    // Each pass of the application walk asks whether it is skinned; the registry reaches it once.
    Commands expected;
    for (WORD command : c.Expected) expected.insert(expected.end(), {SKC_ISSKINNED, command});
    EXPECT_EQ(registered->Commands, expected);
  }
  EXPECT_FALSE(BroadcastingNewSkin);
  EXPECT_FALSE(BroadcastingRemoval);
  EXPECT_TRUE(manager.GeneralData.empty());  // the removal empties the records
  UnregisterSkinnedForm(registered);
  UnregisterSkinnedForm(notOwned);
}

// A box whose news frees other forms or controls, as a receiver may.
class Freeing : public Box {
 public:
  using Box::Box;
  std::vector<TComponent*> Victims;
  WORD On = SKC_REFRESH;  // the news that frees them
  void WndProc(TMessage& Message) override {
    if (Message.Msg == SM_ALPHACMD && SkinSubCommand(Message.WParam) == On) {
      for (TComponent* victim : Victims) victim->Free();
      Victims.clear();
    }
    Box::WndProc(Message);
  }
};

// A receiver that frees forms the walk has not reached yet: the walk passes over them, every
// form left hears the news once, and the registered forms still hear it after.
TEST_F(BroadcastTest, AReceiverFreeingFormsLeavesEveryOtherFormHearingOnce) {
  TForm* kept = Own(AppForm());
  TForm* first = AppForm();
  TForm* second = AppForm();
  TForm* trigger = Own(AppForm());  // the last made: the walk starts with it
  TForm* registered = NewForm();
  RegisterSkinnedForm(registered);
  auto* freeing = Place<Freeing>(trigger, "BUTTON");
  freeing->Victims = {first, second};
  auto* keptBox = Place(kept, "BUTTON");
  auto* registeredBox = Place(registered, "BUTTON");

  BroadcastToAppForms(SKC_REFRESH, reinterpret_cast<LPARAM>(&manager));
  EXPECT_TRUE(freeing->Victims.empty());
  EXPECT_EQ(freeing->Commands, Commands{SKC_REFRESH});
  EXPECT_EQ(keptBox->Commands, Commands{SKC_REFRESH});
  EXPECT_EQ(registeredBox->Commands, Commands{SKC_REFRESH});
  UnregisterSkinnedForm(registered);
}

// A form that notes each skin command it hears in a log shared with others, and frees its
// victims when it hears the first, as a receiver may.
class Listening : public SkinnedForm {
 public:
  using SkinnedForm::SkinnedForm;
  std::vector<TComponent*>* Log = nullptr;
  std::vector<TComponent*> Victims;
  void WndProc(TMessage& Message) override {
    if (Message.Msg == SM_ALPHACMD && Log) {
      Log->push_back(this);
      for (TComponent* victim : std::exchange(Victims, {})) victim->Free();
    }
    SkinnedForm::WndProc(Message);
  }
};

// A form whose handling of the news frees a form the walk has reached and one it has not:
// every form left hears it once, in the walk's order, and none freed hears it after. The
// registry's walk and the repaint the application's activation sends every form's window (last
// made first). A gap in the registry is filled with its last form, which a walk by index
// passed over; a form freed below the index made the screen's walk send to one form twice.
TEST_F(BroadcastTest, AFormFreeingOthersWhileHearingTheNewsLeavesEveryOtherFormHearingOnce) {
  const struct {
    const char* What;
    std::function<void()> Run;
    bool LastFirst;
  } walks[] = {
      {"the registry", [&] { BroadcastToSkinnedForms(SKC_REFRESH, reinterpret_cast<LPARAM>(&manager)); }, false},
      {"the activation's repaint",
       [&] {
         TMessage activate{CM_ACTIVATE, 0, 0, 0};
         MainWindowHook(manager, activate);
       },
       true},
  };
  ASSERT_TRUE(manager.SkinnedPopups()) << "the activation's repaint is the hook's, which needs them";
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.What);
    std::vector<TComponent*> log;
    std::vector<Listening*> forms;
    for (int i = 0; i < 5; ++i) {
      forms.push_back(efir::Construct<Listening>(nullptr));
      forms.back()->HandleNeeded();
      forms.back()->Log = &log;
      RegisterSkinnedForm(forms.back());
    }
    if (walk.LastFirst) std::reverse(forms.begin(), forms.end());
    // In the walk's order: the first is reached before the second frees it, the third after.
    Listening *reached = forms[0], *freeing = forms[1], *notYet = forms[2];
    freeing->Victims = {reached, notYet};
    walk.Run();
    ASSERT_TRUE(freeing->Victims.empty()) << "the handler ran";
    std::vector<TComponent*> expected(forms.begin(), forms.end());
    std::erase(expected, notYet);
    EXPECT_EQ(log, expected);
    for (Listening* f : forms)
      if (f != reached && f != notYet) f->Free();
  }
}

// The same inside a form, for each walk that tells a parent's controls: a control whose
// handling frees a sibling the walk has reached and one it has not leaves every other control
// hearing the news once. The relay of a skin's news; a moved parent telling its controls that
// their background moved; a parent's cache mode changing; all over a panel's controls.
TEST_F(BroadcastTest, AControlFreeingSiblingsWhileHearingTheNewsLeavesEveryOtherControlHearingOnce) {
  const struct {
    const char* What;
    WORD Command;
    std::function<void(Skinned<TPanel>*)> Run;
  } walks[] = {
      {"the relay", SKC_REFRESH,
       [&](Skinned<TPanel>* panel) { RelaySkinMessageToControls(panel, SKC_REFRESH, reinterpret_cast<LPARAM>(&manager)); }},
      {"the parent moved", SKC_PARENTMOVED,
       [](Skinned<TPanel>* panel) { panel->Perform(SM_ALPHACMD, MakeSkinWParam(SKC_PARENTMOVED), 0); }},
      {"the parent's cache mode", SKC_CHILDTRANSPARENCY,
       [](Skinned<TPanel>* panel) { panel->SkinData->UpdateCacheMode(true); }},
  };
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.What);
    // Without a section its background follows its parent's, so a move tells its controls.
    auto* panel = Place<Skinned<TPanel>>(form, nullptr, {0, 0, 200, 60});
    Box* reached = Place(panel, "BUTTON", {5, 5, 35, 35});
    auto* freeing = Place<Freeing>(panel, "BUTTON", {40, 5, 70, 35});
    freeing->On = walk.Command;
    std::vector<Box*> others;
    for (int left : {75, 110, 145}) others.push_back(Place(panel, "BUTTON", {left, 5, left + 30, 35}));
    Box* notYet = others.front();
    freeing->Victims = {reached, notYet};
    walk.Run(panel);
    ASSERT_TRUE(freeing->Victims.empty()) << "the handler ran";
    auto heard = [&](const Box* box) { return std::count(box->Commands.begin(), box->Commands.end(), walk.Command); };
    EXPECT_EQ(heard(freeing), 1);
    for (size_t i = 1; i < others.size(); ++i) EXPECT_EQ(heard(others[i]), 1) << i;
    panel->Free();
  }
}

// The client window of an MDI frame is no control of the frame: it hears the news apart.
TEST_F(BroadcastTest, AnMdiFramesClientWindowHearsTheNews) {
  auto* frame = Own(efir::Construct<TForm>(&Application));
  frame->SetFormStyle(fsMDIForm);
  frame->HandleNeeded();
  ASSERT_NE(frame->ClientHandle(), nullptr);
  static Commands heard;
  heard.clear();
  auto record = [](HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) -> LRESULT {
    if (msg == SM_ALPHACMD) heard.push_back(SkinSubCommand(wParam));
    return DefSubclassProc(wnd, msg, wParam, lParam);
  };
  ASSERT_TRUE(SetWindowSubclass(frame->ClientHandle(), record, 1, 0));
  BroadcastToAppForms(SKC_REFRESH, reinterpret_cast<LPARAM>(&manager));
  RemoveWindowSubclass(frame->ClientHandle(), record, 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), SKC_REFRESH), 1);
}

TEST_F(BroadcastTest, TheFlagsAreSetOnlyWhileTheirCommandIsSent) {
  TForm* plain = Own(AppForm());
  std::vector<std::pair<bool, bool>> seen;  // (new skin, removal) as each command arrived
  // A control whose own handling notes the flags.
  struct Witness : Box {
    using Box::Box;
    std::vector<std::pair<bool, bool>>* Seen = nullptr;
    void WndProc(TMessage& Message) override {
      WORD sub = SkinSubCommand(Message.WParam);
      if (Message.Msg == SM_ALPHACMD && Seen && (sub == SKC_NEWSKIN || sub == SKC_REMOVESKIN))
        Seen->emplace_back(BroadcastingNewSkin, BroadcastingRemoval);
      Box::WndProc(Message);
    }
  };
  // Two skinned witnesses: the first one's own handling must not end the flag for the second.
  for (int left : {60, 100}) Place<Witness>(plain, "BUTTON", {left, 5, left + 30, 35})->Seen = &seen;
  BroadcastNewSkin(manager, false);
  BroadcastSkinRemoved(manager);
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, false}, {true, false}, {false, true}, {false, true}}));
}

TEST_F(BroadcastTest, AManagerBeingFreedLeavesNoControlWithItsPointer) {
  TForm* plain = Own(AppForm());
  SkinnedForm* registered = Own(AppForm<SkinnedForm>());
  RegisterSkinnedForm(registered);
  auto* own = new TsSkinManager(nullptr);
  own->SetActive(false);  // even a manager without a skin tells its controls it goes
  std::vector<Box*> boxes;
  for (TWinControl* parent : {static_cast<TWinControl*>(plain), static_cast<TWinControl*>(registered)}) {
    auto [top, inner] = Boxes(parent);
    for (Box* b : {top, inner}) {
      b->SkinData->SetSkinManager(own);
      boxes.push_back(b);
    }
  }
  auto* follower = Place(plain, "BUTTON");  // follows the default manager: untouched
  for (Box* b : boxes) ASSERT_EQ(b->SkinData->OwnSkinManager, own);
  delete own;
  for (Box* b : boxes) {
    EXPECT_EQ(b->SkinData->OwnSkinManager, nullptr);
    EXPECT_EQ(b->SkinData->SkinManager(), &manager);
  }
  EXPECT_EQ(follower->SkinData->SectionIndex, Section("BUTTON"));
  UnregisterSkinnedForm(registered);
}

TEST_F(BroadcastTest, TheMouseOverWindowHearsOfEnterAndLeaveOnlyOnAChange) {
  auto* a = Place(form, "BUTTON");
  auto* b = Place(form, "BUTTON", {70, 5, 120, 35});
  const struct {
    Box* To;
    Commands A, B;
  } steps[] = {
      {a, {SKC_MOUSEENTER}, {}},
      {a, {}, {}},  // already the one
      {b, {SKC_MOUSELEAVE}, {SKC_MOUSEENTER}},
      {nullptr, {}, {SKC_MOUSELEAVE}},
  };
  for (const auto& s : steps) {
    a->Commands.clear();
    b->Commands.clear();
    SetHotWindow(manager, s.To ? s.To->Handle() : nullptr);
    EXPECT_EQ(a->Commands, s.A);
    EXPECT_EQ(b->Commands, s.B);
    EXPECT_EQ(manager.HotWindow, s.To ? s.To->Handle() : nullptr);
  }
}

}  // namespace
}  // namespace efir::test
