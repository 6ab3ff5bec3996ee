/*
 * Implements the text, number and picture column classes: their setters, display-text rules, input
 * filters, copying from another column and editor set-up. Each setter passes its field and the new
 * value to grid::StoreChanged and repaints only when that returns true: the body for text and
 * number columns, the whole column for picture columns. CreateEditor picks the editor kind, and
 * PrepareEditor first runs its base class's preparation, then copies the column's settings onto
 * Editor().
 */
#include "grid/columns/column_kinds.h"

#include <cmath>
#include <cstdio>

#include "framework/core/convert.h"
#include "framework/core/text_encoding.h"
#include "grid/basics/grid_text.h"
#include "grid/columns/number_editors.h"

// --- TNxTextColumn ---

TNxTextColumn::TNxTextColumn() {
  SetOptions(coCanClick | coCanInput | coCanSort | coPublicUsing | coShowTextFitHint);
}

void TNxTextColumn::SetMaxLength(int Value) {
  if (grid::StoreChanged(FMaxLength, Value)) Refresh(cpBody);
}
void TNxTextColumn::SetMultiLine(bool Value) {
  if (grid::StoreChanged(FMultiLine, Value)) Refresh(cpBody);
}
void TNxTextColumn::SetTextAfter(const std::wstring& Value) {
  if (grid::StoreChanged(FTextAfter, Value)) Refresh(cpBody);
}
void TNxTextColumn::SetTextBefore(const std::wstring& Value) {
  if (grid::StoreChanged(FTextBefore, Value)) Refresh(cpBody);
}
void TNxTextColumn::SetPasswordChar(wchar_t Value) {
  if (grid::StoreChanged(FPasswordChar, Value)) Refresh(cpBody);
}

int TNxTextColumn::MeasureTextWidth(TCanvas& Canvas, const std::wstring& Text) const {
  return grid::WideTextWidth(Canvas, Text) + 5;
}

void TNxTextColumn::GetDrawText(const TCellInfo& Info, std::wstring& Text) const {
  Text = FTextBefore + Info.AsString + FTextAfter;
  // Masking replaces every character, including TextBefore and TextAfter, and keeps the length.
  // For example, "ab" with TextAfter "%" and '*' becomes "***".
  if (FPasswordChar != 0) Text.assign(Text.size(), FPasswordChar);
}

void TNxTextColumn::Assign(const TNxCustomColumn& Source) {
  TNxCustomColumn::Assign(Source);
  // These fields are copied directly, not through the setters, so they cause no repaint. A source
  // of another column kind gives only the base part.
  auto* text = dynamic_cast<const TNxTextColumn*>(&Source);
  if (!text) return;
  FMaxLength = text->FMaxLength;
  FMultiLine = text->FMultiLine;
  FPasswordChar = text->FPasswordChar;
  FTextAfter = text->FTextAfter;
  FTextBefore = text->FTextBefore;
}

std::unique_ptr<TNxCustomEdit> TNxTextColumn::CreateEditor() {
  return std::make_unique<TNxEdit>(nullptr);
}

void TNxTextColumn::PrepareEditor() {
  TNxCustomColumn::PrepareEditor();
  TNxCustomEdit* editor = Editor();
  editor->SetMaxLength(FMaxLength);
  // A masked column is edited masked too.
  editor->SetPasswordChar(FPasswordChar);
}

// --- TNxCustomNumberColumn ---

TNxCustomNumberColumn::TNxCustomNumberColumn() {
  SetDefaultValue(L"0");
  SetSortType(stNumeric);
  SetColumnKind(4);
}

void TNxCustomNumberColumn::SetHideWhenEmpty(bool Value) {
  if (grid::StoreChanged(FHideWhenEmpty, Value)) Refresh(cpBody);
}
void TNxCustomNumberColumn::SetFormatMask(const std::string& Value) {
  if (grid::StoreChanged(FFormatMask, Value)) Refresh(cpBody);
}
void TNxCustomNumberColumn::SetEmptyCaption(const std::wstring& Value) {
  if (grid::StoreChanged(FEmptyCaption, Value)) Refresh(cpBody);
}
void TNxCustomNumberColumn::SetTextAfter(const std::wstring& Value) {
  if (grid::StoreChanged(FTextAfter, Value)) Refresh(cpBody);
}
void TNxCustomNumberColumn::SetTextBefore(const std::wstring& Value) {
  if (grid::StoreChanged(FTextBefore, Value)) Refresh(cpBody);
}
void TNxCustomNumberColumn::SetEmptyValue(double Value) {
  if (grid::StoreChanged(FEmptyValue, Value)) Refresh(cpBody);
}

bool TNxCustomNumberColumn::IsValidInputChar(wchar_t Key) const {
  if (Key >= L'0' && Key <= L'9') return true;
  if (Key == L'+' || Key == L'-') return EditOptions & eoAllowSigns;
  return Key == grid::DecimalSeparator() && (EditOptions & eoAllowFloat);
}

void TNxCustomNumberColumn::GetDrawText(const TCellInfo& Info, std::wstring& Text) const {
  const double value = Info.AsFloat;
  // The comparison is exact. With HideWhenEmpty and the default EmptyValue 0, a cell holding 0
  // shows EmptyCaption, which is blank until set.
  if (FHideWhenEmpty && value == FEmptyValue) {
    Text = FEmptyCaption;
    return;
  }
  // The formatted number is narrow text and is converted from ANSI before TextBefore and TextAfter
  // are added.
  const std::string number =
      FFormatMask.empty() ? efir::FloatToStr(value) : efir::FormatFloat(FFormatMask, value);
  Text = FTextBefore + efir::text::fromAnsi(number) + FTextAfter;
}

void TNxCustomNumberColumn::Assign(const TNxCustomColumn& Source) {
  TNxCustomColumn::Assign(Source);
  auto* number = dynamic_cast<const TNxCustomNumberColumn*>(&Source);
  if (!number) return;
  // Copying through the setters repaints once for each value that changed. Min and Max are stored
  // without a repaint.
  SetEmptyCaption(number->EmptyCaption());
  SetEmptyValue(number->EmptyValue());
  SetFormatMask(number->FormatMask());
  SetHideWhenEmpty(number->HideWhenEmpty());
  SetMax(number->Max());
  SetMin(number->Min());
  SetTextAfter(number->TextAfter());
  SetTextBefore(number->TextBefore());
}

// --- TNxNumberColumn ---

TNxNumberColumn::TNxNumberColumn() { SetAlignment(taRightJustify); }

void TNxNumberColumn::DoButtonClick() {
  if (OnButtonClick) OnButtonClick(this);
}

void TNxNumberColumn::Assign(const TNxCustomColumn& Source) {
  TNxCustomNumberColumn::Assign(Source);
  auto* number = dynamic_cast<const TNxNumberColumn*>(&Source);
  if (!number) return;
  Increment = number->Increment;
  SpinButtons = number->SpinButtons;
}

std::unique_ptr<TNxCustomEdit> TNxNumberColumn::CreateEditor() {
  return std::make_unique<TNxSpinEdit>(nullptr);
}

void TNxNumberColumn::PrepareEditor() {
  TNxCustomNumberColumn::PrepareEditor();
  // This cast relies on Editor() being the TNxSpinEdit that CreateEditor makes.
  auto* spin = static_cast<TNxSpinEdit*>(Editor());
  spin->SetConfiguring(true);
  spin->SetButtonCaption(ButtonCaption);
  spin->SetOptions(EditOptions);
  spin->SetIncrement(Increment);
  spin->SetMax(Max());
  spin->SetMin(Min());
  spin->SetShowButton(ShowButton);
  spin->SetSpinButtons(SpinButtons);
  // The editor's button forwards to DoButtonClick, which calls OnButtonClick only when it is set.
  spin->OnButtonClick = [this](TObject*) { DoButtonClick(); };
  spin->SetConfiguring(false);
}

void TNxNumberColumn::EditorTextSet() {
  static_cast<TNxSpinEdit*>(Editor())->SetPrecision(Precision);
}

// --- TNxGraphicColumn ---

TNxGraphicColumn::TNxGraphicColumn() {
  SetSortType(stAlphabetic);
  SetColumnKind(5);
}

void TNxGraphicColumn::SetMargin(int Value) {
  if (grid::StoreChanged(FMargin, Value)) Refresh(cpWhole);
}
void TNxGraphicColumn::SetStretch(bool Value) {
  if (grid::StoreChanged(FStretch, Value)) Refresh(cpWhole);
}
void TNxGraphicColumn::SetBorderWidth(int Value) {
  if (grid::StoreChanged(FBorderWidth, Value)) Refresh(cpWhole);
}
