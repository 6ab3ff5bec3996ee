#include "skin/forms/adapters/skin_written.h"

#include "framework/controls/controls.h"

void TSkinColour::Write(TControl& control, TColor colour) {
  if (colour_.Write(control.Color(), colour, control.ColorWrites())) ownParentColour_ = control.ParentColor();
  if (control.Color() != colour) control.SetColor(colour);
  colour_.Wrote(control.ColorWrites());
}

void TSkinColour::GiveBack(TControl& control) {
  const std::optional<TColor> own = colour_.TakeOwn(control.Color(), control.ColorWrites());
  if (!own) return;
  if (*own != control.Color()) control.SetColor(*own);
  // Last: a control that followed its parent takes the parent's colour again.
  if (ownParentColour_) control.SetParentColor(true);
}

TSkinFontColour::Face TSkinFontColour::FaceOf(const TFont& font) {
  return {font.Name(), font.Height(), font.Style(), font.Color(), font.Charset()};
}

void TSkinFontColour::Write(TControl& control, TColor colour) {
  TFont& font = control.Font();
  Face skins = FaceOf(font);
  skins.Colour = colour;
  if (face_.Write(FaceOf(font), skins, font.Writes())) ownParentFont_ = control.ParentFont();
  colour_.Write(font.Color(), colour, font.ColorWrites());
  if (font.Color() != colour) font.SetColor(colour);
  face_.Wrote(font.Writes());
  colour_.Wrote(font.ColorWrites());
}

void TSkinFontColour::GiveBack(TControl& control) {
  TFont& font = control.Font();
  const bool asSkinLeftIt = face_.TakeOwn(FaceOf(font), font.Writes()).has_value();
  if (const std::optional<TColor> own = colour_.TakeOwn(font.Color(), font.ColorWrites()); own && *own != font.Color())
    font.SetColor(*own);
  // Last: the parent's font again, unless the program set one of its own meanwhile.
  if (asSkinLeftIt && ownParentFont_) control.SetParentFont(true);
}
