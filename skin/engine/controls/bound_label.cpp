/*
 * Keeps a TsEditLabel placed beside or above the control named by commonData_.OwnerControl.
 * SetActive makes the label through MakeLabel and places it with AlignLabel. Each setter stores
 * its value and places the label again only while active. FollowControl copies the control's
 * visibility and enabled state onto the label. The destructor and LabelFreed make sure that,
 * whichever side goes first, label_ never points at a freed label.
 */
#include "skin/engine/controls/bound_label.h"

#include <algorithm>
#include <utility>

#include "framework/controls/controls.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/controls/s_label.h"

namespace {

// sclLeft and sclTopRight both fall to the default, so a label left of its control is
// right-justified towards it.
TAlignment AlignmentOf(TsCaptionLayout layout) {
  switch (layout) {
    case sclTopLeft:
      return taLeftJustify;
    case sclTopCenter:
      return taCenter;
    default:
      return taRightJustify;
  }
}

}  // namespace

TsBoundLabel::TsBoundLabel(TsCommonData& commonData) : commonData_(commonData) {}

TsBoundLabel::~TsBoundLabel() {
  // The label must not call back into a bound label that is going.
  if (TsEditLabel* label = std::exchange(label_, nullptr)) label->Free();
}

// Without an owner control no label is made, and SetActive then stays inactive. The label is kept
// hidden while it is set up and takes the control's visibility last. An empty caption is replaced
// by the control's name, so Caption() returns that name from then on.
void TsBoundLabel::MakeLabel() {
  TControl* control = commonData_.OwnerControl;
  if (!control) return;
  label_ = new TsEditLabel(control, this);
  label_->Hide();
  label_->SetParent(control->Parent());
  label_->SetAlignment(AlignmentOf(layout_));
  label_->SetName(control->Name() + "Label");
  if (caption_.empty()) caption_ = control->Name();
  label_->SetCaption(caption_);
  label_->SetVisible(control->Visible());
  label_->SetEnabled(control->Enabled());
}

void TsBoundLabel::SetActive(bool value) {
  if (value == active_) return;
  if (value) {
    if (!label_) MakeLabel();
    active_ = label_ != nullptr;
    AlignLabel();
  } else {
    if (TsEditLabel* label = label_) label->Free();  // its destructor clears label_
    active_ = false;
  }
}

void TsBoundLabel::LabelFreed() {
  label_ = nullptr;
  active_ = false;
}

void TsBoundLabel::AlignLabel() {
  TControl* f = commonData_.OwnerControl;
  TsEditLabel* l = label_;
  // A hidden label is not placed; FollowControl places it again when CM_VISIBLECHANGED arrives.
  if (!l || !f || !l->Visible()) return;
  // Auto-size is switched on first so that Width and Height measure the caption before the
  // position is worked out; a MaxWidth pass below switches it off again.
  l->SetAutoSize(true);
  int left = 0;
  switch (layout_) {
    case sclLeft:
      // Control at Left 100 with a label 40 wide and Indent 0: left is 56, leaving a 4-pixel gap.
      left = f->Left() - l->Width() - 4 - indent_;
      break;
    case sclTopLeft:
      left = f->Left();
      break;
    case sclTopCenter:
      left = f->Left() + (f->Width() - l->Width()) / 2;
      break;
    case sclTopRight:
      left = f->Left() + f->Width() - l->Width();
      break;
  }
  // For sclLeft the label is centred vertically and raised a pixel: Top 20, Height 21 and a
  // 13-high label give 20 + 4 - 1 = 23. Every other layout sets the label's bottom Indent pixels
  // above the control's top.
  const int top = layout_ == sclLeft ? f->Top() + (f->Height() - l->Height()) / 2 - 1 : f->Top() - l->Height() - indent_;
  l->SetBounds(left, top, l->Width(), l->Height());
  if (maxWidth_ != 0) {
    l->SetAutoSize(false);
    l->SetWordWrap(true);
    // Keeps the left and top just set, fixes the width at MaxWidth and makes the label at least as
    // tall as the control.
    l->SetBounds(l->Left(), l->Top(), maxWidth_, std::max(l->Height(), f->Height()));
  }
}

void TsBoundLabel::SetCaption(const std::string& value) {
  if (value == caption_) return;
  caption_ = value;
  // While inactive the caption is only stored; MakeLabel uses it later.
  if (!active_ || !label_) return;
  label_->SetCaption(caption_);
  AlignLabel();
}

void TsBoundLabel::SetIndent(int value) {
  if (value == indent_) return;
  indent_ = value;
  if (active_) AlignLabel();
}

void TsBoundLabel::SetMaxWidth(int value) {
  if (value == maxWidth_) return;
  maxWidth_ = value;
  if (active_) AlignLabel();
}

void TsBoundLabel::SetLayout(TsCaptionLayout value) {
  if (value == layout_) return;
  layout_ = value;
  if (label_) label_->SetAlignment(AlignmentOf(layout_));
  if (active_) AlignLabel();
}

TFont& TsBoundLabel::Font() { return label_ ? label_->Font() : font_; }

void TsBoundLabel::SetFont(const TFont& value) {
  if (label_) {
    label_->Font().Assign(value);
    // ParentFont is turned off so that the parent's font does not replace the assigned one.
    label_->SetParentFont(false);
  } else {
    font_.Assign(value);
  }
  AlignLabel();
}

bool TsBoundLabel::UseSkinColor() const { return label_ ? label_->UseSkinColor() : true; }

void TsBoundLabel::SetUseSkinColor(bool value) {
  if (label_) label_->SetUseSkinColor(value);
}

void TsBoundLabel::FollowControl(const TMessage& Message, bool blendedWhenDisabled) {
  TControl* control = commonData_.OwnerControl;
  if (!label_ || !control) return;
  switch (Message.Msg) {
    case CM_VISIBLECHANGED:
      label_->SetVisible(control->Visible());
      break;
    case CM_ENABLEDCHANGED:
      // A disabled control whose look is not blended keeps its label enabled.
      label_->SetEnabled(control->Enabled() || !blendedWhenDisabled);
      break;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      break;
    default:
      return;
  }
  AlignLabel();
}
