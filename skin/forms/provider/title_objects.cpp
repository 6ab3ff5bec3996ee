/*
 * Keeps a caption's user buttons and its added title. A change that shows calls the owner's
 * callback, so the frame is drawn again: SetVisible does this for a button, and each text or font
 * setter does it for the added title. The button list owns its buttons and hands each new one the
 * list's callback. The hint helpers decide from the system's tooltip settings whether a button's
 * hint fades in.
 */
#include "skin/forms/provider/title_objects.h"

#include "framework/controls/forms.h"

TsTitleButton::TsTitleButton() = default;

TsTitleButton::~TsTitleButton() = default;

void TsTitleButton::SetVisible(bool value) {
  visible_ = value;
  // Only the visible flag calls OnChanged here; setting Glyph, Hint or Enabled directly draws
  // nothing by itself.
  if (OnChanged) OnChanged();
}

void TsTitleButton::AssignTo(TsTitleButton& dest) const {
  dest.Enabled = Enabled;
  dest.Glyph.Assign(Glyph);
  dest.Hint = Hint;
  dest.Name = Name;
  dest.UseSkinData = UseSkinData;
  dest.OnMouseDown = OnMouseDown;
  dest.OnMouseUp = OnMouseUp;
}

void TsTitleButton::DoMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TsTitleButton::DoMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

TsTitleButton& TsTitleButtons::Add() {
  items_.push_back(std::make_unique<TsTitleButton>());
  // Every button shares the list's one callback; Delete and Clear call no callback.
  items_.back()->OnChanged = changed_;
  return *items_.back();
}

void TsTitleButtons::Delete(int index) {
  // An index outside 0..Count()-1 is ignored and nothing is removed.
  if (index >= 0 && index < Count()) items_.erase(items_.begin() + index);
}

TacAddedTitle::TacAddedTitle(std::function<void()> changed) : changed_(std::move(changed)) { font_.SetColor(clNone); }

void TacAddedTitle::SetText(const std::string& value) {
  text_ = value;
  Changed();
}

void TacAddedTitle::SetFont(const TFont& value) {
  font_.Assign(value);
  Changed();
}

void TacAddedTitle::Changed() {
  if (changed_) changed_();
}

// ---------------------------------------------------------------------------- hints

bool TitleHintFades(size_t hintLength, bool tooltipAnimation, bool tooltipFade) {
  // For example, a 120-character hint never fades, even with both system settings on.
  return hintLength < 100 && tooltipAnimation && tooltipFade;
}

bool SystemTooltipsFade(size_t hintLength) {
  BOOL animation = FALSE, fade = FALSE;
  SystemParametersInfoW(SPI_GETTOOLTIPANIMATION, 0, &animation, 0);
  SystemParametersInfoW(SPI_GETTOOLTIPFADE, 0, &fade, 0);
  return TitleHintFades(hintLength, animation != FALSE, fade != FALSE);
}
