/*
 * Passes a skin's colour and font colour to a framework control as lends; the control keeps the
 * program's own values and restores them when each lend ends.
 */
#include "skin/forms/adapters/skin_written.h"

#include "framework/controls/controls.h"

void TSkinColour::Write(TControl& control, TColor colour) { control.LendColor(colour); }

void TSkinColour::GiveBack(TControl& control) { control.EndColorLend(); }

void TSkinFontColour::Write(TControl& control, TColor colour) { control.LendFontColor(colour); }

void TSkinFontColour::GiveBack(TControl& control) { control.EndFontColorLend(); }
