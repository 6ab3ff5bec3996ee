// A form holding one of each skinned control, laid out alike every time, and what the screen
// shows of its controls next to those of another such form: after a skin comes, goes or
// changes, each control should look as the same control made fresh under that skin. The
// checks at the end run the skin changes of a program on such a form, with window skinning
// on or off.
//
//   EveryControlForm shown;                      // the form under test (the default manager's)
//   ...switch the skin...
//   EveryControlForm fresh(1);                   // made now, beside it
//   EXPECT_EQ(ControlsDiffering(shown, fresh, "graphite"), "");
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/controls/forms.h"
#include "skin/engine/manager/embedded_data.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/controls/s_bit_btn.h"
#include "skin/engine/controls/s_button.h"
#include "skin/engine/controls/s_check_box.h"
#include "skin/engine/controls/s_combo_box.h"
#include "skin/engine/controls/s_edit.h"
#include "skin/engine/controls/s_label.h"
#include "skin/engine/controls/s_scroll_bar.h"
#include "skin/engine/controls/s_track_bar.h"
#include "tests/support/capture.h"
#include "tests/support/paths.h"
#include "tests/support/window.h"

namespace efir::test {

class EveryControlForm {
 public:
  static constexpr int Width = 300, Height = 200;

  // Shown borderless, in the `slot`-th place from the screen's left; the keys it gives its first
  // control are taken off to nothing, so that no control shows the focused look or a caret. The application owns it, as it
  // owns a program's forms: the skin's news reach it as they reach theirs.
  explicit EveryControlForm(int slot = 0) : form_(efir::Construct<TForm>(&Application)) {
    form_->SetBorderStyle(bsNone);
    form_->SetBounds(20 + slot * (Width + 20), 20, Width, Height);
    auto add = [this](const char* name, TControl* control) { controls_.emplace_back(name, control); };
    auto* button = efir::Place(new TsButton(form_), form_, 10, 10, 90, 26);
    button->SetCaption("Звук");
    add("TsButton", button);
    auto* glyphButton = efir::Place(new TsBitBtn(form_), form_, 110, 10, 90, 26);
    glyphButton->SetCaption("Запись");
    add("TsBitBtn", glyphButton);
    auto* edit = efir::Place(new TsEdit(form_), form_, 10, 46, 120, 22);
    edit->SetText("Радио");
    add("TsEdit", edit);
    auto* combo = efir::Place(new TsComboBox(form_), form_, 140, 46, 120, 22);
    combo->SetStyle(csDropDownList);
    combo->Items().Add("Рок");
    combo->SetItemIndex(0);
    add("TsComboBox", combo);
    auto* box = efir::Place(new TsCheckBox(form_), form_, 10, 78, 120, 20);
    box->SetCaption("Повтор");
    box->SetChecked(true);
    add("TsCheckBox", box);
    auto* label = efir::Place(new TsLabel(form_), form_, 140, 80, 120, 18);
    label->SetCaption("Громкость");
    add("TsLabel", label);
    auto* track = efir::Place(new TsTrackBar(form_), form_, 10, 106, 200, 40);
    track->SetParams(30, 0, 100);
    add("TsTrackBar", track);
    auto* bar = efir::Place(new TsScrollBar(form_), form_, 10, 156, 200, 17);
    bar->SetParams(20, 0, 100);
    add("TsScrollBar", bar);
    form_->Show();
    SetFocus(nullptr);
    pumpFor(100);
  }
  ~EveryControlForm() { form_->Free(); }
  EveryControlForm(const EveryControlForm&) = delete;
  EveryControlForm& operator=(const EveryControlForm&) = delete;

  TForm* Form() const { return form_; }
  const std::vector<std::pair<const char*, TControl*>>& Controls() const { return controls_; }
  template <class Control>
  Control* Find() const {
    for (const auto& named : controls_)
      if (auto* found = dynamic_cast<Control*>(named.second)) return found;
    return nullptr;
  }

  // What the screen shows where the control lies.
  static Image OnScreen(TControl* control) {
    POINT origin{control->Left(), control->Top()};
    ClientToScreen(control->Parent()->Handle(), &origin);
    return captureScreen({origin.x, origin.y, origin.x + control->Width(), origin.y + control->Height()});
  }

 private:
  TForm* form_;
  std::vector<std::pair<const char*, TControl*>> controls_;
};

// The pixels by which each control of `shown` differs on the screen from its twin on `fresh`,
// as "TsEdit 2640 px, ..." (empty when every control looks alike); when some differ, both forms
// are saved as screenshots named after `shot`.
inline std::string ControlsDiffering(const EveryControlForm& shown, const EveryControlForm& fresh,
                                     const std::string& shot) {
  std::string differing;
  for (size_t i = 0; i < shown.Controls().size(); ++i) {
    const Image a = EveryControlForm::OnScreen(shown.Controls()[i].second);
    const Image b = EveryControlForm::OnScreen(fresh.Controls()[i].second);
    int count = 0;
    for (size_t p = 0; p < a.pixels.size() && p < b.pixels.size(); ++p) count += a.pixels[p] != b.pixels[p];
    if (count == 0) continue;
    if (!differing.empty()) differing += ", ";
    differing += std::string(shown.Controls()[i].first) + " " + std::to_string(count) + " px";
  }
  if (!differing.empty()) {
    savePng(captureScreenOf(shown.Form()->Handle()), screenshotPath(shot + "_shown"));
    savePng(captureScreenOf(fresh.Form()->Handle()), screenshotPath(shot + "_fresh"));
  }
  return differing;
}

// The skins the programs carry stored in `manager`, the first of them in use.
inline void UseStoredSkins(TsSkinManager& manager) {
  manager.SetSkinDirectory("Z:\\no\\skins\\here");
  for (const char* name : {"EfirNight", "EfirDusk", "EfirForest", "EfirGraphite"})
    AddEmbeddedSkin(manager.InternalSkins(), name);
  manager.SetSkinName("EfirNight");
  ASSERT_TRUE(manager.LoadedSkin.Active);
  ASSERT_EQ(TsSkinManager::DefaultManager(), &manager);
  ASSERT_TRUE(manager.AnimEffects.SkinChanging.Active) << "the change animates, as in the programs";
}

// The controls of `shown` against those of a form made now, beside it.
inline std::string DifferingFromFresh(const EveryControlForm& shown, const std::string& shot) {
  EveryControlForm fresh(1);
  return ControlsDiffering(shown, fresh, shot);
}

// The stored skins switched in a row, then out of order.
inline void ExpectEachStoredSkinTakenAtRunTime(TsSkinManager& manager, const std::string& shot) {
  EveryControlForm shown;
  const char* order[] = {"EfirDusk",     "EfirForest", "EfirGraphite", "EfirNight",
                         "EfirGraphite", "EfirDusk",   "EfirNight",    "EfirForest"};
  for (const char* name : order) {
    SCOPED_TRACE(name);
    manager.SetSkinName(name);
    pumpFor(100);
    EXPECT_EQ(DifferingFromFresh(shown, shot + "_" + name), "");
  }
}

// The skin removed and set again, twice; the track bar, whose window the removal makes again,
// keeps its ticks.
inline void ExpectNothingLeftByRemovalAndSettingAgain(TsSkinManager& manager, const std::string& shot) {
  EveryControlForm shown;
  auto* track = shown.Find<TsTrackBar>();
  const LRESULT ticks = SendMessageW(track->Handle(), TBM_GETNUMTICS, 0, 0);
  ASSERT_EQ(ticks, 101);
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(testing::Message() << "round " << round);
    manager.SetActive(false);
    pumpFor(100);
    EXPECT_EQ(SendMessageW(track->Handle(), TBM_GETNUMTICS, 0, 0), ticks) << "the track bar's window made again";
    EXPECT_EQ(DifferingFromFresh(shown, shot + "_removed"), "");
    manager.SetActive(true);
    pumpFor(100);
    EXPECT_EQ(DifferingFromFresh(shown, shot + "_set_again"), "");
  }
}

}  // namespace efir::test
