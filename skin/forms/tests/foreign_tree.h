// A virtual tree of another component set, for the virtual tree adapter's tests, known to the
// adapter only by what it publishes: its header (options, colour, font, sort direction), its
// columns' texts and its header-drawing events; TTreeWithColumn also a paint column (colour,
// style) and its theming. Each colour, the header's options, the column's style and the
// theming count their writes and publish the count. The header shows its colour and the
// columns' texts in its font (or what the drawing event paints), the body white, the paint
// column's colour a band along the bottom. Call RegisterTrees() before the first adapter.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/controls.h"
#include "framework/graphics/canvas.h"
#include "skin/engine/controls/published_props.h"
#include "skin/engine/manager/fills.h"
#include "skin/forms/controls/grid_adapters.h"
#include "skin/forms/tests/counted_value.h"

namespace efir::test {

constexpr int kTreeColumnWidth = 80, kTreeHeaderHeight = 22;
enum : int64_t { kHeaderOwnerDraw = 1, kHeaderVisible = 2 };

class TTreeColumn : public TObject {
 public:
  explicit TTreeColumn(std::string text) : Text(std::move(text)) {}
  std::string Text;
};

class TTreeHeader : public TObject {
 public:
  TCounted<int64_t> Options = kHeaderVisible;
  int64_t SortDirection = 0;
  TCounted<TColor> Color = clBtnShadow;
  TFont Font;
};

// Draws its header items itself, in the header's colour and font, unless the header is
// owner-drawn: then each item goes to OnAdvancedHeaderDraw, the background first, then the
// elements the query handler named.
class TTreeWithHeaderDraw : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  TTreeHeader Header;
  std::vector<std::unique_ptr<TTreeColumn>> Columns;
  int HoverColumn = -1, DownColumn = -1, SortColumn = -1;
  THeaderDrawEvent OnAdvancedHeaderDraw;
  THeaderDrawQueryElementsEvent OnHeaderDrawQueryElements;

 protected:
  void Paint() override {
    TCanvas& canvas = Canvas();
    FillRectSolid(canvas.Handle(), {0, 0, Width(), Height()}, clWhite);
    const int count = static_cast<int>(Columns.size());
    for (int i = 0; i <= count; ++i) {
      THeaderPaintInfo info;
      info.TargetCanvas = &canvas;
      info.Column = i < count ? Columns[static_cast<size_t>(i)].get() : nullptr;
      info.PaintRectangle = {i * kTreeColumnWidth, 0, i < count ? (i + 1) * kTreeColumnWidth : Width(), kTreeHeaderHeight};
      info.TextRectangle = {info.PaintRectangle.left + 4, 2, info.PaintRectangle.right - 20, kTreeHeaderHeight - 2};
      info.IsHoverIndex = i == HoverColumn;
      info.IsDownIndex = i == DownColumn;
      info.ShowSortGlyph = i == SortColumn;
      info.SortGlyphPos = {info.PaintRectangle.right - 14, 8};
      if (!(Header.Options & kHeaderOwnerDraw) || !OnAdvancedHeaderDraw) {
        FillRectSolid(canvas.Handle(), info.PaintRectangle, Header.Color);
        if (!info.Column) continue;
        canvas.Font().Assign(Header.Font);
        canvas.Brush().SetStyle(bsClear);
        canvas.TextOut(info.TextRectangle.left, info.TextRectangle.top, Columns[static_cast<size_t>(i)]->Text);
        continue;
      }
      uint32_t elements = header_elements::Background;
      if (OnHeaderDrawQueryElements && info.Column) OnHeaderDrawQueryElements(this, info, elements);
      OnAdvancedHeaderDraw(this, info, elements & header_elements::Background);
      const uint32_t rest = elements & ~header_elements::Background;
      if (rest) OnAdvancedHeaderDraw(this, info, rest);
    }
  }
};

// The same tree with the element query published as well.
class TTreeWithQuery : public TTreeWithHeaderDraw {
 public:
  using TTreeWithHeaderDraw::TTreeWithHeaderDraw;
};

// A tree's paint column and the colours and theming the skin restyles, as a program set them.
class TPaintColumn : public TObject {
 public:
  TCounted<TColor> Color = 0x00123456;
  TCounted<int64_t> Style = 0;
};

// Shows its paint column's colour in a band along its bottom.
class TTreeWithColumn : public TTreeWithQuery {
 public:
  using TTreeWithQuery::TTreeWithQuery;
  TPaintColumn PaintInfoColumn;
  TCounted<bool> Themed = false;

 protected:
  void Paint() override {
    TTreeWithQuery::Paint();
    FillRectSolid(Canvas().Handle(), {0, ClientHeight() - kColumnBand, ClientWidth(), ClientHeight()},
                  PaintInfoColumn.Color);
  }

 private:
  static constexpr int kColumnBand = 12;
};

inline void RegisterTrees() {
  static bool done = false;
  if (done) return;
  done = true;
  RegisterPublishedProp({"Header", TPropKind::Object,
                         [](TObject* o) { return dynamic_cast<TTreeWithHeaderDraw*>(o) != nullptr; }, nullptr, nullptr,
                         [](TObject* o) -> TObject* { return &dynamic_cast<TTreeWithHeaderDraw*>(o)->Header; }});
  TPublishedProp options = OrdinalProp<TTreeHeader>(
      "Options", [](TTreeHeader& h) { return int64_t(h.Options); }, [](TTreeHeader& h, int64_t v) { h.Options = v; },
      [](TTreeHeader& h) { return h.Options.Writes(); });
  options.Kind = TPropKind::Set;
  options.ElementNames = {"hoOwnerDraw", "hoVisible"};
  RegisterPublishedProp(std::move(options));
  RegisterPublishedProp(OrdinalProp<TTreeHeader>(
      "Height", [](TTreeHeader&) { return kTreeHeaderHeight; }, [](TTreeHeader&, int64_t) {}));
  RegisterPublishedProp(OrdinalProp<TTreeHeader>(
      "SortDirection", [](TTreeHeader& h) { return h.SortDirection; },
      [](TTreeHeader& h, int64_t v) { h.SortDirection = v; }));
  RegisterPublishedProp(OrdinalProp<TTreeHeader>(
      "Font.Handle", [](TTreeHeader& h) { return reinterpret_cast<intptr_t>(h.Font.Handle()); },
      [](TTreeHeader&, int64_t) {}));
  RegisterPublishedProp(StringProp<TTreeColumn>("Text", [](TTreeColumn& c) { return c.Text; }));
  RegisterPublishedProp(OrdinalProp<TTreeHeader>(
      "Color", [](TTreeHeader& h) { return TColor(h.Color); },
      [](TTreeHeader& h, int64_t v) { h.Color = static_cast<TColor>(v); }, [](TTreeHeader& h) { return h.Color.Writes(); }));
  RegisterPublishedProp(OrdinalProp<TTreeHeader>(
      "Font.Color", [](TTreeHeader& h) { return h.Font.Color(); },
      [](TTreeHeader& h, int64_t v) { h.Font.SetColor(static_cast<TColor>(v)); },
      [](TTreeHeader& h) { return h.Font.ColorWrites(); }));
  RegisterPublishedProp({"PaintInfoColumn", TPropKind::Object,
                         [](TObject* o) { return dynamic_cast<TTreeWithColumn*>(o) != nullptr; }, nullptr, nullptr,
                         [](TObject* o) -> TObject* { return &dynamic_cast<TTreeWithColumn*>(o)->PaintInfoColumn; }});
  RegisterPublishedProp(OrdinalProp<TPaintColumn>(
      "Color", [](TPaintColumn& c) { return TColor(c.Color); },
      [](TPaintColumn& c, int64_t v) { c.Color = static_cast<TColor>(v); }, [](TPaintColumn& c) { return c.Color.Writes(); }));
  RegisterPublishedProp(OrdinalProp<TPaintColumn>(
      "Style", [](TPaintColumn& c) { return int64_t(c.Style); }, [](TPaintColumn& c, int64_t v) { c.Style = v; },
      [](TPaintColumn& c) { return c.Style.Writes(); }));
  RegisterPublishedProp(OrdinalProp<TTreeWithColumn>(
      "Themed", [](TTreeWithColumn& t) { return bool(t.Themed); }, [](TTreeWithColumn& t, int64_t v) { t.Themed = v != 0; },
      [](TTreeWithColumn& t) { return t.Themed.Writes(); }));
  RegisterPublishedProp(EventProp("OnAdvancedHeaderDraw", &TTreeWithHeaderDraw::OnAdvancedHeaderDraw));
  RegisterPublishedProp(EventProp<TTreeWithQuery, THeaderDrawQueryElementsEvent>(
      "OnHeaderDrawQueryElements", &TTreeWithQuery::OnHeaderDrawQueryElements));
}

}  // namespace efir::test
