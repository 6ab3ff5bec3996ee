// The title of the player's borderless dialogs as the user reads it on the screen: the same
// ink as the system's own drawing of the text in the title's font (no gaps inside words, the
// word gap whole).
//
//   Form3->Show();
//   player_test::ExpectTitleSpacedAsTheSystemSpacesIt(Form3);
#pragma once

#include <gtest/gtest.h>

#include "framework/core/text_encoding.h"
#include "player/tests/player_fixture.h"
#include "player/windows/layout.h"
#include "skin/engine/controls/s_label.h"
#include "tests/support/caption_ink.h"
#include "tests/support/text_ink.h"

namespace player_test {

inline void ExpectTitleSpacedAsTheSystemSpacesIt(TPlayerDialog* dialog) {
  TsLabel* title = dialog->sLabel1;
  SCOPED_TRACE(title->Caption());
  const efir::test::CaptionShots shots =
      efir::test::ShootCaption(title, [] { PumpUntil([] { return false; }, 100); });
  const efir::test::TextInk shown = efir::test::inkBetween(shots.With, shots.Without);
  // Drawn in the title's colours: the bold letters are smoothed, and their ink depends on them.
  const efir::test::TextInk drawn = efir::test::systemTextInkOver(
      shots.Without, title->Font().Handle(), static_cast<COLORREF>(ColorToRGB(title->Font().Color())),
      efir::text::fromAnsi(title->Caption()), DT_EXPANDTABS | DT_NOPREFIX);
  ASSERT_GT(drawn.Count(), 0);
  EXPECT_EQ(shown.Width(), drawn.Width());
  EXPECT_LT(efir::test::inkMismatch(shown, drawn), 0.1);
}

}  // namespace player_test
