// A virtual tree of another component set, known to the adapter only by what it publishes:
// the adapter paints its column header through the tree's own header events (installed only
// where the program set none, taken away only while they are the adapter's), and the header
// on screen shows the skin's column header with hot, pressed and sorted columns.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/canvas.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/tests/pixels_fixtures.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/controls/published_props.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/forms/controls/grid_adapters.h"
#include "skin/forms/tests/foreign_tree.h"
#include "skin/forms/tests/template_dialog.h"
#include "skin/forms/adapters/window_relays.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

using efir::test::Rgb;

class VirtualTreeAdapter : public UiTest {
 protected:
  VirtualTreeAdapter() : skin(ControlSkinExtras()) { RegisterTrees(); }

  template <class Tree>
  Tree* NewTree() {
    if (!form) form = NewForm(300, 160);
    auto* tree = new Tree(form);
    tree->SetParent(form);
    tree->SetBounds(10, 10, 3 * kTreeColumnWidth + 40, 120);
    for (const char* text : {"Имя", "Размер", "Тип"}) tree->Columns.push_back(std::make_unique<TTreeColumn>(text));
    tree->HandleNeeded();
    data.push_back(std::make_unique<TsCommonData>(tree, true));
    data.back()->SetSkinManager(skin.manager.get());
    data.back()->SetSkinSection("EDIT");
    return tree;
  }
  std::unique_ptr<TacVirtualTreeViewWnd> Attach(TWinControl* tree) {
    return AttachAdapter<TacVirtualTreeViewWnd>(tree->Handle(), data.back().get(), skin.manager.get(), "EDIT", false);
  }

  DialogSkin skin;
  TForm* form = nullptr;
  std::vector<std::unique_ptr<TsCommonData>> data;
};

TEST_F(VirtualTreeAdapter, HeaderEventsAreTakenOnlyWhereTheProgramSetNoneAndGivenBackOnlyWhileOurs) {
  const THeaderDrawEvent programDraw = [](TObject*, THeaderPaintInfo&, uint32_t) {};
  const THeaderDrawQueryElementsEvent programQuery = [](TObject*, THeaderPaintInfo&, uint32_t& e) { e = 1; };
  const struct Case {
    const char* Name;
    bool Query, ProgramDraw, ProgramQuery;
    bool DrawIsOurs;
    uint32_t Answer;  // what the query event answers after attaching; 0 without one
    bool OwnerDraw;
  } cases[] = {
      {"nothing set", true, false, false, true, 27, true},
      {"the program draws the header", true, true, false, false, 0, false},
      {"the program answers the query", true, false, true, true, 1, true},
      {"no query event published", false, false, false, true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    TTreeWithHeaderDraw* tree = c.Query ? NewTree<TTreeWithQuery>() : NewTree<TTreeWithHeaderDraw>();
    if (c.ProgramDraw) tree->OnAdvancedHeaderDraw = programDraw;
    if (c.ProgramQuery) tree->OnHeaderDrawQueryElements = programQuery;
    EXPECT_EQ(EventPropByName<TNotifyEvent>(tree, "OnAdvancedHeaderDraw"), nullptr) << "an event of another type";
    EXPECT_EQ(EventPropByName<THeaderDrawQueryElementsEvent>(tree, "OnHeaderDrawQueryElements") != nullptr, c.Query);

    auto adapter = Attach(tree);
    adapter->ApplySkinLook();
    ASSERT_TRUE(tree->OnAdvancedHeaderDraw);
    EXPECT_EQ(tree->OnAdvancedHeaderDraw.target_type() != programDraw.target_type(), c.DrawIsOurs);
    uint32_t answer = 0;
    THeaderPaintInfo info;
    if (tree->OnHeaderDrawQueryElements) tree->OnHeaderDrawQueryElements(tree, info, answer);
    EXPECT_EQ(answer, c.Answer);
    EXPECT_EQ((tree->Header.Options & kHeaderOwnerDraw) != 0, c.OwnerDraw);

    adapter->Detach(false);
    EXPECT_EQ(static_cast<bool>(tree->OnAdvancedHeaderDraw), c.ProgramDraw) << "only the program's stays";
    EXPECT_EQ(static_cast<bool>(tree->OnHeaderDrawQueryElements), c.ProgramQuery);
    EXPECT_EQ(tree->Header.Options & kHeaderOwnerDraw, 0) << "the header's own setting back";
  }
}

// A whole arrow glyph of the given colour lies in the rectangle.
bool HasArrow(const Image& shot, const RECT& r, TColor colour) {
  for (int y = r.top; y + ctl::GlyphSize <= r.bottom; ++y)
    for (int x = r.left; x + ctl::GlyphSize <= r.right; ++x) {
      bool solid = true;
      for (int dy = 0; dy < ctl::GlyphSize && solid; ++dy)
        for (int dx = 0; dx < ctl::GlyphSize && solid; ++dx) solid = shot.at(x + dx, y + dy) == Rgb(colour);
      if (solid) return true;
    }
  return false;
}

TEST_F(VirtualTreeAdapter, HeaderShowsTheSkinsColumnHeaderWithHotPressedAndSortedColumns) {
  auto* tree = NewTree<TTreeWithQuery>();
  tree->HoverColumn = 1;
  tree->DownColumn = 2;
  tree->SortColumn = 0;
  auto adapter = Attach(tree);
  adapter->ApplySkinLook();
  RedrawWindow(tree->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  pumpFor(50);
  RECT client;
  ClientRectInWindowCoords(tree->Handle(), client);
  RECT onScreen;
  GetWindowRect(tree->Handle(), &onScreen);
  const Image shot = captureScreen(onScreen);
  saveScreenshot(form->Handle(), "skinned_virtual_tree");
  auto column = [&](int i) {
    return RECT{client.left + i * kTreeColumnWidth, client.top, client.left + (i + 1) * kTreeColumnWidth,
                client.top + kTreeHeaderHeight};
  };
  auto face = [&](int i) { return shot.at(column(i).left + ctl::RimWidth + 1, column(i).bottom - ctl::RimWidth - 1); };
  EXPECT_EQ(shot.at(column(0).left, column(0).top), Rgb(ctl::Rim[0]));
  EXPECT_EQ(face(0), Rgb(ctl::Header[0]));
  EXPECT_EQ(face(1), Rgb(ctl::Header[1])) << "hot";
  EXPECT_EQ(shot.at(column(2).left, column(2).top), Rgb(ctl::Rim[2])) << "pressed";
  EXPECT_TRUE(HasArrow(shot, column(0), ctl::Glyph[0])) << "sorted, in the normal look";
  EXPECT_FALSE(HasArrow(shot, column(1), ctl::Glyph[1]));
  EXPECT_EQ(shot.at(column(3).left + 5, column(3).top + 5), Rgb(ctl::Edit[0])) << "right of the last column";
  EXPECT_EQ(shot.at(client.left + 5, client.top + kTreeHeaderHeight + 5), Rgb(clWhite)) << "the tree's body is its own";
  adapter->Detach(false);
}

// The skin restyles a tree with a paint column (its colour and style, the header's colours, the
// theming); taking the skin away gives each back as the program had set it, as on a twin that
// never met the skin, system colours included.
TEST_F(VirtualTreeAdapter, RemovalGivesTheColumnHeaderAndThemingBackAsTheProgramSetThem) {
  auto* tree = NewTree<TTreeWithColumn>();
  tree->Header.Font.SetColor(clHighlight);
  // What a tree never skinned holds.
  const TPaintColumn twinColumn;
  const TTreeHeader twinHeader;
  auto adapter = Attach(tree);
  adapter->ApplySkinLook();
  ASSERT_NE(tree->PaintInfoColumn.Color, twinColumn.Color) << "the skin's look first";
  ASSERT_EQ(tree->PaintInfoColumn.Style, 1);
  adapter->Detach(false);
  EXPECT_EQ(tree->PaintInfoColumn.Color, twinColumn.Color);
  EXPECT_EQ(tree->PaintInfoColumn.Style, twinColumn.Style);
  EXPECT_EQ(tree->Header.Color, twinHeader.Color);
  EXPECT_EQ(tree->Header.Font.Color(), clHighlight);
  EXPECT_FALSE(tree->Themed) << "as the program had it";
}

}  // namespace
}  // namespace efir::test
