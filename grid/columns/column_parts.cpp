/*
 * Implements the header, footer and slide-bounds parts of a column. A part owns its glyph bitmap
 * and listens to its changes. Caption and colour changes repaint the whole column through the
 * owning column, while the other settings only raise the part's OnChange. Footer alignment
 * repaints the footer, header settings repaint the header, and slide bounds notify the column with
 * cnSlide.
 */
#include "grid/columns/column_parts.h"

#include "grid/columns/columns.h"

// --- TColumnPart ---

TColumnPart::TColumnPart(TNxCustomColumn* Column)
    : FColumn(Column), FGlyph(std::make_unique<TBitmap>()) {
  FGlyph->OnChange = [this] { GlyphChanged(); };
}

// The handler captures this, so it is cleared before the bitmap is destroyed along with the part.
TColumnPart::~TColumnPart() { FGlyph->OnChange = nullptr; }

void TColumnPart::SetGlyph(const TBitmap& Value) {
  FGlyph->Assign(Value);
  Changed();
}

void TColumnPart::GlyphChanged() {
  // Changing the transparency changes the glyph, which calls back into this method. The flag makes
  // that nested call return at once, so only the outer call raises Changed.
  if (FTakingGlyph) return;
  FTakingGlyph = true;
  // An empty glyph has no bottom-left pixel to take.
  if (!FGlyph->Empty()) {
    // Resetting to clDefault first lets TransparentColor report the bitmap's own choice, which is
    // then stored as an explicit colour.
    FGlyph->SetTransparentColor(clDefault);
    FGlyph->SetTransparentColor(FGlyph->TransparentColor());
    FGlyph->SetTransparent(true);
  }
  FTakingGlyph = false;
  Changed();
}

void TColumnPart::Changed() {
  if (OnChange) OnChange(this);
}

// A part built without a column repaints nothing.
void TColumnPart::Refresh(int Part) {
  if (FColumn) FColumn->Refresh(Part);
}

void TColumnPart::SetCaption(const std::wstring& Value) {
  if (grid::StoreChanged(FCaption, Value)) Refresh(cpWhole);
}
void TColumnPart::SetColor(TColor Value) {
  if (grid::StoreChanged(FColor, Value)) Refresh(cpWhole);
}
void TColumnPart::SetDisplayMode(TDisplayMode Value) {
  if (grid::StoreChanged(FDisplayMode, Value)) Changed();
}
void TColumnPart::SetDrawingOptions(TDrawingOptions Value) {
  if (grid::StoreChanged(FDrawingOptions, Value)) Changed();
}

void TColumnPart::Assign(const TColumnPart& Source) {
  SetCaption(Source.Caption());
  SetColor(Source.Color());
  SetDisplayMode(Source.DisplayMode());
  SetGlyph(*Source.Glyph());
}

// --- TColumnFooter ---

TColumnFooter::TColumnFooter(TNxCustomColumn* Column) : TColumnPart(Column) {
  SetColor(clWindow);
}

void TColumnFooter::SetAlignment(TAlignment Value) {
  if (grid::StoreChanged(FAlignment, Value)) Refresh(cpFooter);
}
void TColumnFooter::SetFormulaKind(TFormulaKind Value) {
  if (grid::StoreChanged(FFormulaKind, Value)) Changed();
}
void TColumnFooter::SetFormulaValue(double Value) {
  if (grid::StoreChanged(FFormulaValue, Value)) Changed();
}
void TColumnFooter::SetFormatMask(const std::string& Value) {
  if (grid::StoreChanged(FFormatMask, Value)) Changed();
}
void TColumnFooter::SetTextAfter(const std::wstring& Value) {
  if (grid::StoreChanged(FTextAfter, Value)) Changed();
}
void TColumnFooter::SetTextBefore(const std::wstring& Value) {
  if (grid::StoreChanged(FTextBefore, Value)) Changed();
}
void TColumnFooter::SetFormatMaskKind(TFormatMaskKind Value) {
  if (grid::StoreChanged(FFormatMaskKind, Value)) Changed();
}

void TColumnFooter::Assign(const TColumnPart& Source) {
  auto* footer = dynamic_cast<const TColumnFooter*>(&Source);
  // A footer source copies only the footer settings and drawing options below. Any other part
  // gives the common caption, colour, display mode and glyph.
  if (!footer) return TColumnPart::Assign(Source);
  SetAlignment(footer->Alignment());
  SetDrawingOptions(footer->DrawingOptions());
  SetFormulaKind(footer->FormulaKind());
  SetFormatMask(footer->FormatMask());
  SetTextAfter(footer->TextAfter());
  SetTextBefore(footer->TextBefore());
}

// --- TColumnHeader ---

TColumnHeader::TColumnHeader(TNxCustomColumn* Column) : TColumnPart(Column) {
  SetColor(clBtnFace);
}

void TColumnHeader::SetOrientation(THeaderOrientation Value) {
  if (grid::StoreChanged(FOrientation, Value)) Refresh(cpHeader);
}
void TColumnHeader::SetAlignment(TAlignment Value) {
  if (grid::StoreChanged(FAlignment, Value)) Refresh(cpHeader);
}
void TColumnHeader::SetMultiLine(bool Value) {
  if (grid::StoreChanged(FMultiLine, Value)) Refresh(cpHeader);
}
void TColumnHeader::SetHideArrow(bool Value) {
  if (grid::StoreChanged(FHideArrow, Value)) Refresh(cpHeader);
}

void TColumnHeader::Assign(const TColumnPart& Source) {
  TColumnPart::Assign(Source);
  auto* header = dynamic_cast<const TColumnHeader*>(&Source);
  if (!header) return;
  SetAlignment(header->Alignment());
  SetHint(header->Hint());
  SetMultiLine(header->MultiLine());
  SetOrientation(header->Orientation());
}

// --- TNxSlideBounds ---

void TNxSlideBounds::SetLeft(int Value) {
  // Left and Top notify on every call, Width and Height only when they change, so Assign can send
  // up to four cnSlide notifications.
  FLeft = Value;
  if (FColumn) FColumn->Notify(cnSlide);
}
void TNxSlideBounds::SetTop(int Value) {
  FTop = Value;
  if (FColumn) FColumn->Notify(cnSlide);
}
void TNxSlideBounds::SetWidth(int Value) {
  if (grid::StoreChanged(FWidth, Value) && FColumn) FColumn->Notify(cnSlide);
}
void TNxSlideBounds::SetHeight(int Value) {
  if (grid::StoreChanged(FHeight, Value) && FColumn) FColumn->Notify(cnSlide);
}

void TNxSlideBounds::Assign(const TNxSlideBounds& Source) {
  SetHeight(Source.Height());
  SetLeft(Source.Left());
  SetTop(Source.Top());
  SetWidth(Source.Width());
}
