// Window adapters of grids and virtual trees of other component sets, which the adapters
// never know by class: every colour, option and font colour is found by its published
// property name (published_props.h) and skipped when the control lacks it. A font's colour
// is published under its dotted path ("TitleFont.Color"), since fonts are no components.
//
//   auto grid = AttachAdapter<TacGridWnd>(control->Handle(), &controlSkinData, manager, "EDIT", true);
//
// Both keep the edit adapter's skinned frame and scroll bars; what the skin wrote goes back to
// the program's own when the skin goes, where the program has not set another meanwhile.
//
// A virtual tree's column header is painted from the skin through the tree's own header
// events ("OnAdvancedHeaderDraw", "OnHeaderDrawQueryElements", found by name with the
// handler types below), installed only where the program set none and removed only while
// they are still the adapter's.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>

#include "framework/core/component.h"
#include "skin/forms/controls/edit_wnd.h"

class TCanvas;

// What a virtual tree tells its header-drawing events about one header item.
struct THeaderPaintInfo {
  TCanvas* TargetCanvas = nullptr;
  TObject* Column = nullptr;  // nullptr: the part of the header right of the last column
  RECT PaintRectangle{};
  RECT TextRectangle{};
  bool IsHoverIndex = false;
  bool IsDownIndex = false;
  bool ShowSortGlyph = false;
  POINT SortGlyphPos{};
};

// The parts of a header item the tree leaves to its drawing event, as bits.
namespace header_elements {
constexpr uint32_t Background = 1, Text = 2, SortGlyph = 8, Overlay = 16;
}  // namespace header_elements

using THeaderDrawEvent = std::function<void(TObject* Sender, THeaderPaintInfo& PaintInfo, uint32_t Elements)>;
using THeaderDrawQueryElementsEvent =
    std::function<void(TObject* Sender, THeaderPaintInfo& PaintInfo, uint32_t& Elements)>;

// The ordinal properties a skin writes into a control found by name: only those the control
// publishes are written, and at the skin's going each one still as the skin left it gets the
// program's back (a system colour stays a system colour, "none" stays "none"); one the program
// set meanwhile stays. Where the control counts a property's writes, any write since the skin's
// is the program's, even of the skin's own value; where it does not, the value tells. A property
// of a sub-object is found again by the sub-object's property name.
//
//   written.Write(grid, "", "SelectionColor", colour);     // skipped when the grid has none
//   written.Write(grid, "ControlLook", "FixedGradientTo", colour);
//   ...the skin comes and goes...
//   written.GiveBack(grid);
class TSkinWrittenProps {
 public:
  void Write(TObject* root, std::string_view owner, std::string_view name, int64_t value);
  void GiveBack(TObject* root);

 private:
  struct Prop {
    std::string Owner, Name;
    TSkinWritten<int64_t> Value;
  };
  // A list: the control's setter may have the skin write or give back others while one is
  // written, and the one being written stays where it is.
  std::list<Prop> props_;
};

class TacGridWnd : public TacEditWnd {
 public:
  using TacEditWnd::TacEditWnd;
  void RestoreStdLook() override;
  void ApplySkinLook() override;
  void AdapterWndProc(TMessage& message) override;

 private:
  void PrintClient(HDC dc);

  TSkinWrittenProps written_;
};

// The same adapter for another grid family.
class TacGridEhWnd : public TacGridWnd {
 public:
  using TacGridWnd::TacGridWnd;
};

class TacVirtualTreeViewWnd : public TacEditWnd {
 public:
  using TacEditWnd::TacEditWnd;
  void RestoreStdLook() override;
  void ApplySkinLook() override;
  void AdapterWndProc(TMessage& message) override;

  // The header painter: one item (elements as header_elements) onto the info's canvas.
  void PaintHeaderItem(const THeaderPaintInfo& info, uint32_t elements);
  // The element query handler's answer: background, text, sort glyph and overlay.
  static constexpr uint32_t kPaintedElements = header_elements::Background | header_elements::Text |
                                               header_elements::SortGlyph | header_elements::Overlay;

 private:
  // The tree's colours, column look and theming as the skin wrote them, and the header's
  // owner drawing the skin turned on for its painter.
  TSkinWrittenProps written_;
  TSkinWritten<bool> headerOwnerDraw_;

  void InstallHeaderHandlers(TObject* tree);
  void RemoveHeaderHandlers(TObject* tree);
  void NonClientPaint(TMessage& message);
  void Print(TMessage& message);
  void CopyFrame(HDC dc);
};

// A colour property of a control by name, written only when the control publishes it; read
// as RGB, 0 when the control has none.
void SetColorPropByName(TObject* instance, std::string_view name, TColor color);
TColor GetColorPropByName(TObject* instance, std::string_view name);
