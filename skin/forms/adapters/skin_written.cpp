#include "skin/forms/adapters/skin_written.h"

#include "framework/controls/controls.h"

// Both counts only grow, so their sum changes whenever either does.
TWriteCount TSkinColour::MarkWrites(const TControl& control) {
  return control.ColorWrites() + control.ParentColorWrites();
}

void TSkinColour::Write(TControl& control, TColor colour) {
  const bool following = control.ParentColor();
  parentColour_.Write(following, following && control.Color() == colour, MarkWrites(control));
  colour_.Write(control.Color(), colour, control.ColorWrites());
  if (control.Color() != colour) control.SetColor(colour);
  colour_.Wrote(control.ColorWrites());
  parentColour_.Wrote(MarkWrites(control));
}

void TSkinColour::GiveBack(TControl& control) {
  const std::optional<bool> following = parentColour_.TakeOwn(control.ParentColor(), MarkWrites(control));
  const std::optional<TColor> own = colour_.TakeOwn(control.Color(), control.ColorWrites());
  if (own && *own != control.Color()) control.SetColor(*own);
  // Last: a control that followed its parent takes the parent's colour again.
  if (following && *following) control.SetParentColor(true);
}

TWriteCount TSkinFontColour::MarkWrites(TControl& control) {
  return control.Font().Writes() + control.ParentFontWrites();
}

void TSkinFontColour::Write(TControl& control, TColor colour) {
  TFont& font = control.Font();
  const bool following = control.ParentFont();
  parentFont_.Write(following, following && font.Color() == colour, MarkWrites(control));
  colour_.Write(font.Color(), colour, font.ColorWrites());
  if (font.Color() != colour) font.SetColor(colour);
  colour_.Wrote(font.ColorWrites());
  parentFont_.Wrote(MarkWrites(control));
}

void TSkinFontColour::GiveBack(TControl& control) {
  TFont& font = control.Font();
  const std::optional<bool> following = parentFont_.TakeOwn(control.ParentFont(), MarkWrites(control));
  if (const std::optional<TColor> own = colour_.TakeOwn(font.Color(), font.ColorWrites()); own && *own != font.Color())
    font.SetColor(*own);
  // Last: the parent's font again, unless the program set one of its own or switched meanwhile.
  if (following && *following) control.SetParentFont(true);
}
