// List views and trees under the synthetic skin: the column header of a report view drawn
// from COLHEADER with its hot, pressed and sorted looks, the colours the lists take in a
// standard dialog and elsewhere (and give back), and thumb tracking by whole rows.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>

#include <string>
#include <vector>

#include "skin/engine/tests/pixels_fixtures.h"
#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_third_party.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/forms/controls/list_view_adapters.h"
#include "skin/forms/scroll/scroll_engine.h"
#include "skin/forms/tests/template_dialog.h"
#include "skin/forms/adapters/window_relays.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

using efir::test::Rgb;

enum : WORD { kList = 10, kTree = 20 };

void FillList(HWND list, int rows) {
  const wchar_t* names[] = {L"Имя", L"Размер"};
  for (int i = 0; i < 2; ++i) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.cx = 90;
    column.pszText = const_cast<wchar_t*>(names[i]);
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&column));
  }
  for (int i = 0; i < rows; ++i) {
    std::wstring text = L"Строка " + std::to_wstring(i);
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = i;
    item.pszText = text.data();
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
}

void FillTree(HWND tree) {
  TVINSERTSTRUCTW insert{};
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<wchar_t*>(L"Папка");
  SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
}

HWND HeaderOf(HWND list) { return reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0)); }

RECT ColumnRect(HWND header, int index) {
  RECT r{};
  SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
  return r;
}

// A pixel just inside the rim of a header item: its face.
POINT FaceOf(const RECT& r) { return {r.left + ctl::RimWidth + 1, r.bottom - ctl::RimWidth - 1}; }

// A whole arrow glyph (a solid cell, which no letter of the caption makes) lies in the item.
bool HasArrow(const Image& shot, const RECT& item) {
  for (int y = item.top; y + ctl::GlyphSize <= item.bottom; ++y)
    for (int x = item.left; x + ctl::GlyphSize <= item.right; ++x) {
      bool solid = true;
      for (int dy = 0; dy < ctl::GlyphSize && solid; ++dy)
        for (int dx = 0; dx < ctl::GlyphSize && solid; ++dx) solid = shot.at(x + dx, y + dy) == Rgb(ctl::Glyph[0]);
      if (solid) return true;
    }
  return false;
}

Image Shot(HWND wnd) {
  RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return captureWindow(wnd);
}

void AwayCursor() {
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  pumpFor(100);
}

class ListViewTest : public ::testing::Test {
 protected:
  ListViewTest()
      : skin(ControlSkinExtras()),
        dialog({{WC_LISTVIEWW, LVS_REPORT | WS_BORDER, 4, 4, 150, 70, kList},
                {WC_TREEVIEWW, WS_BORDER | TVS_HASLINES, 4, 80, 150, 40, kTree}},
               160, 126, [](HWND wnd) {
                 FillList(GetDlgItem(wnd, kList), 40);
                 FillTree(GetDlgItem(wnd, kTree));
               }) {
    pumpFor(100);
  }
  DialogSkin skin;
  TemplateDialog dialog;
};

// A column's hot or pressed look ends with its state however that ends: the list hidden or
// disabled under it, a modal box, a press dragged off and let go. Each is read from the screen after the event, against the
// header's normal look, and nothing stays lit for the next.
TEST_F(ListViewTest, AColumnsHotOrPressedLookEndsHoweverItsStateEnds) {
  HWND list = dialog.Item(kList);
  auto* adapter = dynamic_cast<TacListViewWnd*>(AdapterOfWindow(list));
  ASSERT_NE(adapter, nullptr);
  HWND header = HeaderOf(list);
  AwayCursor();
  RedrawWindow(header, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  pumpFor(50);
  const Image normal = captureScreenOf(header);
  RECT column = ColumnRect(header, 0);
  MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&column), 2);
  const POINT over = centre(column);
  RECT client;
  GetClientRect(dialog.Wnd(), &client);
  POINT onDialog{client.right - 2, client.bottom - 2};
  ClientToScreen(dialog.Wnd(), &onDialog);
  ASSERT_EQ(WindowFromPoint(onDialog), dialog.Wnd()) << "a point of the dialog beside the list";
  struct Way {
    const char* Name;
    std::function<void()> End;
  };
  const std::vector<Way> ways = {
      {"the list hidden, shown again later",
       [&] {
         ShowWindow(list, SW_HIDE);
         pumpFor(100);
         AwayCursor();
         ShowWindow(list, SW_SHOWNA);
       }},
      {"the list disabled, enabled again later",
       [&] {
         EnableWindow(list, FALSE);
         pumpFor(100);
         AwayCursor();
         EnableWindow(list, TRUE);
       }},
      {"a modal box",
       [&] {
         answeringMessageBoxes(IDOK, [&] { MessageBoxW(dialog.Wnd(), L"Эфир", L"Эфир", MB_OK); });
         pumpFor(100);
         AwayCursor();
       }},
      {"a press dragged off onto the dialog", [&] { dragMouse(over, onDialog); }},
      {"the mouse moved onto the dialog", [&] { moveMouse(onDialog); }},
      {"the mouse jumped off the window", [&] { AwayCursor(); }},
  };
  for (const Way& way : ways) {
    moveMouse(over);
    ASSERT_TRUE(pumpUntil([&] { return adapter->HeaderHotIndex == 0; }, 2000)) << way.Name << ": hot first";
    ASSERT_NE(differingPixels(captureScreenOf(header), normal), 0) << way.Name << ": lit first";
    way.End();
    pumpUntil([&] { return adapter->HeaderHotIndex == -1 && adapter->HeaderDownIndex == -1; }, 3000);
    pumpFor(150);
    EXPECT_EQ(adapter->HeaderHotIndex, -1) << way.Name;
    EXPECT_EQ(adapter->HeaderDownIndex, -1) << way.Name;
    EXPECT_EQ(differingPixels(captureScreenOf(header), normal), 0) << way.Name << " on the screen";
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pumpFor(50);
    EXPECT_EQ(differingPixels(captureScreenOf(header), normal), 0) << way.Name << " after a full redraw";
  }
}

TEST_F(ListViewTest, ReportHeaderIsDrawnFromTheSkinWithHotPressedAndSortedColumns) {
  HWND list = dialog.Item(kList);
  auto* adapter = dynamic_cast<TacListViewWnd*>(AdapterOfWindow(list));
  ASSERT_NE(adapter, nullptr);
  HWND header = HeaderOf(list);
  ASSERT_EQ(adapter->HeaderWnd, header);
  HDITEMW sorted{};
  sorted.mask = HDI_FORMAT;
  sorted.fmt = HDF_LEFT | HDF_STRING | HDF_SORTUP;
  SendMessageW(header, HDM_SETITEMW, 1, reinterpret_cast<LPARAM>(&sorted));
  AwayCursor();
  const RECT first = ColumnRect(header, 0), second = ColumnRect(header, 1);
  Image shot = Shot(header);
  EXPECT_EQ(shot.at(first.left, first.top), Rgb(ctl::Rim[0]));
  EXPECT_EQ(shot.at(FaceOf(first).x, FaceOf(first).y), Rgb(ctl::Header[0]));
  EXPECT_EQ(shot.at(shot.width - 1 - ctl::RimWidth - 1, shot.height / 2), Rgb(ctl::Header[0])) << "the filler";
  EXPECT_TRUE(HasArrow(shot, second)) << "HDF_SORTUP shows the skin's arrow";
  EXPECT_FALSE(HasArrow(shot, first));

  RECT onScreen = first;
  MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&onScreen), 2);
  SetCursorPos((onScreen.left + onScreen.right) / 2, (onScreen.top + onScreen.bottom) / 2);
  pumpFor(100);
  EXPECT_EQ(adapter->HeaderHotIndex, 0);
  shot = Shot(header);
  EXPECT_EQ(shot.at(FaceOf(first).x, FaceOf(first).y), Rgb(ctl::Header[1])) << "hot under the cursor";
  EXPECT_EQ(shot.at(FaceOf(second).x, FaceOf(second).y), Rgb(ctl::Header[0]));

  const POINT press{(second.left + second.right) / 2, (second.top + second.bottom) / 2};
  PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(press.x, press.y));
  pumpFor(50);
  shot = Shot(header);
  EXPECT_EQ(shot.at(second.left, second.top), Rgb(ctl::Rim[2])) << "pressed";
  EXPECT_EQ(shot.at(first.left, first.top), Rgb(ctl::Rim[0])) << "the hot column is normal while another is held";
  PostMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(press.x, press.y));
  pumpFor(50);
  EXPECT_EQ(adapter->HeaderDownIndex, -1);
  AwayCursor();
  saveScreenshot(dialog.Wnd(), "skinned_list_view");
}

TEST_F(ListViewTest, ThumbTrackingScrollsAReportByWholeRows) {
  HWND list = dialog.Item(kList);
  ASSERT_NE(AdapterOfWindow(list), nullptr);
  EXPECT_EQ(SendSkinCommandToWindow(list, SKC_BEFORESCROLL), 1) << "the list takes positions from lParam";
  ScrollState.ThumbTrackPos = 0;
  SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 3), 3);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 3);
  ScrollState.ThumbTrackPos = 3;
  SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 1), 1);
  EXPECT_EQ(SendMessageW(list, LVM_GETTOPINDEX, 0, 0), 1);
  ScrollState.ThumbTrackPos = -1;
}

// A list or tree attached outside any standard dialog: its colours come from the section.
class OwnList {
 public:
  OwnList(const wchar_t* kind, DWORD style) : parent(200, 140, [](HDC dc, const RECT& r) { FillRectSolid(dc, r, dlg::Face); }) {
    wnd = CreateWindowExW(0, kind, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | style, 10, 10, 150, 100, parent.handle(),
                          nullptr, nullptr, nullptr);
  }
  TestWindow parent;
  HWND wnd = nullptr;
};

TEST_F(ListViewTest, ListsTakeTheWindowColourInADialogAndTheSkinsElsewhereAndGiveThemBack) {
  OwnList ownList(WC_LISTVIEWW, LVS_REPORT);
  FillList(ownList.wnd, 2);
  OwnList ownTree(WC_TREEVIEWW, 0);
  FillTree(ownTree.wnd);
  const TColor window = ColorToRGB(clWindow);
  struct Case {
    const char* Name;
    HWND Wnd;
    UINT GetColour;
    TColor Expected;
  } cases[] = {
      {"list in a dialog", dialog.Item(kList), LVM_GETBKCOLOR, window},
      {"tree in a dialog", dialog.Item(kTree), TVM_GETBKCOLOR, window},
      {"own list: EDIT's colour", ownList.wnd, LVM_GETBKCOLOR, ctl::Edit[0]},
      {"own tree: EDIT's hot colour", ownTree.wnd, TVM_GETBKCOLOR, ctl::Edit[1]},
  };
  const LRESULT ownInk = SendMessageW(ownList.wnd, LVM_GETTEXTCOLOR, 0, 0);
  std::vector<std::unique_ptr<TacMainWnd>> own;
  own.push_back(AttachAdapter<TacListViewWnd>(ownList.wnd, nullptr, skin.manager.get(), "EDIT", true));
  own.push_back(AttachAdapter<TacTreeViewWnd>(ownTree.wnd, nullptr, skin.manager.get(), "EDIT", true));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_NE(AdapterOfWindow(c.Wnd), nullptr);
    const Image shot = Shot(c.Wnd);
    RECT client;
    ClientRectInWindowCoords(c.Wnd, client);
    EXPECT_EQ(static_cast<TColor>(SendMessageW(c.Wnd, c.GetColour, 0, 0)), c.Expected);
    EXPECT_EQ(shot.at(client.left + 2, client.bottom - 3), Rgb(c.Expected)) << "the empty part of the list";
  }
  EXPECT_EQ(static_cast<TColor>(SendMessageW(ownList.wnd, LVM_GETTEXTCOLOR, 0, 0)), dlg::Ink);
  EXPECT_EQ(static_cast<TColor>(SendMessageW(dialog.Item(kTree), TVM_GETTEXTCOLOR, 0, 0)), static_cast<TColor>(-1))
      << "a dialog's tree keeps its own text colour";
  for (auto& adapter : own) adapter->Detach(true);
  EXPECT_EQ(static_cast<TColor>(SendMessageW(ownList.wnd, LVM_GETBKCOLOR, 0, 0)), window) << "given back";
  EXPECT_EQ(SendMessageW(ownList.wnd, LVM_GETTEXTCOLOR, 0, 0), ownInk) << "its own text colour back";
  EXPECT_EQ(Shot(ownTree.wnd).at(20, 90), Rgb(window));
}

// A framework control on a report list view: the owner its adapter paints the header for.
class TReportList : public TWinControl {
 public:
  using TWinControl::TWinControl;

 protected:
  void CreateParams(TCreateParams& params) override {
    TWinControl::CreateParams(params);
    params.SystemClass = WC_LISTVIEWW;
    params.Style |= LVS_REPORT | WS_BORDER;
  }
};

// A header image that lets half of what lies behind it through shows the list's own colour
// there: its owning control's Color, or the window colour for a list of no control. Read
// from the screen once the lists have shown, against the same image rendered over that
// colour: the filler right of the columns whole, and a column's face.
TEST(SeeThroughListHeader, ShowsTheOwnersColourThroughOrTheWindowColourWithoutOne) {
  // The header an image of its colour alone, half see-through (no border image, which would
  // cover it); the lists' section and the form's.
  auto section = [](const char* name, TColor colour, TColor hot, const std::string& more = "") {
    return "[" + std::string(name) + "]\r\nCOLOR=" + Hex(colour) + "\r\nHOTCOLOR=" + Hex(hot) +
           "\r\nFONTCOLOR=" + Hex(dlg::Ink) + "\r\nHOTFONTCOLOR=" + Hex(dlg::Ink) + "\r\n" + more;
  };
  SkinExtras extras;
  extras.Sections = section("COLHEADER", ctl::Header[0], ctl::Header[1], "TRANSPARENCY=50\r\n") +
                    section("EDIT", ctl::Edit[0], ctl::Edit[1]) + section("FORM", dlg::Face, dlg::Face);
  DialogSkin skin(extras);
  skin.Name(ThirdListViews, "TReportList");
  auto* form = efir::Construct<TForm>(nullptr);
  form->SetBorderStyle(bsNone);
  form->SetBounds(300, 60, 220, 140);
  struct Freed {
    TForm* form;
    ~Freed() { form->Free(); }
  } freed{form};
  auto* owned = efir::Place(new TReportList(form), form, 10, 10, 200, 110);
  owned->HandleNeeded();
  OwnList raw(WC_LISTVIEWW, LVS_REPORT);
  auto rawAdapter = AttachAdapter<TacListViewWnd>(raw.wnd, nullptr, skin.manager.get(), "EDIT", true);
  for (HWND list : {owned->Handle(), raw.wnd}) {
    FillList(list, 3);
    for (int column = 0; column < 2; ++column) SendMessageW(list, LVM_SETCOLUMNWIDTH, column, 50);
  }
  ShowWithControlAdapter(form);
  AwayCursor();
  ASSERT_NE(dynamic_cast<TacListViewWnd*>(AdapterOfWindow(owned->Handle())), nullptr);
  ASSERT_NE(ColorToRGB(owned->Color()), ColorToRGB(clWindow)) << "an owner whose colour tells";

  struct Case {
    const char* name;
    HWND list;
    TColor behind;
  };
  const Case cases[] = {{"owned", owned->Handle(), owned->Color()}, {"no owner", raw.wnd, clWindow}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND header = HeaderOf(c.list);
    const Image shot = captureScreenOf(header);
    const RECT column = ColumnRect(header, 0);
    const RECT filler{ColumnRect(header, 1).right, 0, shot.width, shot.height};
    ASSERT_GT(filler.right - filler.left, 20);
    auto over = [&](TColor behind, const RECT& r) {
      auto image = NewBitmap24(r.right - r.left, r.bottom - r.top);
      RenderItemBySectionName(image.get(), "COLHEADER", "BUTTON", 0, skin.manager.get(), r, ColorToRGB(behind),
                              nullptr);
      return image;
    };
    const auto fillerOver = over(c.behind, filler), columnOver = over(c.behind, column);
    const auto otherOver = over(c.behind == clWindow ? owned->Color() : clWindow, filler);
    const int w = fillerOver->Width(), h = fillerOver->Height();
    ASSERT_NE(At(*fillerOver, w / 2, h / 2), At(*otherOver, w / 2, h / 2)) << "the image shows what lies behind it";
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) wrong += shot.at(filler.left + x, y) != Rgb(At(*fillerOver, x, y));
    EXPECT_EQ(wrong, 0) << "pixels of the filler unlike the image over its colour";
    const POINT face = FaceOf(column);
    EXPECT_EQ(shot.at(face.x, face.y), Rgb(At(*columnOver, face.x - column.left, face.y - column.top)));
  }
  saveScreenshot(form->Handle(), "see_through_list_header");
  rawAdapter->Detach(true);
}

// A report list with no columns draws its empty header band from the skin; removed, the skin
// takes the band with it: the list looks, on the screen, as a twin that was never skinned.
TEST(ColumnlessReportList, LooksNeverSkinnedAfterRemoval) {
  DialogSkin skin(ControlSkinExtras());
  OwnList skinned(WC_LISTVIEWW, LVS_REPORT);
  OwnList twin(WC_LISTVIEWW, LVS_REPORT);
  SetWindowPos(twin.parent.handle(), nullptr, 260, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  pumpFor(50);
  auto adapter = AttachAdapter<TacListViewWnd>(skinned.wnd, nullptr, skin.manager.get(), "EDIT", true);
  pumpFor(100);
  HWND header = HeaderOf(skinned.wnd);
  ASSERT_EQ(adapter->HeaderWnd, header);
  RECT band, list;
  GetWindowRect(header, &band);
  GetWindowRect(skinned.wnd, &list);
  OffsetRect(&band, -list.left, -list.top);  // where the band lies in either list
  ASSERT_GT(band.bottom - band.top, 0) << "the list keeps a header band";
  auto bandOf = [&](HWND wnd) {
    const Image shown = captureScreenOf(wnd);
    std::vector<COLORREF> pixels;
    for (int y = band.top; y < band.bottom; ++y)
      for (int x = band.left; x < band.right; ++x) pixels.push_back(shown.at(x, y));
    return pixels;
  };
  EXPECT_EQ(bandOf(skinned.wnd)[0], Rgb(ctl::Rim[0])) << "the skin's band";
  adapter->Detach(true);
  pumpFor(100);
  EXPECT_EQ(bandOf(skinned.wnd), bandOf(twin.wnd)) << "right after the removal";
  for (HWND list : {skinned.wnd, twin.wnd})
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW | RDW_ALLCHILDREN);
  pumpFor(50);
  EXPECT_EQ(bandOf(skinned.wnd), bandOf(twin.wnd)) << "after a redraw";
}

// The pixels of the tree's first item on the screen in `colour`.
int InkOfFirstItem(HWND tree, TColor colour) {
  // The message takes the item in the rectangle's first bytes and gives the rectangle back.
  RECT item{};
  const auto root = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
  std::memcpy(&item, &root, sizeof root);
  if (!SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&item))) return -1;
  RECT client;
  ClientRectInWindowCoords(tree, client);
  OffsetRect(&item, client.left, client.top);
  const Image shown = captureScreenOf(tree);
  int ink = 0;
  for (int y = item.top; y < item.bottom; ++y)
    for (int x = item.left; x < item.right; ++x) ink += shown.at(x, y) == Rgb(colour);
  return ink;
}

// A tree's text takes the section's hot font colour over its hot colour, on a dark skin and on
// a light one, as the window's own colour and as ink on the screen; removal gives the window
// its own colour back.
TEST(TreeViewText, TakesTheSkinsInkAndGivesItBack) {
  struct Case {
    const char* Name;
    TColor Fill, Ink;
  } cases[] = {{"dark", 0x402010, 0xA0F0F0}, {"light", 0xE0F0F0, 0x601010}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    SkinExtras extras;
    extras.Sections = "[EDIT]\r\nCOLOR=" + Hex(c.Fill) + "\r\nHOTCOLOR=" + Hex(c.Fill) + "\r\nFONTCOLOR=" + Hex(c.Ink) +
                      "\r\nHOTFONTCOLOR=" + Hex(c.Ink) + "\r\n";
    DialogSkin skin(extras);
    OwnList tree(WC_TREEVIEWW, 0);
    FillTree(tree.wnd);
    pumpFor(50);
    const auto own = static_cast<TColor>(SendMessageW(tree.wnd, TVM_GETTEXTCOLOR, 0, 0));
    auto adapter = AttachAdapter<TacTreeViewWnd>(tree.wnd, nullptr, skin.manager.get(), "EDIT", true);
    pumpFor(100);
    EXPECT_EQ(static_cast<TColor>(SendMessageW(tree.wnd, TVM_GETTEXTCOLOR, 0, 0)), c.Ink);
    EXPECT_EQ(static_cast<TColor>(SendMessageW(tree.wnd, TVM_GETBKCOLOR, 0, 0)), c.Fill);
    EXPECT_GT(InkOfFirstItem(tree.wnd, c.Ink), 10) << "the item's text in the skin's ink";
    adapter->Detach(true);
    pumpFor(100);
    EXPECT_EQ(static_cast<TColor>(SendMessageW(tree.wnd, TVM_GETTEXTCOLOR, 0, 0)), own) << "given back";
    EXPECT_EQ(InkOfFirstItem(tree.wnd, c.Ink), 0);
    EXPECT_GT(InkOfFirstItem(tree.wnd, static_cast<TColor>(GetSysColor(COLOR_WINDOWTEXT))), 10) << "the system's ink";
  }
}

}  // namespace
}  // namespace efir::test
