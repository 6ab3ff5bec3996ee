// Framework controls adapted on a form through the ThirdParty lists, under a synthetic skin:
// each list gives its kind of adapter, a glyph button shows its glyph and caption where its
// layout puts them (read from the screen), and a control created later inside an adapted
// group box is adapted too.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <optional>
#include <sstream>
#include <typeindex>
#include <type_traits>
#include <typeinfo>

#include "skin/engine/manager/background_answers.h"

#include "framework/controls/application.h"
#include "framework/graphics/bitmap.h"
#include "framework/controls/forms.h"
#include "framework/graphics/gdi.h"
#include "framework/controls/speed_button.h"
#include "framework/controls/stdctrls.h"
#include "framework/controls/tool_bar.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/manager/glow.h"
#include "skin/engine/controls/published_props.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_third_party.h"
#include "skin/engine/controls/s_button.h"
#include "skin/engine/controls/s_check_box.h"
#include "skin/engine/controls/s_edit.h"
#include "skin/forms/adapters/adapter_paint.h"
#include "skin/forms/adapters/window_relays.h"
#include "skin/forms/controls/button_adapters.h"
#include "skin/forms/controls/combo_wnd.h"
#include "skin/forms/controls/control_adapter.h"
#include "skin/forms/controls/edit_wnd.h"
#include "skin/forms/controls/framework_toolbar_adapter.h"
#include "skin/forms/controls/grid_adapters.h"
#include "skin/forms/controls/list_view_adapters.h"
#include "skin/forms/controls/pane_adapters.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/controls/speed_button_handler.h"
#include "skin/forms/tests/counted_value.h"
#include "skin/forms/tests/foreign_grid.h"
#include "skin/forms/tests/foreign_tree.h"
#include "skin/forms/tests/other_program.h"
#include "skin/forms/tests/system_window.h"
#include "skin/forms/tests/template_dialog.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

constexpr TColor kGlyph = 0x00C0FF;

// An edit section like the fixture's EDIT (ctl::Rim round ctl::Edit), which glows.
SkinExtras WithGlowingEditSection(SkinExtras extras) {
  extras.Sections += "[GLOWEDIT]\r\nCOLOR=" + Hex(ctl::Edit[0]) + "\r\nHOTCOLOR=" + Hex(ctl::Edit[1]) +
                     "\r\nFONTCOLOR=" + Hex(dlg::Ink) + "\r\nHOTFONTCOLOR=" + Hex(dlg::Ink) +
                     "\r\nBORDERSMASK=!EDIT.BMP!3!0!0!3!3!3!3\r\nGLOW=1\r\nGLOWMARGIN=0\r\n"
                     "GLOW0=!GLOWEDIT.BMP!1!0!3!4!4!4!4\r\n";
  extras.Files.push_back({"GLOWEDIT.BMP", BmpBytes(12, 12, 0xFFFFFF)});
  return extras;
}

constexpr TColor kUnchecked = 0x3060C0, kUncheckedHot = 0x30C060, kChecked = 0xC06030;
constexpr int kBoxGlyph = 13;

// Check-box and radio glyphs in GLOBALINFO: one colour a mask, the unchecked one in another
// colour when hot.
SkinExtras WithCheckBoxGlyphs(SkinExtras extras) {
  extras.Global += "BOXUNCHECKED=!UNCHECKED.BMP!3!0!0\r\nBOXCHECKED=!CHECKED.BMP!3!0!0\r\n"
                   "RADIOUNCHECKED=!UNCHECKED.BMP!3!0!0\r\n";
  extras.Files.push_back({"UNCHECKED.BMP", BmpBytes(kBoxGlyph * 3, kBoxGlyph, [](int x, int) {
                            return static_cast<uint32_t>(x / kBoxGlyph == 1 ? kUncheckedHot : kUnchecked);
                          })});
  extras.Files.push_back({"CHECKED.BMP", BmpBytes(kBoxGlyph * 3, kBoxGlyph, kChecked)});
  return extras;
}

// The glow window of this thread that is shown, or nullptr.
HWND ShownGlow() {
  return efir::test::shownThreadWindow(GlowWindowClass);
}

// The part of the screen a control covers.
Image ShotOf(TControl* c) {
  const POINT corner = c->Parent()->ClientToScreen({c->Left(), c->Top()});
  return captureScreen({corner.x, corner.y, corner.x + c->Width(), corner.y + c->Height()});
}

class TTestListView : public TSystemWindow {
 public:
  explicit TTestListView(TComponent* owner) : TSystemWindow(owner, WC_LISTVIEWW, LVS_REPORT) {}
};
class TTestTreeView : public TSystemWindow {
 public:
  explicit TTestTreeView(TComponent* owner) : TSystemWindow(owner, WC_TREEVIEWW, 0) {}
};
// It keeps its children's creation from the form: only the box itself hears of it.
class TTestGroupBox : public TSystemWindow {
 public:
  explicit TTestGroupBox(TComponent* owner) : TSystemWindow(owner, L"BUTTON", BS_GROUPBOX, WS_EX_NOPARENTNOTIFY) {}
};

class TTestListBox : public TSystemWindow {
 public:
  explicit TTestListBox(TComponent* owner) : TSystemWindow(owner, L"LISTBOX", LBS_NOTIFY | WS_VSCROLL) {}
};

class TTestSimpleCombo : public TSystemWindow {
 public:
  explicit TTestSimpleCombo(TComponent* owner) : TSystemWindow(owner, L"COMBOBOX", CBS_SIMPLE | WS_VSCROLL) {}
};

class TTestButton : public TSystemWindow {
 public:
  TTestButton(TComponent* owner, DWORD style) : TSystemWindow(owner, L"BUTTON", style) {}
};

// An edit with a colour of its own for its focused look, published by name with the count of
// its writes.
class TFocusEdit : public TEdit {
 public:
  explicit TFocusEdit(TComponent* owner) : TEdit(owner) {
    static const bool registered = [] {
      RegisterPublishedProp(OrdinalProp<TFocusEdit>(
          "FocusColor", [](TFocusEdit& e) { return TColor(e.FocusColor); },
          [](TFocusEdit& e, int64_t v) { e.FocusColor = static_cast<TColor>(v); },
          [](TFocusEdit& e) { return e.FocusColor.Writes(); }));
      return true;
    }();
    (void)registered;
  }
  TCounted<TColor> FocusColor = 0x00ABCDEF;
};

// Counts the skin refreshes it hears.
class TRefreshCounter : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Refreshes = 0;
  void WndProc(TMessage& message) override {
    if (message.Msg == SM_ALPHACMD && SkinSubCommand(message.WParam) == SKC_REFRESH) ++Refreshes;
    TCustomControl::WndProc(message);
  }
};

// Counts the notices that a part of its picture could not be painted (SKC_SETPARENTPENDING).
class TPendingCounter : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Pending = 0;
  void WndProc(TMessage& message) override {
    if (message.Msg == SM_ALPHACMD && SkinSubCommand(message.WParam) == SKC_SETPARENTPENDING) ++Pending;
    TCustomControl::WndProc(message);
  }
};

// Counts the visual-style changes the system announces to it, and the skin refreshes and
// parent updates that reach its own procedure.
class TNoticeCounter : public TEdit {
 public:
  using TEdit::TEdit;
  int ThemeChanges = 0, Refreshes = 0, ParentUpdates = 0;
  void WndProc(TMessage& message) override {
    if (message.Msg == WM_THEMECHANGED) ++ThemeChanges;
    if (message.Msg == SM_ALPHACMD && SkinSubCommand(message.WParam) == SKC_REFRESH) ++Refreshes;
    if (message.Msg == SM_ALPHACMD && SkinSubCommand(message.WParam) == SKC_PARENTUPDATED) ++ParentUpdates;
    TEdit::WndProc(message);
  }
};

// A form with a skin provider under the dialog skin; the lists name the classes to adapt.
class AdaptedControls : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    SkinExtras extras = WithCheckBoxGlyphs(WithGlowingEditSection(ControlSkinExtras()));
    // The form's own section: a form without one is left unskinned, its controls too.
    extras.Sections += "[COMBOBOX]\r\nCOLOR=" + Hex(ctl::Edit[0]) + "\r\nHOTCOLOR=" + Hex(ctl::Edit[1]) +
                       "\r\nFONTCOLOR=" + Hex(dlg::Ink) + "\r\nBORDERSMASK=!EDIT.BMP!3!0!0!3!3!3!3\r\n";
    extras.Sections += "[FORM]\r\nCOLOR=" + Hex(dlg::Face) + "\r\nFONTCOLOR=" + Hex(dlg::Ink) + "\r\n";
    skin = std::make_unique<DialogSkin>(extras);
    form = efir::Construct<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 320, 200);
  }
  void TearDown() override {
    form->Free();
    skin.reset();
    UiTest::TearDown();
  }
  void Name(int list, const std::string& className) { skin->Name(list, className); }
  // Every kind whose colours and font the adapters write, its class named in the skin's lists:
  // the framework's edit family and combo box, the list and tree views, both grid families and
  // a virtual tree.
  void NameEveryKindTheAdaptersRecolour() {
    RegisterForeignGrid();
    RegisterTrees();
    Name(ThirdEdits, "TEdit\r\nTMemo\r\nTTestListBox\r\nTFocusEdit");
    Name(ThirdComboBoxes, "TComboBox");
    Name(ThirdListViews, "TTestListView");
    Name(ThirdTreeViews, "TTestTreeView");
    Name(ThirdGrids, "TForeignGrid\r\nTLookedGrid");
    Name(ThirdGridEh, "TLookedGridEh");
    Name(ThirdVirtualTrees, "TTreeWithColumn");
  }
  // The looks read here are of controls without the keys until a test gives them.
  void Skin() { provider = ShowControlsSkinned(form, 100, onSkinItem); }
  static void MoveMouse(POINT p) {
    SetCursorPos(p.x, p.y);
    pumpFor(150);
  }
  static POINT Inside(TWinControl* control) {
    RECT r;
    GetWindowRect(control->Handle(), &r);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  }
  // The Parent* switch tests: each way a row of kinds in a panel of its own (so that a way may
  // change its container), each kind an adapted control above its never-adapted twin; a step
  // either changes the container once or writes the same to every control of the row.
  using Kinds = std::vector<std::pair<const char*, std::function<TControl*(TForm*)>>>;
  struct SwitchStep {
    std::function<void(TWinControl*)> Box;
    std::function<void(TControl*)> Control;
  };
  using SwitchSteps = std::vector<SwitchStep>;
  struct SwitchPair {
    TControl* adapted;
    TControl* twin;
    std::string what;
  };
  struct SwitchRow {
    TPanel* box;
    std::vector<SwitchPair> pairs;
  };
  std::vector<SwitchRow> PlaceSwitchRows(const Kinds& kinds, const std::vector<std::string>& ways, int width,
                                         int height) {
    form->Font().SetSize(8);
    form->SetColor(0xD0E0F0);
    // Room for a combo box grown with its container's larger font.
    const int pitch = height + 10, rowHeight = 2 * pitch + 2;
    form->SetBounds(10, 10, 16 + (width + 4) * static_cast<int>(kinds.size()),
                    8 + (rowHeight + 2) * static_cast<int>(ways.size()));
    std::vector<SwitchRow> rows;
    for (size_t w = 0; w < ways.size(); ++w) {
      SwitchRow row{efir::Place(new TPanel(form), form, 4, 4 + (rowHeight + 2) * static_cast<int>(w),
                                8 + (width + 4) * static_cast<int>(kinds.size()), rowHeight),
                    {}};
      row.box->SetBevelOuter(bvNone);
      row.box->SetParentColor(true);
      row.box->SetParentFont(true);
      for (size_t k = 0; k < kinds.size(); ++k) {
        const int left = 4 + (width + 4) * static_cast<int>(k);
        SwitchPair pair{efir::Place(kinds[k].second(form), row.box, left, 2, width, height),
                        efir::Place(kinds[k].second(form), row.box, left, 2 + pitch, width, height),
                        std::string(kinds[k].first) + ", " + ways[w]};
        pair.twin->SetTag(-98);  // never adapted
        for (TControl* c : {pair.adapted, pair.twin}) {
          c->SetText("Эфир");
          if (auto* windowed = dynamic_cast<TWinControl*>(c)) {
            windowed->SetTabStop(false);  // the looks compared are without the keys
            windowed->HandleNeeded();
          }
        }
        row.pairs.push_back(pair);
      }
      rows.push_back(row);
    }
    return rows;
  }
  static void RunSteps(const SwitchSteps& steps, const SwitchRow& row) {
    for (const SwitchStep& step : steps) {
      if (step.Box) step.Box(row.box);
      if (step.Control)
        for (const SwitchPair& pair : row.pairs)
          for (TControl* c : {pair.adapted, pair.twin}) step.Control(c);
    }
  }
  // After the skin has gone every container changes once more, which only a follower takes:
  // each control reads back and shows as its twin.
  void ExpectSwitchRowsAsTwins(const std::vector<SwitchRow>& rows) {
    for (const SwitchRow& row : rows) {
      row.box->Font().SetSize(12);
      row.box->Font().SetColor(0x808000);
      row.box->SetColor(0xC0FFFF);
    }
    pumpFor(150);
    auto look = [](TControl* c) {
      std::ostringstream text;
      text << std::hex << c->Color() << ' ' << c->ParentColor() << ' ' << c->Font().Color() << ' ' << c->ParentFont()
           << ' ' << std::dec << c->Font().Height();
      return text.str();
    };
    for (const SwitchRow& row : rows)
      for (const SwitchPair& pair : row.pairs) {
        EXPECT_EQ(look(pair.adapted), look(pair.twin)) << pair.what;
        EXPECT_EQ(differingPixels(ShotOf(pair.adapted), ShotOf(pair.twin)), 0) << pair.what << " on the screen";
      }
  }
  static SwitchStep Follow(std::optional<bool> font, std::optional<bool> colour) {
    return {nullptr, [=](TControl* c) {
              if (font) c->SetParentFont(*font);
              if (colour) c->SetParentColor(*colour);
            }};
  }
  static SwitchStep Container(TColor colour, int size, TColor ink) {
    return {[=](TWinControl* box) {
              box->SetColor(colour);
              box->Font().SetSize(size);
              box->Font().SetColor(ink);
            },
            nullptr};
  }

  std::unique_ptr<DialogSkin> skin;
  TForm* form = nullptr;
  TsSkinProvider* provider = nullptr;
  TAddItemEvent onSkinItem;  // the provider's, from Skin() on
};


TEST_F(AdaptedControls, EachListGivesItsKindOfAdapter) {
  struct Case {
    int List;
    const char* ClassName;
    TWinControl* (*Make)(TForm*);
    const std::type_info& Adapter;
  };
  const Case cases[] = {
      {ThirdEdits, "TEdit", [](TForm* f) -> TWinControl* { return new TEdit(f); }, typeid(TacEditWnd)},
      {ThirdBitBtns, "TBitBtn", [](TForm* f) -> TWinControl* { return new TBitBtn(f); }, typeid(TacBitBtnWnd)},
      {ThirdComboBoxes, "TComboBox", [](TForm* f) -> TWinControl* { return new TComboBox(f); }, typeid(TacComboBoxWnd)},
      {ThirdListViews, "TTestListView", [](TForm* f) -> TWinControl* { return new TTestListView(f); },
       typeid(TacListViewWnd)},
      {ThirdTreeViews, "TTestTreeView", [](TForm* f) -> TWinControl* { return new TTestTreeView(f); },
       typeid(TacTreeViewWnd)},
  };
  std::vector<TWinControl*> controls;
  int top = 4;
  for (const Case& c : cases) {
    Name(c.List, c.ClassName);
    controls.push_back(efir::Place(c.Make(form), form, 4, top, 120, 30));
    top += 36;
  }
  Skin();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].ClassName);
    TacMainWnd* adapter = AdapterOfWindow(controls[i]->Handle());
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(typeid(*adapter), cases[i].Adapter);
    EXPECT_TRUE(controls[i]->ControlStyle() & csOpaque) << "the adapter paints the whole control";
  }
}

// A class named in two lists takes the adapter of the first; without the rule for other
// makers' controls nothing is adapted.
TEST_F(AdaptedControls, TheFirstListNamingAClassDecidesAndTheRuleCanTurnThemAllOff) {
  Name(ThirdEdits, "TEdit");
  Name(ThirdComboBoxes, "TEdit");
  auto* edit = efir::Place(new TEdit(form), form, 4, 4, 120, 24);
  const TacSkinningRules rules = skin->manager->SkinningRules();
  for (const bool thirdParty : {false, true}) {
    SCOPED_TRACE(thirdParty ? "with the rule" : "without the rule");
    skin->manager->SetSkinningRules(static_cast<TacSkinningRules>(thirdParty ? rules | srThirdParty : rules & ~srThirdParty));
    if (!provider) Skin();
    else provider->ControlAdapter()->AdaptControls(nullptr);
    TacMainWnd* adapter = AdapterOfWindow(edit->Handle());
    if (!thirdParty) {
      EXPECT_EQ(adapter, nullptr);
      continue;
    }
    ASSERT_NE(adapter, nullptr);
    EXPECT_EQ(typeid(*adapter), typeid(TacEditWnd));
  }
}

// The bounding box of the pixels of one colour in the image; empty when none.
RECT BoxOf(const Image& shot, COLORREF colour) {
  RECT box{shot.width, shot.height, 0, 0};
  for (int y = 0; y < shot.height; ++y)
    for (int x = 0; x < shot.width; ++x)
      if (shot.at(x, y) == colour) box = {std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                                          std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
  return box.right > box.left ? box : RECT{};
}

TEST_F(AdaptedControls, AGlyphButtonShowsItsGlyphAndCaptionAsItsLayoutSays) {
  constexpr int kWidth = 140, kHeight = 60, kSpacing = 6;
  Name(ThirdBitBtns, "TBitBtn");
  auto* left = efir::Place(new TBitBtn(form), form, 10, 10, kWidth, kHeight);
  auto* top = efir::Place(new TBitBtn(form), form, 160, 10, kWidth, kHeight + 20);
  auto* alone = efir::Place(new TBitBtn(form), form, 10, 110, kWidth, kHeight);
  for (TBitBtn* button : {left, top, alone}) {
    TBitmap& glyph = button->Glyph().Bitmap();
    glyph.SetPixelFormat(pf24bit);
    glyph.SetSize(16, 16);
    glyph.Canvas().Brush().SetColor(kGlyph);
    glyph.Canvas().FillRect({0, 0, 16, 16});
    SetPixel(glyph.Canvas().Handle(), 0, 15, RGB(255, 0, 255));  // the transparent colour
    button->SetSpacing(kSpacing);
  }
  left->SetCaption("Play");
  top->SetCaption("Play");
  top->SetLayout(blGlyphTop);
  Skin();
  ASSERT_NE(dynamic_cast<TacBitBtnWnd*>(AdapterOfWindow(left->Handle())), nullptr);

  {
    SCOPED_TRACE("glyph left of the caption");
    const Image shot = captureScreenOf(left->Handle());
    const RECT glyph = BoxOf(shot, kGlyph), text = BoxOf(shot, dlg::Ink);
    ASSERT_EQ(glyph.right - glyph.left, 16);
    ASSERT_GT(text.right, text.left) << "the caption is painted";
    EXPECT_EQ(glyph.top, (kHeight - 16) / 2);
    EXPECT_NEAR(text.left - glyph.right, kSpacing, 2) << "the spacing between them";
    EXPECT_NEAR(glyph.left, kWidth - text.right, 3) << "the glyph and caption together are centred";
  }
  {
    SCOPED_TRACE("glyph above the caption");
    const Image shot = captureScreenOf(top->Handle());
    const RECT glyph = BoxOf(shot, kGlyph), text = BoxOf(shot, dlg::Ink);
    ASSERT_EQ(glyph.bottom - glyph.top, 16);
    ASSERT_GT(text.bottom, text.top);
    EXPECT_EQ(glyph.left, (kWidth - 16) / 2 + 1);
    EXPECT_GE(text.top - glyph.bottom, kSpacing) << "the caption below the glyph";
    EXPECT_NEAR((glyph.left + glyph.right) / 2, (text.left + text.right) / 2, 3);
  }
  {
    SCOPED_TRACE("a glyph without a caption");
    const Image shot = captureScreenOf(alone->Handle());
    const RECT glyph = BoxOf(shot, kGlyph);
    EXPECT_EQ(glyph.left, (kWidth - 16) / 2);
    EXPECT_EQ(glyph.top, (kHeight - 16) / 2);
  }
}

TEST_F(AdaptedControls, AControlCreatedLaterInsideAGroupBoxIsAdaptedToo) {
  Name(ThirdGroupBoxes, "TTestGroupBox");
  Name(ThirdEdits, "TEdit");
  auto* box = efir::Place(new TTestGroupBox(form), form, 10, 10, 200, 120);
  Skin();
  ASSERT_NE(dynamic_cast<TacGroupBoxWnd*>(AdapterOfWindow(box->Handle())), nullptr);
  EXPECT_TRUE(box->ControlStyle() & csOpaque);

  auto* edit = efir::Place(new TEdit(form), box, 10, 30, 120, 22);
  edit->HandleNeeded();
  pumpFor(50);
  EXPECT_NE(dynamic_cast<TacEditWnd*>(AdapterOfWindow(edit->Handle())), nullptr);

  SendSkinCommandToWindow(box->Handle(), SKC_REMOVESKIN, reinterpret_cast<LPARAM>(skin->manager.get()));
  EXPECT_FALSE(box->ControlStyle() & csOpaque) << "without the skin the framework paints the box again";
}

// The framework tells the adapter of its own notices: the mouse entering and leaving an
// adapted edit lights and dims its border and glow; a new font paints its frame again.
TEST_F(AdaptedControls, AnAdaptedFrameworkEditHearsTheMouseAndTheFont) {
  Name(ThirdEdits, "TEdit");
  auto* edit = efir::Place(new TEdit(form), form, 40, 60, 160, 26);
  auto* other = efir::Place(new TEdit(form), form, 40, 120, 160, 26);
  MoveMouse({5, 5});
  onSkinItem = [](TComponent*, bool&, std::string& section) { section = "GLOWEDIT"; };
  Skin();
  ASSERT_NE(dynamic_cast<TacEditWnd*>(AdapterOfWindow(edit->Handle())), nullptr);
  ASSERT_NE(AdapterOfWindow(other->Handle()), nullptr);
  EXPECT_EQ(SendSkinCommandToWindow(edit->Handle(), SKC_GETAPPLICATION, 0), reinterpret_cast<LRESULT>(&Application));
  auto rim = [&] {
    RedrawWindow(edit->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    pumpFor(50);
    return captureScreenOf(edit->Handle()).at(1, 1);
  };
  ASSERT_EQ(rim(), ctl::Rim[0]) << "the edit's border from the skin";

  MoveMouse(Inside(edit));
  EXPECT_EQ(rim(), ctl::Rim[1]) << "hot while the mouse is over it";
  HWND glow = ShownGlow();
  ASSERT_NE(glow, nullptr) << "its glow is lit";
  RECT around, inside;
  GetWindowRect(glow, &around);
  GetWindowRect(edit->Handle(), &inside);
  EXPECT_TRUE(around.left <= inside.left && around.top <= inside.top && around.right >= inside.right &&
              around.bottom >= inside.bottom)
      << "the glow surrounds the edit";

  MoveMouse(Inside(other));
  EXPECT_EQ(rim(), ctl::Rim[0]) << "normal again once the mouse has left";
  EXPECT_NE(ShownGlow(), nullptr) << "the other edit's glow, which leaving the first one leaves alone";
  MoveMouse({5, 5});
  EXPECT_TRUE(pumpUntil([] { return ShownGlow() == nullptr; }, 2000)) << "no glow once the mouse is off both";

  // Something else paints over the frame; the font change alone must paint it again.
  HDC dc = GetWindowDC(edit->Handle());
  const RECT whole{0, 0, 160, 26};
  FillRectSolid(dc, whole, 0xFF00FF);
  ReleaseDC(edit->Handle(), dc);
  pumpFor(30);
  ASSERT_EQ(captureScreenOf(edit->Handle()).at(1, 1), 0xFF00FFu);
  edit->Font().SetSize(edit->Font().Size() + 4);
  pumpFor(100);
  EXPECT_EQ(captureScreenOf(edit->Handle()).at(1, 1), ctl::Rim[0]) << "the frame is painted again";

  SendSkinCommandToWindow(edit->Handle(), SKC_REMOVESKIN, reinterpret_cast<LPARAM>(skin->manager.get()));
  provider->RemoveAdapters();
  MoveMouse(Inside(edit));
  EXPECT_EQ(ShownGlow(), nullptr) << "the control has its own procedure back";
  edit->Font().SetSize(edit->Font().Size() - 2);
  pumpFor(30);
}

// An adapted push button, check box and radio button is lit while the mouse is over it (the
// button's face, the box's glyph), and dark again once it has gone: onto the form, or off the
// form in one jump that leaves no move outside the control.
TEST_F(AdaptedControls, AnAdaptedButtonIsLitOnlyWhileTheMouseIsOverIt) {
  Name(ThirdCheckBoxes, "TTestButton");
  const POINT onFace{dlg::ButtonRim + 2, dlg::ButtonRim + 2}, onGlyph{kBoxGlyph / 2, 11};
  struct Row {
    const char* Kind;
    TWinControl* Control;
    POINT Pixel;
    COLORREF Dark, Lit;
  } rows[] = {
      {"push button", efir::Place(new TButton(form), form, 40, 20, 120, 30), onFace, dlg::ButtonFace[0],
       dlg::ButtonFace[1]},
      {"check box", efir::Place(new TTestButton(form, BS_AUTOCHECKBOX), form, 40, 70, 120, 22), onGlyph, kUnchecked,
       kUncheckedHot},
      {"radio button", efir::Place(new TTestButton(form, BS_AUTORADIOBUTTON), form, 40, 120, 120, 22), onGlyph,
       kUnchecked, kUncheckedHot},
  };
  for (const Row& row : rows) row.Control->SetCaption("OK");
  MoveMouse({5, 5});
  Skin();
  ASSERT_NE(dynamic_cast<TacBtnWnd*>(AdapterOfWindow(rows[0].Control->Handle())), nullptr);
  ASSERT_NE(dynamic_cast<TacCheckBoxWnd*>(AdapterOfWindow(rows[1].Control->Handle())), nullptr);
  ASSERT_NE(dynamic_cast<TacCheckBoxWnd*>(AdapterOfWindow(rows[2].Control->Handle())), nullptr);
  RECT formRect;
  GetWindowRect(form->Handle(), &formRect);
  const struct {
    const char* Where;
    POINT To;
  } leaves[] = {{"onto the form", {formRect.left + 250, formRect.top + 20}}, {"off the form in one jump", {5, 5}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Kind);
    auto shown = [&] { return captureScreenOf(row.Control->Handle()).at(row.Pixel.x, row.Pixel.y); };
    ASSERT_EQ(shown(), row.Dark);
    for (const auto& leave : leaves) {
      SCOPED_TRACE(leave.Where);
      MoveMouse(Inside(row.Control));
      EXPECT_TRUE(pumpUntil([&] { return shown() == row.Lit; }, 1000)) << "lit under the mouse";
      EXPECT_EQ(skin->manager->HotWindow, row.Control->Handle());
      MoveMouse(leave.To);
      EXPECT_TRUE(pumpUntil([&] { return shown() == row.Dark; }, 1000)) << "dark once the mouse has left";
      EXPECT_EQ(skin->manager->HotWindow, nullptr);
    }
  }
}

// A lit button's look ends with its state however that ends (the button hidden or disabled
// under the mouse, a modal box over its form), and comes back when the mouse returns to it.
TEST_F(AdaptedControls, AnAdaptedButtonsLitLookEndsWithItsStateAndComesBackWithTheMouse) {
  Name(ThirdCheckBoxes, "TTestButton");
  const POINT onFace{dlg::ButtonRim + 2, dlg::ButtonRim + 2}, onGlyph{kBoxGlyph / 2, 11};
  struct Row {
    const char* Kind;
    TWinControl* Control;
    POINT Pixel;
    COLORREF Dark, Lit;
  } rows[] = {
      {"push button", efir::Place(new TButton(form), form, 40, 20, 120, 30), onFace, dlg::ButtonFace[0],
       dlg::ButtonFace[1]},
      {"check box", efir::Place(new TTestButton(form, BS_AUTOCHECKBOX), form, 40, 70, 120, 22), onGlyph, kUnchecked,
       kUncheckedHot},
  };
  for (const Row& row : rows) row.Control->SetCaption("OK");
  MoveMouse({5, 5});
  Skin();
  struct Way {
    const char* Name;
    std::function<void(TWinControl*)> End;
  };
  const Way ways[] = {
      {"hidden, shown again away from the mouse",
       [](TWinControl* c) {
         c->SetVisible(false);
         pumpFor(50);
         MoveMouse({5, 5});
         c->SetVisible(true);
       }},
      {"disabled, enabled again away from the mouse",
       [](TWinControl* c) {
         c->SetEnabled(false);
         pumpFor(50);
         MoveMouse({5, 5});
         c->SetEnabled(true);
       }},
      {"a modal box over the form",
       [&](TWinControl*) {
         answeringMessageBoxes(IDOK, [&] { MessageBoxW(form->Handle(), L"Эфир", L"Эфир", MB_OK); });
         // The form active again gives its first control the keys: the look read is without them.
         SetFocus(nullptr);
         MoveMouse({5, 5});
       }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.Kind);
    auto shown = [&] { return captureScreenOf(row.Control->Handle()).at(row.Pixel.x, row.Pixel.y); };
    ASSERT_EQ(shown(), row.Dark);
    for (const Way& way : ways) {
      SCOPED_TRACE(way.Name);
      MoveMouse(Inside(row.Control));
      ASSERT_TRUE(pumpUntil([&] { return shown() == row.Lit; }, 1000)) << "lit under the mouse";
      way.End(row.Control);
      EXPECT_TRUE(pumpUntil([&] { return shown() == row.Dark; }, 1000)) << "dark once its state has ended";
      MoveMouse(Inside(row.Control));
      EXPECT_TRUE(pumpUntil([&] { return shown() == row.Lit; }, 1000)) << "lit again when the mouse comes back";
      MoveMouse({5, 5});
      EXPECT_TRUE(pumpUntil([&] { return shown() == row.Dark; }, 1000)) << "dark again after";
    }
  }
}

// The skin of the simple-combo tests: a framed "COMBOBOX" and a "FORM" of the dialog's face,
// with `formExtra` added to the form's section.
SkinExtras SimpleComboSkin(const std::string& formExtra = "") {
  SkinExtras extras = ControlSkinExtras();
  extras.Sections += "[COMBOBOX]\r\nCOLOR=" + Hex(ctl::Edit[0]) + "\r\nHOTCOLOR=" + Hex(ctl::Edit[1]) +
                     "\r\nFONTCOLOR=" + Hex(dlg::Ink) + "\r\nBORDERSMASK=!EDIT.BMP!3!0!0!3!3!3!3\r\n";
  extras.Sections += "[FORM]\r\nCOLOR=" + Hex(dlg::Face) + "\r\nHOTCOLOR=" + Hex(dlg::Face) + "\r\nFONTCOLOR=" +
                     Hex(dlg::Ink) + "\r\n" + formExtra;
  return extras;
}

// Sizes the simple combo so that its list, made of whole items, leaves a strip of a few
// pixels below it, and shows it with its list adapted; the screen rectangles of the combo
// (Outer) and of its list.
struct ComboStrip {
  RECT Outer{}, List{};
};
ComboStrip ShowStripBelowList(HWND box, HWND top) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ComboStrip at;
  EXPECT_TRUE(GetComboBoxInfo(box, &info));
  for (int height = 120; height < 160; ++height) {
    SetWindowPos(box, nullptr, 0, 0, 160, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(box, &at.Outer);
    GetWindowRect(info.hwndList, &at.List);
    if (at.Outer.bottom - at.List.bottom >= 3) break;
  }
  // The list asks its combo for its colours, and the combo adapts it then; Wine's list asks
  // the combo's parent instead, so the question is put to the combo here.
  HDC listDC = GetDC(info.hwndList);
  SendMessageW(box, WM_CTLCOLORLISTBOX, reinterpret_cast<WPARAM>(listDC), reinterpret_cast<LPARAM>(info.hwndList));
  ReleaseDC(info.hwndList, listDC);
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pumpFor(50);
  return at;
}

// Every row of the strip below the list is what lies beside the combo, which is the face
// colour when `face` is given.
void ExpectStripShowsWhatIsBeside(const ComboStrip& at, std::optional<COLORREF> face) {
  ASSERT_GE(at.Outer.bottom - at.List.bottom, 3);
  const Image shown = captureScreen({at.Outer.left - 10, at.List.bottom, at.Outer.right, at.Outer.bottom});
  for (int y = 0; y < at.Outer.bottom - at.List.bottom; ++y) {
    const COLORREF beside = shown.at(2, y);
    if (face) {
      ASSERT_EQ(beside, *face) << "the face beside the combo";
    }
    EXPECT_EQ(shown.at(10 + 5, y), beside) << "row " << y;
    EXPECT_EQ(shown.at(10 + (at.Outer.right - at.Outer.left) / 2, y), beside) << "row " << y;
  }
}

// Below a simple combo's list, down to the bottom of the combo, lies what is behind the
// combo, row by row as beside it: the form's face of one colour, or its picture (a
// top-to-bottom gradient, every row its own colour). The combo's list is adapted by the combo.
TEST(SimpleCombo, TheStripBelowItsListShowsTheFormBehindIt) {
  const std::string gradient = std::to_string(0x200000) + ";" + std::to_string(0x20FFFF) + ";100;0;0";
  const struct {
    const char* Name;
    std::string Extra;
  } cases[] = {
      {"a face of one colour", ""},
      {"a picture", "GRADIENTPERCENT=100\r\nGRADIENTDATA=" + gradient + "\r\nHOTGRADIENTPERCENT=100\r\nHOTGRADIENTDATA=" +
                        gradient + "\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    DialogSkin skin(SimpleComboSkin(c.Extra));
    skin.Name(ThirdComboBoxes, "TTestSimpleCombo");
    auto* form = efir::Construct<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 320, 200);
    auto* combo = efir::Place(new TTestSimpleCombo(form), form, 40, 10, 160, 120);
    form->HandleNeeded();
    HWND box = combo->Handle();
    for (int i = 0; i < 3; ++i) SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"строка"));
    ShowWithControlAdapter(form);
    ASSERT_NE(dynamic_cast<TacComboBoxWnd*>(AdapterOfWindow(box)), nullptr);
    const ComboStrip at = ShowStripBelowList(box, form->Handle());
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(box, &info));
    ASSERT_NE(dynamic_cast<TacComboListWnd*>(AdapterOfWindow(info.hwndList)), nullptr);
    ExpectStripShowsWhatIsBeside(at, c.Extra.empty() ? std::optional<COLORREF>(dlg::Face) : std::nullopt);
    form->Free();
    pumpFor(20);
  }
}

// In a standard dialog too the simple combo's list is its combo's: the dialog's walk over its
// children leaves the list alone, the combo gives it the combo's list adapter, and the strip
// below the list shows the dialog's face.
TEST(SimpleCombo, InADialogItsListIsTheCombosAndTheStripBelowShowsTheDialog) {
  constexpr WORD kCombo = 10;
  DialogSkin skin(SimpleComboSkin());
  TemplateDialog dialog({{L"COMBOBOX", CBS_SIMPLE | WS_VSCROLL, 30, 10, 100, 70, kCombo}}, 200, 140, [](HWND wnd) {
    for (int i = 0; i < 3; ++i) SendDlgItemMessageW(wnd, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"строка"));
  });
  pumpFor(100);
  HWND box = dialog.Item(kCombo);
  ASSERT_NE(dynamic_cast<TacComboBoxWnd*>(AdapterOfWindow(box)), nullptr);
  const ComboStrip at = ShowStripBelowList(box, dialog.Wnd());
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(box, &info));
  EXPECT_EQ(WindowClassLower(info.hwndList), "combolbox");
  EXPECT_TRUE(IsChild(dialog.Wnd(), info.hwndList)) << "a child the dialog's walk reaches, unlike a drop-down's list";
  TacMainWnd* list = AdapterOfWindow(info.hwndList);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(std::type_index(typeid(*list)), std::type_index(typeid(TacComboListWnd)));
  ExpectStripShowsWhatIsBeside(at, dlg::Face);
}

// On a framework form an adapted group box paints its whole inside from the skin round the
// windows it holds; an adapted check box inside it shows its glyph and caption over the box.
TEST_F(AdaptedControls, AGroupBoxAndTheCheckBoxInsideItShowTheSkin) {
  Name(ThirdGroupBoxes, "TTestGroupBox");
  Name(ThirdCheckBoxes, "TCheckBox");
  auto* box = efir::Place(new TTestGroupBox(form), form, 10, 10, 240, 150);
  box->SetCaption("Group");
  auto* check = efir::Place(new TCheckBox(form), box, 20, 50, 150, 22);
  check->SetCaption("Check");
  Skin();
  ASSERT_NE(dynamic_cast<TacGroupBoxWnd*>(AdapterOfWindow(box->Handle())), nullptr);
  ASSERT_NE(dynamic_cast<TacCheckBoxWnd*>(AdapterOfWindow(check->Handle())), nullptr);
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pumpFor(100);

  const Image shot = captureScreenOf(box->Handle());
  const int band = static_cast<int>(SendSkinCommandToWindow(box->Handle(), SKC_GETCAPTIONHEIGHT, 0));
  ASSERT_GT(band, 4);
  EXPECT_EQ(shot.at(1, 100), ctl::Rim[0]) << "the frame's left edge";
  EXPECT_EQ(shot.at(120, band / 2 + 1), ctl::Rim[0]) << "the top edge runs through the caption band";
  EXPECT_EQ(shot.at(120, 120), ctl::Group) << "the inside, below the check box";
  EXPECT_EQ(shot.at(220, 60), ctl::Group) << "the inside, beside the check box";
  int inkInCaption = 0;
  for (int y = 0; y < band; ++y)
    for (int x = 6; x < 80; ++x) inkInCaption += shot.at(x, y) == dlg::Ink;
  EXPECT_GT(inkInCaption, 5) << "the caption is written";

  auto glyphShows = [&](COLORREF colour) {
    const Image box = captureScreenOf(check->Handle());
    const RECT glyph = BoxOf(box, colour);
    return glyph.right - glyph.left == kBoxGlyph && glyph.left == 0 && glyph.top == (22 - kBoxGlyph) / 2;
  };
  EXPECT_TRUE(glyphShows(kUnchecked)) << "the unchecked glyph at the left";
  const Image checkShot = captureScreenOf(check->Handle());
  EXPECT_GT(BoxOf(checkShot, dlg::Ink).right, kBoxGlyph + 2) << "the caption right of the glyph";
  check->SetChecked(true);
  pumpFor(50);
  EXPECT_TRUE(glyphShows(kChecked)) << "checked";
}

// A multi-line push button wraps a caption too wide for it; a single-line one keeps it on
// one line (the system's own buttons do the same).
TEST_F(AdaptedControls, OnlyAMultiLineButtonWrapsItsCaption) {
  Name(ThirdButtons, "TTestButton");
  auto* multi = efir::Place(new TTestButton(form, BS_PUSHBUTTON | BS_MULTILINE), form, 10, 10, 80, 60);
  auto* single = efir::Place(new TTestButton(form, BS_PUSHBUTTON), form, 110, 10, 80, 60);
  for (TWinControl* button : {multi, single}) button->SetCaption("Первое Второе");
  Skin();
  ASSERT_NE(dynamic_cast<TacBtnWnd*>(AdapterOfWindow(multi->Handle())), nullptr);
  // The separate bands of rows holding caption pixels.
  auto textLines = [](TWinControl* button) {
    const Image shot = captureScreenOf(button->Handle());
    int lines = 0;
    bool inLine = false;
    for (int y = 0; y < shot.height; ++y) {
      bool ink = false;
      for (int x = 0; x < shot.width && !ink; ++x) ink = shot.at(x, y) == dlg::Ink;
      if (ink && !inLine) ++lines;
      inLine = ink;
    }
    return lines;
  };
  EXPECT_EQ(textLines(multi), 2);
  EXPECT_EQ(textLines(single), 1);
}

TEST_F(AdaptedControls, AnEditsFocusColourTakesTheSkinAndComesBack) {
  Name(ThirdEdits, "TFocusEdit");
  auto* edit = efir::Place(new TFocusEdit(form), form, 10, 10, 120, 24);
  // No Tab stop: a shown form gives its first one the keys, and the skin's look applied then
  // would be the focused one; the colours read here are the edit's without the keys.
  edit->SetTabStop(false);
  Skin();
  ASSERT_NE(dynamic_cast<TacEditWnd*>(AdapterOfWindow(edit->Handle())), nullptr);
  RedrawWindow(edit->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
  EXPECT_EQ(edit->Color(), ctl::Edit[0]);
  EXPECT_EQ(edit->FocusColor, ctl::Edit[0]) << "focused, the edit keeps the skin's colour";

  SendSkinCommandToWindow(edit->Handle(), SKC_REMOVESKIN, reinterpret_cast<LPARAM>(skin->manager.get()));
  EXPECT_EQ(edit->FocusColor, 0x00ABCDEFu) << "its own colour back";
}

// Removing the skin, as a program does (the manager switched off), gives every adapted
// control its own look back: the edit its colour, font colour and focused colour, and the
// window colour on the screen; the list view its colours, in the control and the window and
// on the screen; the grid its fixed colours.
TEST_F(AdaptedControls, SwitchingTheSkinOffGivesAdaptedControlsTheirOwnColoursBack) {
  RegisterForeignGrid();
  Name(ThirdEdits, "TFocusEdit");
  Name(ThirdListViews, "TTestListView");
  Name(ThirdGrids, "TForeignGrid");
  auto* edit = efir::Place(new TFocusEdit(form), form, 10, 10, 120, 24);
  auto* list = efir::Place(new TTestListView(form), form, 10, 50, 120, 80);
  // No Tab stop: a shown form gives its first one the keys, and the skin's look applied then
  // would be the focused one; the colours read here are the edit's without the keys.
  edit->SetTabStop(false);
  auto* grid = efir::Place(new TForeignGrid(form), form, 150, 10, 150, 120);
  const TColor editColour = edit->Color(), editInk = edit->Font().Color(), focusColour = edit->FocusColor;
  const auto listColour = static_cast<TColor>(SendMessageW(list->Handle(), LVM_GETBKCOLOR, 0, 0));
  const auto listTextBack = static_cast<TColor>(SendMessageW(list->Handle(), LVM_GETTEXTBKCOLOR, 0, 0));
  const LRESULT listInk = SendMessageW(list->Handle(), LVM_GETTEXTCOLOR, 0, 0);
  const TColor listControlColour = list->Color();
  const GridColours gridColours = *grid;
  Skin();
  ASSERT_NE(dynamic_cast<TacEditWnd*>(AdapterOfWindow(edit->Handle())), nullptr);
  ASSERT_NE(dynamic_cast<TacListViewWnd*>(AdapterOfWindow(list->Handle())), nullptr);
  ASSERT_NE(dynamic_cast<TacGridWnd*>(AdapterOfWindow(grid->Handle())), nullptr);
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ASSERT_EQ(edit->Color(), ctl::Edit[0]) << "the skin's colours first";
  ASSERT_NE(grid->Fixed, gridColours.Fixed);
  ASSERT_NE(static_cast<TColor>(SendMessageW(list->Handle(), LVM_GETBKCOLOR, 0, 0)), listColour);

  skin->manager->SetActive(false);
  pumpFor(100);
  EXPECT_EQ(edit->Color(), editColour);
  EXPECT_EQ(edit->Font().Color(), editInk);
  EXPECT_EQ(edit->FocusColor, focusColour);
  const Image shot = captureScreenOf(edit->Handle());
  EXPECT_EQ(shot.at(shot.width - 6, shot.height / 2), static_cast<COLORREF>(ColorToRGB(clWindow)))
      << "the edit shows the window colour";
  EXPECT_EQ(list->Color(), listControlColour) << "the control's own colour";
  EXPECT_EQ(static_cast<TColor>(SendMessageW(list->Handle(), LVM_GETBKCOLOR, 0, 0)), listColour) << "the window's";
  EXPECT_EQ(static_cast<TColor>(SendMessageW(list->Handle(), LVM_GETTEXTBKCOLOR, 0, 0)), listTextBack);
  RedrawWindow(list->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
  const Image listShot = captureScreenOf(list->Handle());
  EXPECT_EQ(listShot.at(listShot.width / 2, listShot.height - 6), static_cast<COLORREF>(listColour))
      << "the list shows its own colour";
  EXPECT_EQ(SendMessageW(list->Handle(), LVM_GETTEXTCOLOR, 0, 0), listInk) << "the window's own text colour";
  EXPECT_EQ(grid->Fixed, gridColours.Fixed);
  EXPECT_EQ(grid->TitleInk, gridColours.TitleInk);
  EXPECT_EQ(grid->Footer, gridColours.Footer);
}

// An adapted control above its twin that never meets the skin, in a column of its own.
template <class Control>
struct TwinPair {
  Control* adapted;
  Control* twin;
};

// `prepare` gives each of the two what the program gives it as it is made; `top` moves the pair
// down, into a band of its own.
template <class Make, class Prepare>
auto PlaceTwins(TForm* form, int column, int width, Make make, Prepare prepare, int top = 0) {
  const int left = 4 + (width + 6) * column;
  TwinPair<std::remove_pointer_t<decltype(make(form))>> pair{efir::Place(make(form), form, left, top + 4, width, 60),
                                                            efir::Place(make(form), form, left, top + 70, width, 60)};
  pair.twin->SetTag(-98);  // never adapted
  for (auto* control : {pair.adapted, pair.twin}) prepare(control);
  return pair;
}

std::string GridColoursText(const GridColours& c) {
  std::ostringstream text;
  text << std::hex;
  for (TColor v : {c.Fixed, c.TitleInk, c.Footer, c.Selection, c.SelectionInk, c.GridLine, c.FixedLine, c.FixedInk,
                   c.FooterCell, c.Title, c.IndicatorIcon})
    text << v << ' ';
  return text.str();
}

// The pairs of the test below, each given by the program what its twin is given, before the
// skin comes: grids with and without a look, a list view, a tree, an edit and a panel.
struct ProgramColouredTwins {
  using Pair = TwinPair<TWinControl>;
  explicit ProgramColouredTwins(TForm* form)
      : grids(Column<TForeignGrid>(form, 0)),
        looked(Column<TLookedGrid>(form, 1)),
        lists(Column<TTestListView>(form, 2)),
        trees(Column<TTestTreeView>(form, 3)),
        edits(Column<TFocusEdit>(form, 4)),
        panels(Column<TPanel>(form, 5)) {
    for (const Pair& pair : {grids, looked})
      for (TWinControl* control : {pair.adapted, pair.twin}) {
        static_cast<TForeignGrid*>(control)->Fixed = clBtnFace;
        static_cast<TForeignGrid*>(control)->GridLine = clBtnShadow;
      }
    for (const Pair& pair : {lists, trees})
      for (TWinControl* control : {pair.adapted, pair.twin}) {
        HWND wnd = control->Handle();
        const bool list = pair.adapted == lists.adapted;
        SendMessageW(wnd, list ? LVM_SETBKCOLOR : TVM_SETBKCOLOR, 0, 0xD0FFE0);
        SendMessageW(wnd, list ? LVM_SETTEXTCOLOR : TVM_SETTEXTCOLOR, 0, 0xA00000);
        // A column, so that the list's header paints itself (an empty one paints nothing).
        LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 50, const_cast<wchar_t*>(L"Эфир")};
        if (list) SendMessageW(wnd, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
      }
  }
  template <class Control>
  static Pair Column(TForm* form, int column) {
    return PlaceTwins(
        form, column, 70, [](TForm* f) -> TWinControl* { return new Control(f); },
        [](TWinControl* control) { control->HandleNeeded(); });
  }
  std::vector<Pair> All() const { return {grids, looked, lists, trees, edits, panels}; }
  TForeignGrid* Grid(bool adapted) const { return static_cast<TForeignGrid*>(adapted ? grids.adapted : grids.twin); }
  TLookedGrid* Looked(bool adapted) const { return static_cast<TLookedGrid*>(adapted ? looked.adapted : looked.twin); }

  Pair grids, looked, lists, trees, edits, panels;
};

// Each adapted control has its adapter, no twin has one, and the skin's colours are on.
void ExpectSkinnedAboveTheTwins(const ProgramColouredTwins& t) {
  ASSERT_NE(dynamic_cast<TacGridWnd*>(AdapterOfWindow(t.grids.adapted->Handle())), nullptr);
  ASSERT_NE(dynamic_cast<TacGridWnd*>(AdapterOfWindow(t.looked.adapted->Handle())), nullptr);
  ASSERT_NE(dynamic_cast<TacListViewWnd*>(AdapterOfWindow(t.lists.adapted->Handle())), nullptr);
  ASSERT_NE(dynamic_cast<TacTreeViewWnd*>(AdapterOfWindow(t.trees.adapted->Handle())), nullptr);
  ASSERT_NE(dynamic_cast<TacEditWnd*>(AdapterOfWindow(t.edits.adapted->Handle())), nullptr);
  ASSERT_NE(dynamic_cast<TacPanelWnd*>(AdapterOfWindow(t.panels.adapted->Handle())), nullptr);
  for (const auto& pair : t.All()) ASSERT_EQ(AdapterOfWindow(pair.twin->Handle()), nullptr);
  RedrawWindow(t.grids.adapted->Parent()->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  ASSERT_NE(t.Looked(true)->Selection, t.Looked(false)->Selection) << "the skin's colours first";
  ASSERT_NE(t.Looked(true)->Look.GradientTo, t.Looked(false)->Look.GradientTo);
  ASSERT_EQ(t.Grid(true)->Selection, t.Grid(false)->Selection) << "a grid without a look keeps its selection";
}

void ExpectEachAsItsTwin(const ProgramColouredTwins& t) {
  EXPECT_EQ(GridColoursText(*t.Grid(true)), GridColoursText(*t.Grid(false))) << "a grid without a look";
  EXPECT_EQ(GridColoursText(*t.Looked(true)), GridColoursText(*t.Looked(false))) << "a grid with a look";
  EXPECT_EQ(t.Looked(true)->Look.GradientFrom, t.Looked(false)->Look.GradientFrom);
  EXPECT_EQ(t.Looked(true)->Look.GradientTo, t.Looked(false)->Look.GradientTo);
  for (UINT get : {LVM_GETBKCOLOR, LVM_GETTEXTBKCOLOR, LVM_GETTEXTCOLOR})
    EXPECT_EQ(SendMessageW(t.lists.adapted->Handle(), get, 0, 0), SendMessageW(t.lists.twin->Handle(), get, 0, 0)) << get;
  for (UINT get : {TVM_GETBKCOLOR, TVM_GETTEXTCOLOR})
    EXPECT_EQ(SendMessageW(t.trees.adapted->Handle(), get, 0, 0), SendMessageW(t.trees.twin->Handle(), get, 0, 0)) << get;
  for (const auto& pair : t.All()) {
    EXPECT_EQ(pair.adapted->Color(), pair.twin->Color()) << ClassName(pair.adapted);
    EXPECT_EQ(pair.adapted->Font().Color(), pair.twin->Font().Color()) << ClassName(pair.adapted);
    EXPECT_EQ(pair.adapted->ParentColor(), pair.twin->ParentColor()) << ClassName(pair.adapted);
    EXPECT_EQ(pair.adapted->ParentFont(), pair.twin->ParentFont()) << ClassName(pair.adapted);
    EXPECT_EQ(pair.adapted->ControlStyle(), pair.twin->ControlStyle()) << ClassName(pair.adapted);
    const Image shown = captureScreenOf(pair.adapted->Handle()), twin = captureScreenOf(pair.twin->Handle());
    EXPECT_EQ(differingPixels(shown, twin), 0) << ClassName(pair.adapted) << " on the screen";
  }
}

// Taking the skin away leaves each adapted control as its twin that never met the skin: each
// colour the program gave it (a system colour, a gradient of "none", a list's own colours)
// is what it holds again, a colour the skin left alone stays untouched, a control that
// followed its parent's colour or font follows it again, and the screen shows the two alike.
// Grids with and without a look, a list view, a tree, an edit and a panel.
TEST_F(AdaptedControls, AfterTheSkinGoesEachAdaptedControlEqualsItsNeverSkinnedTwin) {
  RegisterForeignGrid();
  Name(ThirdGrids, "TForeignGrid\r\nTLookedGrid");
  Name(ThirdListViews, "TTestListView");
  Name(ThirdTreeViews, "TTestTreeView");
  Name(ThirdEdits, "TFocusEdit");
  Name(ThirdPanels, "TPanel");
  form->SetWidth(470);
  const ProgramColouredTwins twins(form);
  Skin();
  ASSERT_NO_FATAL_FAILURE(ExpectSkinnedAboveTheTwins(twins));

  skin->manager->SetActive(false);
  pumpFor(150);
  ExpectEachAsItsTwin(twins);
}

// A second skin beside the dialog skin, "Other": the dialog skin's face, its text in `ink`.
void WriteOtherSkin(TColor ink) {
  WriteSkinFolder(efir::GetCurrentDir() + "\\dialog_skins\\Other",
                  {{"Options.dat", "[GLOBALINFO]\r\nCOLOR=" + Hex(dlg::Face) + "\r\nFONTCOLOR=" + Hex(ink) +
                                       "\r\n[FORM]\r\nCOLOR=" + Hex(dlg::Face) + "\r\nFONTCOLOR=" + Hex(ink) + "\r\n"}});
}

// A plain label the program coloured itself is see-through in the skin's font colour while
// the skin is on, follows a switch to another skin, and once the skin goes is again what the
// program made it: its twin that never met the skin, in its properties and on the screen.
TEST_F(AdaptedControls, APlainLabelFollowsTheSkinAndAfterItGoesEqualsItsNeverSkinnedTwin) {
  constexpr TColor kOwnInk = 0x0000A0, kOwnBack = 0xC0F0FF, kOtherInk = 0x00A000;
  auto make = [&](int top) {
    auto* label = efir::Place(new TLabel(form), form, 10, top, 120, 24);
    label->SetAutoSize(false);
    label->SetCaption("Radio 101.7");
    label->SetTransparent(false);
    label->SetColor(kOwnBack);
    label->Font().SetColor(kOwnInk);
    return label;
  };
  TLabel* label = make(10);
  TLabel* twin = make(50);
  twin->SetTag(-98);  // never recoloured
  Skin();
  ASSERT_TRUE(label->Transparent());
  ASSERT_EQ(label->Font().Color(), dlg::Ink) << "the skin's colour first";
  ASSERT_FALSE(twin->Transparent());

  WriteOtherSkin(kOtherInk);
  skin->manager->SetSkinName("Other");
  pumpFor(100);
  EXPECT_TRUE(label->Transparent());
  EXPECT_EQ(label->Font().Color(), kOtherInk) << "the colour follows the new skin";

  skin->manager->SetActive(false);
  pumpFor(150);
  EXPECT_EQ(twin->Font().Color(), kOwnInk) << "a label the skin never took keeps its colour";
  EXPECT_EQ(label->Transparent(), twin->Transparent());
  EXPECT_EQ(label->Font().Color(), kOwnInk);
  EXPECT_EQ(label->ParentFont(), twin->ParentFont());
  EXPECT_EQ(label->Color(), twin->Color());
  EXPECT_EQ(differingPixels(ShotOf(label), ShotOf(twin)), 0) << "on the screen";
}

// The program's handler of a label's font change frees another label the skin recoloured
// before it, while a walk of the skin writes the first one's colour: what the skin wrote is
// still known as the skin's, so the skin's own colour set by the program afterwards is the
// program's and stays after the skin goes, as on a never-skinned twin given the same values.
TEST_F(AdaptedControls, ALabelFreedWhileTheSkinRecoloursAnotherLeavesWhatTheSkinWroteThereKnown) {
  constexpr TColor kOwnInk = 0x0000A0;
  // Owned by none: a walk meets each label once, as a child of the form.
  auto make = [&](int top) {
    auto* label = efir::Place(new TLabel(nullptr), form, 10, top, 120, 24);
    label->SetAutoSize(false);
    label->SetCaption("Radio 101.7");
    label->Font().SetColor(kOwnInk);
    return label;
  };
  TLabel* freed = make(10);
  TLabel* label = make(50);
  TLabel* twin = make(90);
  twin->SetTag(-98);  // never recoloured
  Skin();
  ASSERT_EQ(label->Font().Color(), dlg::Ink) << "the skin's colour first";
  // The program's colour again, then a walk gives the skin's while the handler frees the other.
  label->Font().SetColor(kOwnInk);
  const TWndMethod labelsOwn = label->WindowProc();
  label->SetWindowProc([&freed, labelsOwn](TMessage& message) {
    if (message.Msg == CM_FONTCHANGED && freed) std::exchange(freed, nullptr)->Free();
    labelsOwn(message);
  });
  provider->ControlAdapter()->AdaptControls(nullptr);
  ASSERT_EQ(freed, nullptr) << "the handler ran";
  ASSERT_EQ(label->Font().Color(), dlg::Ink);

  for (TLabel* l : {label, twin}) {
    l->SetTransparent(true);
    l->Font().SetColor(dlg::Ink);
  }
  skin->manager->SetActive(false);
  pumpFor(150);
  EXPECT_EQ(label->Font().Color(), twin->Font().Color());
  EXPECT_EQ(label->Transparent(), twin->Transparent());
  const POINT corner = form->ClientToScreen({0, 0});
  auto shot = [&](TLabel* l) {
    return captureScreen({corner.x + l->Left(), corner.y + l->Top(), corner.x + l->Left() + l->Width(),
                          corner.y + l->Top() + l->Height()});
  };
  EXPECT_EQ(differingPixels(shot(label), shot(twin)), 0) << "on the screen";
  label->SetWindowProc(labelsOwn);
}

// A control whose window is made again while the skin is on (a style that needs a new window)
// gives back what the program last gave it when the skin goes: its own colours from before, or
// the skin's own colour the program set on the new window, as its never-skinned twin made again
// the same way shows, in what the program reads back and on the screen.
TEST_F(AdaptedControls, AControlMadeAgainWhileSkinnedGetsWhatTheProgramLastGaveItWhenTheSkinGoes) {
  Name(ThirdEdits, "TEdit\r\nTMemo");
  Name(ThirdComboBoxes, "TComboBox");
  Name(ThirdListViews, "TTestListView");
  constexpr TColor kOwnBack = 0xC0E0FF, kOwnInk = 0x800000;
  const std::vector<std::function<TWinControl*()>> kinds = {
      [&] { return new TEdit(form); }, [&] { return new TMemo(form); }, [&] { return new TComboBox(form); },
      [&] { return new TTestListView(form); }};
  struct Pair {
    TWinControl* adapted;
    TWinControl* twin;
    bool skinsSetAfter;  // the program sets the skin's colours once the window is new
  };
  std::vector<Pair> pairs;
  for (bool skinsSetAfter : {false, true})
    for (const auto& make : kinds) {
      const int left = 4 + 64 * static_cast<int>(pairs.size());
      Pair pair{efir::Place(make(), form, left, 4, 60, 60), efir::Place(make(), form, left, 80, 60, 60), skinsSetAfter};
      pair.twin->SetTag(-98);  // never adapted
      for (TWinControl* c : {pair.adapted, pair.twin}) {
        c->SetColor(kOwnBack);
        c->Font().SetColor(kOwnInk);
        c->HandleNeeded();
      }
      pairs.push_back(pair);
    }
  form->SetWidth(8 + 64 * static_cast<int>(pairs.size()));
  Skin();
  for (const Pair& pair : pairs)
    ASSERT_NE(pair.adapted->Color(), kOwnBack) << ClassName(pair.adapted) << ": the skin's colour first";
  const HWND before = pairs[0].adapted->Handle();
  for (const Pair& pair : pairs)
    for (TWinControl* c : {pair.adapted, pair.twin}) c->RecreateWnd();
  pumpFor(100);
  ASSERT_NE(pairs[0].adapted->Handle(), before) << "a new window";
  for (const Pair& pair : pairs) {
    EXPECT_NE(pair.adapted->Color(), kOwnBack) << ClassName(pair.adapted) << ": the skin's colour on the new window";
    if (!pair.skinsSetAfter) continue;
    const TColor back = pair.adapted->Color(), ink = pair.adapted->Font().Color();
    for (TWinControl* c : {pair.adapted, pair.twin}) {
      c->SetColor(back);
      c->Font().SetColor(ink);
    }
  }
  pumpFor(50);

  skin->manager->SetActive(false);
  pumpFor(150);
  auto look = [](TWinControl* c) {
    std::ostringstream text;
    text << std::hex << c->Color() << ' ' << c->ParentColor() << ' ' << c->Font().Color();
    if (dynamic_cast<TTestListView*>(c))
      for (UINT get : {LVM_GETBKCOLOR, LVM_GETTEXTBKCOLOR, LVM_GETTEXTCOLOR}) text << ' ' << SendMessageW(c->Handle(), get, 0, 0);
    return text.str();
  };
  auto shot = [&](TWinControl* c) {
    RECT r;
    GetWindowRect(c->Handle(), &r);
    return captureScreen(r);
  };
  for (const Pair& pair : pairs) {
    const std::string what = std::string(ClassName(pair.adapted)) + (pair.skinsSetAfter ? " given the skin's colours" : "");
    EXPECT_EQ(look(pair.adapted), look(pair.twin)) << what;
    EXPECT_EQ(differingPixels(shot(pair.adapted), shot(pair.twin)), 0) << what << " on the screen";
  }
}

// An adapted edit's colour is its state's, and it follows the keys however they come and go:
// given to the first control when the form shows (Tab stops on), moved by Tab, by a click; the
// mouse over an edit lights it too, till it leaves.
TEST_F(AdaptedControls, AnEditsColourFollowsTheKeysHoweverTheyCome) {
  Name(ThirdEdits, "TEdit");
  auto* first = efir::Place(new TEdit(form), form, 10, 10, 120, 24);
  auto* second = efir::Place(new TEdit(form), form, 10, 60, 120, 24);
  MoveMouse({2, 2});
  // As a program shows its form: the form gives its first control the keys.
  form->HandleNeeded();
  for (TEdit* e : {first, second}) e->HandleNeeded();
  provider = new TsSkinProvider(form);
  provider->AfterConstruction();
  provider->CreateControlAdapter();
  form->Show();
  SetForegroundWindow(form->Handle());
  pumpFor(150);
  ASSERT_NE(dynamic_cast<TacEditWnd*>(AdapterOfWindow(first->Handle())), nullptr);
  ASSERT_EQ(GetFocus(), first->Handle()) << "the first control holds the keys at the show";
  // The face inside the edit, right of its text.
  auto face = [](TEdit* e) {
    const Image shot = captureScreenOf(e->Handle());
    return shot.at(shot.width - 8, shot.height / 2);
  };
  const COLORREF plain = ctl::Edit[0], lit = ctl::Edit[1];
  EXPECT_EQ(face(first), lit) << "the keys given at the show";
  EXPECT_EQ(face(second), plain);

  pressKey(VK_TAB);
  pumpFor(150);
  ASSERT_EQ(GetFocus(), second->Handle());
  EXPECT_EQ(face(first), plain) << "the keys it had at the show left by Tab";
  EXPECT_EQ(face(second), lit) << "the keys came by Tab";

  clickMouse(Inside(first));
  pumpFor(150);
  ASSERT_EQ(GetFocus(), first->Handle());
  EXPECT_EQ(face(second), plain) << "the keys left by a click";
  EXPECT_EQ(face(first), lit) << "the keys came by a click";

  MoveMouse(Inside(second));
  EXPECT_TRUE(pumpUntil([&] { return face(second) == lit; }, 1000)) << "the mouse over it";
  MoveMouse({2, 2});
  EXPECT_TRUE(pumpUntil([&] { return face(second) == plain; }, 2000)) << "the mouse gone";
  EXPECT_EQ(face(first), lit) << "it still holds the keys";
  pressKey(VK_TAB);
  pumpFor(150);
  EXPECT_EQ(face(first), plain);
  EXPECT_EQ(first->Color(), ctl::Edit[0]) << "the control holds the plain colour too";
}

// An adapted combo box's colour is its state's as an edit's is, whether its field or its list
// holds the keys, however they came (at the show, by a click) and went, and after the mouse
// came and went: each style against a twin of its own style that never held the keys nor saw
// the mouse.
TEST_F(AdaptedControls, AComboBoxsColourFollowsTheKeysHoweverTheyCome) {
  Name(ThirdComboBoxes, "TComboBox");
  for (TComboBoxStyle style : {csDropDown, csDropDownList}) {
    SCOPED_TRACE(style == csDropDown ? "with a field" : "a list only");
    form->Free();
    form = efir::Construct<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
    form->SetBounds(100, 100, 320, 200);
    auto* combo = efir::Place(new TComboBox(form), form, 10, 10, 120, 24);
    auto* edit = efir::Place(new TEdit(form), form, 10, 60, 120, 24);
    auto* twin = efir::Place(new TComboBox(form), form, 160, 10, 120, 24);
    for (TComboBox* c : {combo, twin}) c->SetStyle(style);
    twin->SetTabStop(false);
    MoveMouse({2, 2});
    // As a program shows its form: the form gives its first control the keys.
    form->HandleNeeded();
    for (TWinControl* c : std::initializer_list<TWinControl*>{combo, edit, twin}) c->HandleNeeded();
    provider = new TsSkinProvider(form);
    provider->AfterConstruction();
    provider->CreateControlAdapter();
    form->Show();
    SetForegroundWindow(form->Handle());
    pumpFor(150);
    ASSERT_NE(dynamic_cast<TacComboBoxWnd*>(AdapterOfWindow(combo->Handle())), nullptr);
    ASSERT_TRUE(IsChild(combo->Handle(), GetFocus()) || GetFocus() == combo->Handle()) << "the keys at the show";
    // The frame and the face by the drop button (the field is the system's edit).
    auto face = [](TComboBox* c) {
      const Image shot = captureScreenOf(c->Handle());
      return std::make_pair(shot.at(0, shot.height / 2), shot.at(shot.width - 10, shot.height / 2));
    };
    const auto plain = face(twin);
    ASSERT_NE(face(combo), plain) << "lit while it holds the keys";

    clickMouse(Inside(edit));
    MoveMouse({2, 2});
    ASSERT_EQ(GetFocus(), edit->Handle());
    EXPECT_EQ(face(combo), plain) << "the keys it had at the show left by a click";
    EXPECT_EQ(combo->Color(), twin->Color());

    clickMouse(Inside(combo));
    pumpFor(150);
    if (style == csDropDownList) pressKey(VK_ESCAPE);  // the click opened its list
    pumpFor(100);
    ASSERT_TRUE(IsChild(combo->Handle(), GetFocus()) || GetFocus() == combo->Handle());
    clickMouse(Inside(edit));
    MoveMouse({2, 2});
    ASSERT_EQ(GetFocus(), edit->Handle());
    EXPECT_TRUE(pumpUntil([&] { return face(combo) == plain; }, 2000)) << "the keys came and left by a click";
    EXPECT_EQ(combo->Color(), twin->Color());

    MoveMouse(Inside(combo));
    MoveMouse({2, 2});
    EXPECT_TRUE(pumpUntil([&] { return face(combo) == plain; }, 2000)) << "the mouse gone";
    EXPECT_EQ(combo->Color(), twin->Color());
  }
}

// Once the skin goes nothing of the skin's face stays inside an adapted group box: it shows
// the form's own background there, as the form shows beside it, and its frame and caption as
// its never-skinned twin's; at once and after the form is painted again. (The window's own
// box paints no inside and the form clips it away: what a twin shows inside is whatever the
// screen held there before it, so only its frame is compared.)
TEST_F(AdaptedControls, AGroupBoxShowsNothingOfTheSkinInsideItAfterTheSkinGoes) {
  Name(ThirdGroupBoxes, "TTestGroupBox");
  auto* box = efir::Place(new TTestGroupBox(form), form, 10, 10, 140, 120);
  auto* twin = efir::Place(new TTestGroupBox(form), form, 160, 10, 140, 120);
  twin->SetTag(-98);  // never adapted
  for (TTestGroupBox* b : {box, twin}) b->SetCaption("Группа");
  Skin();
  ASSERT_NE(dynamic_cast<TacGroupBoxWnd*>(AdapterOfWindow(box->Handle())), nullptr);
  ASSERT_EQ(AdapterOfWindow(twin->Handle()), nullptr);
  pumpFor(50);
  ASSERT_EQ(captureScreenOf(box->Handle()).at(70, 80), ctl::Group) << "the skin's face inside first";

  auto expectOwnLook = [&](const char* when) {
    const Image shot = captureScreenOf(box->Handle()), twinShot = captureScreenOf(twin->Handle());
    RECT r;
    GetWindowRect(box->Handle(), &r);
    // The form's own paint, right of the box, away from the twin.
    const COLORREF formBack = captureScreen({r.right + 3, r.bottom - 10, r.right + 4, r.bottom - 9}).at(0, 0);
    ASSERT_NE(formBack, ctl::Group) << when;
    int unlikeForm = 0, unlikeTwin = 0;
    for (int y = 30; y < shot.height - 6; ++y)
      for (int x = 6; x < shot.width - 6; ++x) unlikeForm += shot.at(x, y) != formBack;
    // The frame's left and bottom edges (two pixels deep), which both boxes paint themselves.
    for (int y = 30; y < shot.height; ++y)
      for (int x = 0; x < 2; ++x) unlikeTwin += shot.at(x, y) != twinShot.at(x, y);
    for (int y = shot.height - 2; y < shot.height; ++y)
      for (int x = 0; x < shot.width; ++x) unlikeTwin += shot.at(x, y) != twinShot.at(x, y);
    EXPECT_EQ(unlikeForm, 0) << when << ": the inside shows the form";
    EXPECT_EQ(unlikeTwin, 0) << when << ": the frame is the twin's";
  };
  skin->manager->SetActive(false);
  pumpFor(150);
  expectOwnLook("after the removal");
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pumpFor(50);
  expectOwnLook("after the form is painted again");
}

// However the skin goes from a form with an adapted group box (once or after being set again,
// the caption changed after, the form hidden meanwhile), the inside shows the form's own
// background as the form does beside it, or, where the window's own box shows what the screen
// held, what its never-skinned twin shows.
TEST_F(AdaptedControls, AGroupBoxShowsTheFormInsideHoweverTheSkinGoes) {
  Name(ThirdGroupBoxes, "TTestGroupBox");
  auto* box = efir::Place(new TTestGroupBox(form), form, 10, 10, 140, 120);
  auto* twin = efir::Place(new TTestGroupBox(form), form, 160, 10, 140, 120);
  twin->SetTag(-98);  // never adapted
  for (TTestGroupBox* b : {box, twin}) b->SetCaption("Группа");
  Skin();
  ASSERT_NE(dynamic_cast<TacGroupBoxWnd*>(AdapterOfWindow(box->Handle())), nullptr);
  pumpFor(50);
  // Pixels of the inside unlike the form's own paint right of the box.
  auto unlikeForm = [&](TTestGroupBox* b) {
    const Image shot = captureScreenOf(b->Handle());
    RECT r;
    GetWindowRect(box->Handle(), &r);
    const COLORREF formBack = captureScreen({r.right + 3, r.bottom - 10, r.right + 4, r.bottom - 9}).at(0, 0);
    int unlike = 0;
    for (int y = 30; y < shot.height - 6; ++y)
      for (int x = 6; x < shot.width - 6; ++x) unlike += shot.at(x, y) != formBack;
    return unlike;
  };
  auto removeAndSet = [&](const char* when) {
    ASSERT_EQ(captureScreenOf(box->Handle()).at(70, 80), ctl::Group) << when << ": the skin's face inside first";
    skin->manager->SetActive(false);
    pumpFor(150);
    EXPECT_EQ(unlikeForm(box), 0) << when;
    if (std::string(when) == "the caption changed after") {
      box->SetCaption("Другая группа");
      pumpFor(150);
      EXPECT_EQ(unlikeForm(box), 0) << when;
    }
    skin->manager->SetActive(true);
    pumpFor(150);
  };
  removeAndSet("the first removal");
  removeAndSet("removed after the skin was set again");
  removeAndSet("the caption changed after");

  form->Hide();
  pumpFor(50);
  skin->manager->SetActive(false);
  pumpFor(150);
  form->Show();
  SetForegroundWindow(form->Handle());
  pumpFor(150);
  const Image shot = captureScreenOf(box->Handle()), twinShot = captureScreenOf(twin->Handle());
  int unlikeTwin = 0;
  for (int y = 30; y < shot.height - 6; ++y)
    for (int x = 6; x < shot.width - 6; ++x) unlikeTwin += shot.at(x, y) != twinShot.at(x, y);
  EXPECT_EQ(unlikeTwin, 0) << "removed while the form was hidden; unlike the form: " << unlikeForm(box) << " and "
                           << unlikeForm(twin) << " of the twin, inside at (70, 80): " << std::hex
                           << shot.at(70, 80) << " and " << twinShot.at(70, 80);
}

// One adapted control and its twin that never meets the skin, side by side, and what a program
// gives both of them, in the same order: once before the skin comes, once while it is on.
struct TwinKind {
  const char* Name;
  std::function<TWinControl*(TForm*)> Make;
  std::function<void(TWinControl*)> Before, While;
  // What the program can read back of its control, to compare with the twin's.
  std::function<std::string(TWinControl*)> Read;
};

std::string ControlLook(TWinControl* control) {
  std::ostringstream text;
  text << std::hex << control->Color() << ' ' << control->ParentColor() << ' ' << control->Font().Color() << ' '
       << control->ParentFont() << ' ' << std::dec << control->Font().Height() << ' '
       << static_cast<int>(control->Font().Style());
  return text.str();
}

std::string WindowColours(TWinControl* control, std::initializer_list<UINT> gets) {
  std::ostringstream text;
  text << ControlLook(control) << std::hex;
  for (UINT get : gets) text << ' ' << SendMessageW(control->Handle(), get, 0, 0);
  return text.str();
}

// What the program gives the kinds of the test below, before the skin and while it is on.
constexpr TColor kBeforeSkin = 0xC0E0FF, kBeforeSkinInk = 0x800000, kWhileSkinned = 0xE0FFC0,
                 kWhileSkinnedInk = 0x008000;

void GiveOwnColours(TWinControl* c, TColor back, TColor ink) {
  c->SetColor(back);
  c->Font().SetColor(ink);
}

void GiveColoursBeforeSkin(TWinControl* c) { GiveOwnColours(c, kBeforeSkin, kBeforeSkinInk); }
void GiveColoursWhileSkinned(TWinControl* c) { GiveOwnColours(c, kWhileSkinned, kWhileSkinnedInk); }

std::function<void(TWinControl*)> SendListColours(UINT setBack, UINT setText, TColor back, TColor ink) {
  return [=](TWinControl* c) {
    SendMessageW(c->Handle(), setBack, 0, back);
    SendMessageW(c->Handle(), setText, 0, ink);
  };
}

TForeignGrid& GridOf(TControl* c) { return *static_cast<TForeignGrid*>(c); }

// The edits, the combo, the lists and the tree of the system's classes.
std::vector<TwinKind> WindowKindsTheProgramSets() {
  return {
      {"edit", [](TForm* f) { return new TFocusEdit(f); }, GiveColoursBeforeSkin,
       [](TWinControl* c) {
         GiveColoursWhileSkinned(c);
         static_cast<TFocusEdit*>(c)->FocusColor = 0x123456;
       },
       [](TWinControl* c) { return ControlLook(c) + " " + std::to_string(static_cast<TFocusEdit*>(c)->FocusColor); }},
      // Only the ink is set while skinned: the colour given before must come back.
      {"memo", [](TForm* f) { return new TMemo(f); }, GiveColoursBeforeSkin,
       [](TWinControl* c) { c->Font().SetColor(kWhileSkinnedInk); }, ControlLook},
      {"combo", [](TForm* f) { return new TComboBox(f); }, GiveColoursBeforeSkin, GiveColoursWhileSkinned, ControlLook},
      {"list box", [](TForm* f) { return new TTestListBox(f); }, GiveColoursBeforeSkin, GiveColoursWhileSkinned,
       ControlLook},
      {"list view", [](TForm* f) { return new TTestListView(f); },
       [](TWinControl* c) {
         SendListColours(LVM_SETBKCOLOR, LVM_SETTEXTCOLOR, 0xD0FFE0, 0xA00000)(c);
         SendMessageW(c->Handle(), LVM_SETTEXTBKCOLOR, 0, 0xD0FFE0);
         // A column, so that the list's header paints itself (an empty one paints nothing).
         LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 50, const_cast<wchar_t*>(L"Эфир")};
         SendMessageW(c->Handle(), LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
       },
       SendListColours(LVM_SETBKCOLOR, LVM_SETTEXTCOLOR, 0xFFE0D0, 0x0000A0),
       [](TWinControl* c) { return WindowColours(c, {LVM_GETBKCOLOR, LVM_GETTEXTBKCOLOR, LVM_GETTEXTCOLOR}); }},
      {"tree", [](TForm* f) { return new TTestTreeView(f); },
       SendListColours(TVM_SETBKCOLOR, TVM_SETTEXTCOLOR, 0xD0FFE0, 0xA00000),
       [](TWinControl* c) { SendMessageW(c->Handle(), TVM_SETBKCOLOR, 0, 0xFFE0D0); },
       [](TWinControl* c) { return WindowColours(c, {TVM_GETBKCOLOR, TVM_GETTEXTCOLOR}); }},
  };
}

TwinKind LookedGridTheProgramSets(const char* name, std::function<TWinControl*(TForm*)> make) {
  return {name, std::move(make), [](TWinControl* c) { GridOf(c).Fixed = 0xB0B0FF; },
          [](TWinControl* c) {
            GridOf(c).Fixed = 0xFFB0B0;
            GridOf(c).Selection = 0x00FF00;
            GridOf(c).GridLine = 0x4080FF;
            static_cast<TLookedGrid*>(c)->Look.GradientTo = 0x80FF80;
          },
          [](TWinControl* c) {
            std::ostringstream text;
            text << GridColoursText(GridOf(c)) << std::hex << static_cast<TLookedGrid*>(c)->Look.GradientFrom << ' '
                 << static_cast<TLookedGrid*>(c)->Look.GradientTo << ' ';
            return text.str();
          }};
}

TTreeWithColumn& TreeOf(TControl* c) { return *static_cast<TTreeWithColumn*>(c); }
TTreeWithColumn* NewTreeWithTwoColumns(TForm* f) {
  auto* t = new TTreeWithColumn(f);
  for (const char* text : {"Имя", "Тип"}) t->Columns.push_back(std::make_unique<TTreeColumn>(text));
  return t;
}

// The grids and the virtual tree of other component sets, whose colours the adapters find by name.
std::vector<TwinKind> ForeignKindsTheProgramSets() {
  return {
      {"grid", [](TForm* f) { return new TForeignGrid(f); }, [](TWinControl* c) { GridOf(c).Fixed = 0xB0B0FF; },
       [](TWinControl* c) {
         GridOf(c).Fixed = 0xFFB0B0;
         GridOf(c).Footer = 0xB0FFB0;
       },
       [](TWinControl* c) {
         const GridColours& g = GridOf(c);
         std::ostringstream text;
         text << std::hex << g.Fixed << ' ' << g.TitleInk << ' ' << g.Footer << ' ' << g.Selection;
         return text.str();
       }},
      LookedGridTheProgramSets("looked grid", [](TForm* f) { return new TLookedGrid(f); }),
      LookedGridTheProgramSets("grid of the other family", [](TForm* f) { return new TLookedGridEh(f); }),
      {"virtual tree",
       NewTreeWithTwoColumns,
       [](TWinControl* c) {
         TreeOf(c).Header.Color = 0xC0E0FF;
         TreeOf(c).PaintInfoColumn.Color = 0xB0B0FF;
       },
       [](TWinControl* c) {
         TreeOf(c).Header.Font.SetColor(0x008000);
         TreeOf(c).PaintInfoColumn.Color = 0xFFB0B0;
         TreeOf(c).PaintInfoColumn.Style = 2;
       },
       [](TWinControl* c) {
         TTreeWithColumn& t = TreeOf(c);
         std::ostringstream text;
         text << std::hex << t.PaintInfoColumn.Color << ' ' << t.PaintInfoColumn.Style << ' ' << t.Header.Color << ' '
              << t.Header.Font.Color() << ' ' << t.Themed << ' ' << t.Header.Options;
         return text.str();
       }},
  };
}

// A value the program gives a control while the skin is on is the program's: neither a turn of
// the skin's colours nor the skin's going takes it away. Each kind the adapters recolour ends,
// after the skin goes, as its never-skinned twin given the same values in the same order, in
// what the program reads back and on the screen; a colour the program left alone while the
// skin was on comes back as the program had it before.
TEST_F(AdaptedControls, WhatTheProgramSetWhileTheSkinWasOnStaysAfterItGoes) {
  RegisterForeignGrid();
  RegisterTrees();
  Name(ThirdEdits, "TFocusEdit\r\nTMemo\r\nTTestListBox");
  Name(ThirdComboBoxes, "TComboBox");
  Name(ThirdListViews, "TTestListView");
  Name(ThirdTreeViews, "TTestTreeView");
  Name(ThirdGrids, "TForeignGrid\r\nTLookedGrid");
  Name(ThirdGridEh, "TLookedGridEh");
  Name(ThirdVirtualTrees, "TTreeWithColumn");
  std::vector<TwinKind> kinds = WindowKindsTheProgramSets();
  for (TwinKind& kind : ForeignKindsTheProgramSets()) kinds.push_back(std::move(kind));
  form->SetBounds(20, 20, 8 + 76 * static_cast<int>(kinds.size()), 150);
  std::vector<TwinPair<TWinControl>> pairs;
  for (size_t i = 0; i < kinds.size(); ++i)
    pairs.push_back(PlaceTwins(form, static_cast<int>(i), 70, kinds[i].Make, [&](TWinControl* c) {
      c->SetTabStop(false);  // the keys stay off them: the looks compared are without the keys
      c->HandleNeeded();
      kinds[i].Before(c);
    }));
  Skin();
  for (size_t i = 0; i < kinds.size(); ++i) {
    ASSERT_NE(AdapterOfWindow(pairs[i].adapted->Handle()), nullptr) << kinds[i].Name;
    ASSERT_EQ(AdapterOfWindow(pairs[i].twin->Handle()), nullptr) << kinds[i].Name;
  }
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pumpFor(50);
  ASSERT_EQ(pairs[0].adapted->Color(), ctl::Edit[0]) << "the skin's colour first";

  for (size_t i = 0; i < kinds.size(); ++i)
    for (TWinControl* c : {pairs[i].adapted, pairs[i].twin}) kinds[i].While(c);
  for (auto& pair : pairs) pair.adapted->Invalidate();
  pumpFor(50);
  // The skin's colours turned: its look is written again over what the program set.
  skin->manager->SetHueOffset(120);
  pumpFor(150);
  ASSERT_NE(pairs[0].adapted->Color(), kWhileSkinned) << "the turned skin's colour over the program's";

  skin->manager->SetActive(false);
  pumpFor(150);
  for (size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(kinds[i].Read(pairs[i].adapted), kinds[i].Read(pairs[i].twin)) << kinds[i].Name;
    EXPECT_EQ(differingPixels(captureScreenOf(pairs[i].adapted->Handle()), captureScreenOf(pairs[i].twin->Handle())), 0)
        << kinds[i].Name << " on the screen";
  }
}

// A control that followed its parent's font and colour when the skin came, given a size, a
// style and colours of its own while the skin was on, keeps them when the skin goes, as its
// twin does; one given nothing follows its parent again. A label the program made opaque
// while skinned stays opaque.
TEST_F(AdaptedControls, AFontOrColourTheProgramSetWhileSkinnedIsNotTheParentsAfterTheSkinGoes) {
  Name(ThirdEdits, "TEdit\r\nTMemo");
  form->SetWidth(400);
  form->Font().SetSize(8);
  struct Case {
    const char* Name;
    std::function<void(TControl*)> While;
  };
  auto own = [](TControl* c) {
    c->Font().SetSize(11);
    c->Font().SetStyle(fsItalic);
  };
  const std::vector<Case> cases = {
      {"a size and style", own},
      {"a size, a style and colours",
       [&](TControl* c) {
         own(c);
         c->SetColor(0xE0FFC0);
         c->Font().SetColor(0x008000);
       }},
      {"nothing", [](TControl*) {}},
  };
  struct Row {
    TControl* adapted;
    TControl* twin;
  };
  std::vector<Row> edits, labels;
  for (size_t i = 0; i < cases.size(); ++i) {
    const int left = 4 + 130 * static_cast<int>(i);
    auto make = [&](int top, auto* control) {
      efir::Place(control, form, left, top, 120, 26);
      return control;
    };
    TEdit* edit = make(4, new TEdit(form));
    TEdit* editTwin = make(34, new TEdit(form));
    for (TEdit* e : {edit, editTwin}) {
      e->SetText("Эфир 101");
      e->SetTabStop(false);
    }
    editTwin->SetTag(-98);
    edits.push_back({edit, editTwin});
    TLabel* label = make(70, new TLabel(form));
    TLabel* labelTwin = make(100, new TLabel(form));
    for (TLabel* l : {label, labelTwin}) {
      l->SetAutoSize(false);
      l->SetCaption("Радио 101");
    }
    labelTwin->SetTag(-98);
    labels.push_back({label, labelTwin});
  }
  Skin();
  ASSERT_NE(AdapterOfWindow(static_cast<TWinControl*>(edits[0].adapted)->Handle()), nullptr);
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pumpFor(50);
  ASSERT_TRUE(static_cast<TLabel*>(labels[0].adapted)->Transparent()) << "the skin's look first";
  for (size_t i = 0; i < cases.size(); ++i)
    for (TControl* c : {edits[i].adapted, edits[i].twin, labels[i].adapted, labels[i].twin}) cases[i].While(c);
  for (TControl* c : {labels[0].adapted, labels[0].twin}) static_cast<TLabel*>(c)->SetTransparent(false);
  pumpFor(50);

  skin->manager->SetActive(false);
  pumpFor(150);
  auto look = [](TControl* c) {
    std::ostringstream text;
    text << std::hex << c->Color() << ' ' << c->ParentColor() << ' ' << c->Font().Color() << ' ' << c->ParentFont()
         << ' ' << std::dec << c->Font().Height() << ' ' << static_cast<int>(c->Font().Style());
    if (auto* label = dynamic_cast<TLabel*>(c)) text << " transparent " << label->Transparent();
    return text.str();
  };
  for (size_t i = 0; i < cases.size(); ++i)
    for (const Row& row : {edits[i], labels[i]}) {
      const std::string what = std::string(ClassName(row.adapted)) + " given " + cases[i].Name;
      EXPECT_EQ(look(row.adapted), look(row.twin)) << what;
      EXPECT_EQ(differingPixels(ShotOf(row.adapted), ShotOf(row.twin)), 0) << what << " on the screen";
    }
}

// What the skin shows on a kind of the test below: read from the adapted control, set on both.
using SkinValues = std::vector<int64_t>;
struct SkinValueKind {
  const char* Name;
  std::function<TControl*(TForm*)> Make;
  std::function<void(TControl*)> Before;
  std::function<SkinValues(TControl*)> SkinShows;
  std::function<void(TControl*, const SkinValues&)> Set;
  std::function<std::string(TControl*)> Read;
};

void GiveProgramsColours(TControl* c) {
  c->SetColor(0xC0E0FF);
  c->Font().SetColor(0x800000);
}
SkinValues ColoursOf(TControl* c) { return {c->Color(), c->Font().Color()}; }
void SetColoursOf(TControl* c, const SkinValues& v) {
  c->SetColor(static_cast<TColor>(v[0]));
  c->Font().SetColor(static_cast<TColor>(v[1]));
}
void NothingBefore(TControl*) {}

std::string ProgramsLook(TControl* c) {
  std::ostringstream text;
  text << std::hex << c->Color() << ' ' << c->ParentColor() << ' ' << c->Font().Color() << ' ' << c->ParentFont();
  if (auto* label = dynamic_cast<TLabel*>(c)) text << " transparent " << label->Transparent();
  return text.str();
}

// The program's look and the values it reads from the skin's shows, as one text.
std::string LookAnd(TControl* c, const SkinValues& values) {
  std::ostringstream text;
  text << ProgramsLook(c) << std::hex;
  for (int64_t v : values) text << ' ' << v;
  return text.str();
}

// A kind of the system's classes whose colours are read and set by messages.
SkinValueKind WindowSkinValueKind(const char* name, std::function<TControl*(TForm*)> make,
                                  std::function<void(TControl*)> before, std::vector<UINT> gets,
                                  std::vector<UINT> sets) {
  auto shows = [gets](TControl* c) {
    SkinValues v;
    for (UINT get : gets) v.push_back(SendMessageW(static_cast<TWinControl*>(c)->Handle(), get, 0, 0));
    return v;
  };
  return {name,
          std::move(make),
          std::move(before),
          shows,
          [sets](TControl* c, const SkinValues& v) {
            size_t i = 0;
            for (UINT set : sets) SendMessageW(static_cast<TWinControl*>(c)->Handle(), set, 0, static_cast<LPARAM>(v[i++]));
          },
          [shows](TControl* c) { return LookAnd(c, shows(c)); }};
}

// The colours of a grid of another component set, after its own.
using GridFields = std::vector<TCountedColour GridColours::*>;
const GridFields kPlainGridFields = {&GridColours::Fixed, &GridColours::TitleInk, &GridColours::Footer,
                                     &GridColours::Selection};
const GridFields kLookedGridFields = {&GridColours::Fixed,     &GridColours::TitleInk,     &GridColours::Footer,
                                      &GridColours::Selection, &GridColours::SelectionInk, &GridColours::GridLine,
                                      &GridColours::FixedLine, &GridColours::FixedInk,     &GridColours::FooterCell,
                                      &GridColours::Title,     &GridColours::IndicatorIcon};

std::function<SkinValues(TControl*)> GridShows(const GridFields& fields) {
  return [fields](TControl* c) {
    SkinValues v = ColoursOf(c);
    for (auto field : fields) v.push_back(GridOf(c).*field);
    if (auto* looked = dynamic_cast<TLookedGrid*>(c)) v.insert(v.end(), {looked->Look.GradientFrom, looked->Look.GradientTo});
    return v;
  };
}

std::function<void(TControl*, const SkinValues&)> GridSet(const GridFields& fields) {
  return [fields](TControl* c, const SkinValues& v) {
    SetColoursOf(c, v);
    size_t i = 2;
    for (auto field : fields) GridOf(c).*field = static_cast<TColor>(v[i++]);
    if (auto* looked = dynamic_cast<TLookedGrid*>(c)) {
      looked->Look.GradientFrom = static_cast<TColor>(v[i++]);
      looked->Look.GradientTo = static_cast<TColor>(v[i++]);
    }
  };
}

std::string GridRead(TControl* c) { return LookAnd(c, GridShows(kLookedGridFields)(c)); }

void GiveOwnGrid(TControl* c) {
  GiveProgramsColours(c);
  GridOf(c).Fixed = 0xB0B0FF;
}

SkinValues TreeShows(TControl* c) {
  TTreeWithColumn& t = TreeOf(c);
  return {t.PaintInfoColumn.Color, t.PaintInfoColumn.Style, t.Header.Color, t.Header.Font.Color(), t.Themed,
          t.Header.Options};
}

std::vector<SkinValueKind> EditSkinValueKinds() {
  return {
      {"edit", [](TForm* f) { return new TEdit(f); }, GiveProgramsColours, ColoursOf, SetColoursOf, ProgramsLook},
      {"edit's focused colour", [](TForm* f) { return new TFocusEdit(f); }, GiveProgramsColours,
       [](TControl* c) {
         SkinValues v = ColoursOf(c);
         v.push_back(static_cast<TFocusEdit*>(c)->FocusColor);
         return v;
       },
       [](TControl* c, const SkinValues& v) {
         SetColoursOf(c, v);
         static_cast<TFocusEdit*>(c)->FocusColor = static_cast<TColor>(v[2]);
       },
       [](TControl* c) { return ProgramsLook(c) + " focused " + std::to_string(static_cast<TFocusEdit*>(c)->FocusColor); }},
  };
}

// The grids and the virtual tree of other component sets.
std::vector<SkinValueKind> ForeignSkinValueKinds() {
  return {
      {"grid", [](TForm* f) { return new TForeignGrid(f); }, GiveOwnGrid, GridShows(kPlainGridFields),
       GridSet(kPlainGridFields), GridRead},
      {"looked grid", [](TForm* f) { return new TLookedGrid(f); }, GiveOwnGrid, GridShows(kLookedGridFields),
       GridSet(kLookedGridFields), GridRead},
      {"grid of the other family", [](TForm* f) { return new TLookedGridEh(f); }, GiveOwnGrid,
       GridShows(kLookedGridFields), GridSet(kLookedGridFields), GridRead},
      // The parent's font and colour taken again, then the skin's fixed colour.
      {"grid following its parent again", [](TForm* f) { return new TForeignGrid(f); }, GiveOwnGrid,
       GridShows(kPlainGridFields),
       [](TControl* c, const SkinValues& v) {
         c->SetParentFont(true);
         c->SetParentColor(true);
         GridOf(c).Fixed = static_cast<TColor>(v[2]);
       },
       GridRead},
      // A font copied whole: the skin's ink in another size.
      {"grid given a whole font", [](TForm* f) { return new TForeignGrid(f); }, NothingBefore,
       GridShows(kPlainGridFields),
       [](TControl* c, const SkinValues& v) {
         TFont font;
         font.SetSize(11);
         font.SetColor(static_cast<TColor>(v[1]));
         c->Font().Assign(font);
       },
       GridRead},
      {"virtual tree",
       NewTreeWithTwoColumns,
       [](TControl* c) {
         TreeOf(c).Header.Color = 0xC0E0FF;
         TreeOf(c).Header.Font.SetColor(0x800000);
       },
       TreeShows,
       [](TControl* c, const SkinValues& v) {
         TTreeWithColumn& t = TreeOf(c);
         t.PaintInfoColumn.Color = static_cast<TColor>(v[0]);
         t.PaintInfoColumn.Style = v[1];
         t.Header.Color = static_cast<TColor>(v[2]);
         t.Header.Font.SetColor(static_cast<TColor>(v[3]));
         t.Themed = v[4] != 0;
         t.Header.Options = v[5];
       },
       [](TControl* c) { return LookAnd(c, TreeShows(c)); }},
  };
}

// The rest of the system's classes, and a label.
std::vector<SkinValueKind> SystemSkinValueKinds() {
  return {
      {"edit following its parent", [](TForm* f) { return new TEdit(f); }, NothingBefore, ColoursOf, SetColoursOf,
       ProgramsLook},
      {"memo, its ink only", [](TForm* f) { return new TMemo(f); }, GiveProgramsColours, ColoursOf,
       [](TControl* c, const SkinValues& v) { c->Font().SetColor(static_cast<TColor>(v[1])); }, ProgramsLook},
      {"combo", [](TForm* f) { return new TComboBox(f); }, GiveProgramsColours, ColoursOf, SetColoursOf, ProgramsLook},
      {"list box", [](TForm* f) { return new TTestListBox(f); }, GiveProgramsColours, ColoursOf, SetColoursOf,
       ProgramsLook},
      WindowSkinValueKind(
          "list view", [](TForm* f) { return new TTestListView(f); },
          [](TControl* c) {
            HWND wnd = static_cast<TWinControl*>(c)->Handle();
            for (UINT set : {LVM_SETBKCOLOR, LVM_SETTEXTBKCOLOR}) SendMessageW(wnd, set, 0, 0xD0FFE0);
            SendMessageW(wnd, LVM_SETTEXTCOLOR, 0, 0xA00000);
            LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 50, const_cast<wchar_t*>(L"Эфир")};
            SendMessageW(wnd, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
          },
          {LVM_GETBKCOLOR, LVM_GETTEXTBKCOLOR, LVM_GETTEXTCOLOR}, {LVM_SETBKCOLOR, LVM_SETTEXTBKCOLOR, LVM_SETTEXTCOLOR}),
      WindowSkinValueKind(
          "tree", [](TForm* f) { return new TTestTreeView(f); },
          [](TControl* c) {
            SendMessageW(static_cast<TWinControl*>(c)->Handle(), TVM_SETBKCOLOR, 0, 0xD0FFE0);
            SendMessageW(static_cast<TWinControl*>(c)->Handle(), TVM_SETTEXTCOLOR, 0, 0xA00000);
          },
          {TVM_GETBKCOLOR, TVM_GETTEXTCOLOR}, {TVM_SETBKCOLOR, TVM_SETTEXTCOLOR}),
      {"label", [](TForm* f) { return new TLabel(f); },
       [](TControl* c) {
         static_cast<TLabel*>(c)->SetTransparent(false);
         GiveProgramsColours(c);
       },
       [](TControl* c) { return SkinValues{static_cast<TLabel*>(c)->Transparent(), c->Font().Color()}; },
       [](TControl* c, const SkinValues& v) {
         static_cast<TLabel*>(c)->SetTransparent(v[0] != 0);
         c->Font().SetColor(static_cast<TColor>(v[1]));
       },
       ProgramsLook},
  };
}

// A program that sets exactly the value the skin shows while the skin is on has set it: the
// skin's going leaves it, as on a never-skinned twin given the same values in the same order,
// in what the program reads back and on the screen. The program gives each pair its own look
// first (or none, so that the control follows its parent), then the skin's colours, read from
// the adapted control. Controls of other component sets, whose colours the adapters find by
// name, among them: an edit's focused colour, both grid families, a virtual tree; and a grid
// given its parent's font and colour again, or a font copied whole.
TEST_F(AdaptedControls, TheSkinsOwnValueSetByTheProgramWhileSkinnedIsTheProgramsAfterTheSkinGoes) {
  NameEveryKindTheAdaptersRecolour();
  form->Font().SetSize(8);
  std::vector<SkinValueKind> kinds;
  for (auto part : {EditSkinValueKinds, ForeignSkinValueKinds, SystemSkinValueKinds})
    for (SkinValueKind& kind : part()) kinds.push_back(std::move(kind));
  constexpr int kWidth = 70;
  form->SetBounds(20, 20, 8 + (kWidth + 6) * static_cast<int>(kinds.size()), 150);
  std::vector<TwinPair<TControl>> pairs;
  for (size_t i = 0; i < kinds.size(); ++i)
    pairs.push_back(PlaceTwins(form, static_cast<int>(i), kWidth, kinds[i].Make, [&](TControl* c) {
      c->SetText("Эфир");
      if (auto* windowed = dynamic_cast<TWinControl*>(c)) {
        windowed->SetTabStop(false);  // the looks compared are without the keys
        windowed->HandleNeeded();
      }
      kinds[i].Before(c);
    }));
  // The form too: its own colour first, then the skin's given by the program.
  form->SetColor(0xD0E0F0);
  Skin();
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pumpFor(50);
  const TColor formSkins = form->Color();
  ASSERT_NE(formSkins, static_cast<TColor>(0xD0E0F0)) << "the skin's colour in the form first";
  form->SetColor(formSkins);
  for (size_t i = 0; i < kinds.size(); ++i) {
    const SkinValues skins = kinds[i].SkinShows(pairs[i].adapted);
    ASSERT_NE(skins, kinds[i].SkinShows(pairs[i].twin)) << kinds[i].Name << ": the skin's look first";
    for (TControl* c : {pairs[i].adapted, pairs[i].twin}) kinds[i].Set(c, skins);
  }
  pumpFor(50);

  skin->manager->SetActive(false);
  pumpFor(150);
  for (size_t i = 0; i < kinds.size(); ++i) {
    EXPECT_EQ(kinds[i].Read(pairs[i].adapted), kinds[i].Read(pairs[i].twin)) << kinds[i].Name;
    EXPECT_EQ(differingPixels(ShotOf(pairs[i].adapted), ShotOf(pairs[i].twin)), 0) << kinds[i].Name << " on the screen";
  }
  EXPECT_EQ(form->Color(), formSkins) << "the form";
  const POINT below = form->ClientToScreen({4, form->ClientHeight() - 4});
  EXPECT_EQ(captureScreen({below.x, below.y, below.x + 1, below.y + 1}).at(0, 0), ColorToRGB(formSkins))
      << "the form on the screen";
}

// Following the parent's font or colour is the program's to switch, either way, while the skin
// is on as before it, however the switches and the container's own changes interleave: after
// the skin goes each kind the adapters recolour has the font and colour its never-skinned twin,
// given the same writes in the same order, has (the container's at a switch off), and follows
// a later change of its container exactly when the twin does, in what the program reads back
// and on the screen.
TEST_F(AdaptedControls, AParentFontOrColourSwitchedWhileSkinnedIsTheProgramsAfterTheSkinGoes) {
  NameEveryKindTheAdaptersRecolour();
  const Kinds kinds = {
      {"edit", [](TForm* f) { return new TEdit(f); }},
      {"edit with a focused colour", [](TForm* f) { return new TFocusEdit(f); }},
      {"memo", [](TForm* f) { return new TMemo(f); }},
      {"combo", [](TForm* f) { return new TComboBox(f); }},
      {"list box", [](TForm* f) { return new TTestListBox(f); }},
      {"list view", [](TForm* f) { return new TTestListView(f); }},
      {"tree", [](TForm* f) { return new TTestTreeView(f); }},
      {"grid", [](TForm* f) { return new TForeignGrid(f); }},
      {"looked grid", [](TForm* f) { return new TLookedGrid(f); }},
      {"grid of the other family", [](TForm* f) { return new TLookedGridEh(f); }},
      {"virtual tree", [](TForm* f) { return new TTreeWithColumn(f); }},
      {"label", [](TForm* f) { return new TLabel(f); }},
  };
  struct Way {
    std::string Name;
    SwitchSteps Before, While;
  };
  const SwitchStep on = Follow(true, true), off = Follow(false, false), changed = Container(0xC0E0C0, 10, 0x0000A0),
                   changedAgain = Container(0xF0C0F0, 11, 0xA000A0);
  const SwitchStep ownSize{nullptr, [](TControl* c) { c->Font().SetSize(9); }};
  const std::vector<Way> ways = {
      {"both switched off", {on}, {off}},
      {"the font switched off", {on}, {Follow(false, {})}},
      {"the colour switched off", {on}, {Follow({}, false)}},
      {"both switched off and on", {on}, {off, on}},
      {"both switched on, off before the skin", {off}, {on}},
      {"the container changed, then both switched off", {on}, {changed, off}},
      {"the container changed, then the font switched off", {on}, {changed, Follow(false, {})}},
      {"the container changed, then the colour switched off", {on}, {changed, Follow({}, false)}},
      {"both switched off, then the container changed", {on}, {off, changed}},
      {"the container changed, both switched off, changed again", {on}, {changed, off, changedAgain}},
      {"the container changed, both switched off and on", {on}, {changed, off, on}},
      {"both switched off, the container changed, both on", {on}, {off, changed, on}},
      {"switched off twice around a change of the container", {on}, {changed, off, changedAgain, off}},
      {"the container changed, then a size of its own", {on}, {changed, ownSize}},
  };
  std::vector<std::string> names;
  for (const Way& way : ways) names.push_back(way.Name);
  const std::vector<SwitchRow> rows = PlaceSwitchRows(kinds, names, 56, 22);
  for (size_t w = 0; w < ways.size(); ++w) RunSteps(ways[w].Before, rows[w]);
  Skin();
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pumpFor(50);
  ASSERT_NE(rows[0].pairs[0].adapted->Font().Color(), rows[0].pairs[0].twin->Font().Color())
      << "the skin's ink shows first";
  for (size_t w = 0; w < ways.size(); ++w) RunSteps(ways[w].While, rows[w]);
  pumpFor(50);

  skin->manager->SetActive(false);
  pumpFor(150);
  ExpectSwitchRowsAsTwins(rows);
}

// A tool bar its program draws itself (the whole bar and each button) is drawn by the skin
// while the skin is on and by its program again once the skin goes, as its never-skinned twin
// is, whether the program gave its handlers before the skin came or while it was on: the
// program's handlers are called on a repaint and the bar looks as the twin does.
TEST_F(AdaptedControls, AToolBarsOwnDrawingComesBackWhenTheSkinGoes) {
  Name(ThirdToolBar, "TToolBar");
  constexpr TColor kBarInk = 0x30A030, kButtonInk = 0xA03030;
  struct Drawn {
    int bar = 0, buttons = 0;
  };
  auto drawItself = [](TToolBar* bar, Drawn& drawn) {
    bar->OnAdvancedCustomDraw = [&drawn](TToolBar* b, const RECT& rect, TCustomDrawStage stage, bool& defaultDraw) {
      if (stage != cdPrePaint) return;
      ++drawn.bar;
      b->Canvas().Brush().SetColor(kBarInk);
      b->Canvas().FillRect(rect);
      defaultDraw = false;
    };
    bar->OnAdvancedCustomDrawButton = [&drawn](TToolBar* b, TToolButton* button, UINT&, TCustomDrawStage stage, UINT&,
                                               bool& defaultDraw) {
      if (stage != cdPrePaint) return;
      ++drawn.buttons;
      RECT r{};
      SendMessageW(b->Handle(), TB_GETITEMRECT, static_cast<WPARAM>(button->Index()), reinterpret_cast<LPARAM>(&r));
      b->Canvas().Brush().SetColor(kButtonInk);
      b->Canvas().FillRect(r);
      defaultDraw = false;
    };
  };
  struct Row {
    const char* Name;
    bool SetWhileSkinned;
    TToolBar* adapted = nullptr;
    TToolBar* twin = nullptr;
    Drawn adaptedDrawn, twinDrawn;
  };
  std::vector<Row> rows = {{"handlers set before the skin", false}, {"handlers set while skinned", true}};
  form->SetBounds(40, 40, 300, 170);
  for (size_t i = 0; i < rows.size(); ++i) {
    Row& row = rows[i];
    for (TToolBar** bar : {&row.adapted, &row.twin}) {
      auto* made = new TToolBar(form);
      made->SetAlign(alNone);
      *bar = efir::Place(made, form, 4, 4 + 40 * static_cast<int>(2 * i + (bar == &row.twin)), 280, 34);
      (*bar)->SetButtonSize(40, 26);
      (*bar)->AddButton("", -1);
      (*bar)->AddButton("", -1);
    }
    row.twin->SetTag(-98);  // never adapted
  }
  for (Row& row : rows)
    if (!row.SetWhileSkinned) {
      drawItself(row.adapted, row.adaptedDrawn);
      drawItself(row.twin, row.twinDrawn);
    }
  Skin();
  for (Row& row : rows) {
    ASSERT_NE(dynamic_cast<TacToolBarVCLWnd*>(AdapterOfWindow(row.adapted->Handle())), nullptr) << row.Name;
    if (row.SetWhileSkinned) {
      drawItself(row.adapted, row.adaptedDrawn);
      drawItself(row.twin, row.twinDrawn);
    }
  }
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pumpFor(50);
  ASSERT_NE(differingPixels(ShotOf(rows[0].adapted), ShotOf(rows[0].twin)), 0) << "the skin draws the bar first";

  skin->manager->SetActive(false);
  pumpFor(150);
  for (Row& row : rows) {
    row.adaptedDrawn = row.twinDrawn = {};
    for (TToolBar* bar : {row.adapted, row.twin})
      RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    pumpFor(50);
    ASSERT_GT(row.twinDrawn.bar, 0) << row.Name << ": the twin's program draws";
    EXPECT_EQ(row.adaptedDrawn.bar, row.twinDrawn.bar) << row.Name << ": the bar drawn by its program";
    EXPECT_EQ(row.adaptedDrawn.buttons, row.twinDrawn.buttons) << row.Name << ": the buttons drawn by their program";
    EXPECT_EQ(differingPixels(ShotOf(row.adapted), ShotOf(row.twin)), 0) << row.Name << " on the screen";
  }
}

// A step the program takes on a tool bar of the test below; `drawn` counts the bar's own
// drawings of itself.
using ToolBarStep = std::function<void(TToolBar*, int& drawn)>;
constexpr TColor kToolBarsOwnInk = 0x30A030;

void DrawBarItself(TToolBar* bar, int& drawn) {
  bar->OnAdvancedCustomDraw = [&drawn](TToolBar* b, const RECT& rect, TCustomDrawStage stage, bool& defaultDraw) {
    if (stage != cdPrePaint) return;
    ++drawn;
    b->Canvas().Brush().SetColor(kToolBarsOwnInk);
    b->Canvas().FillRect(rect);
    defaultDraw = false;
  };
}

void ClearBarHandlers(TToolBar* bar, int&) {
  bar->OnAdvancedCustomDraw = nullptr;
  bar->OnAdvancedCustomDrawButton = nullptr;
}

void LeaveBar(TToolBar*, int&) {}

// An adapted tool bar and its never-adapted twin, given the same steps: before the skin, while
// the first skin is on, and under the second.
struct ToolBarRow {
  const char* Name;
  ToolBarStep Before, WhileFirst, WhileSecond;
  TToolBar* adapted = nullptr;
  TToolBar* twin = nullptr;
  int adaptedDrawn = 0, twinDrawn = 0;

  void Take(const ToolBarStep& step) {
    step(adapted, adaptedDrawn);
    step(twin, twinDrawn);
  }
};

// Each row's two bars one under the other, given the row's first step.
void PlaceToolBarTwins(TForm* form, std::vector<ToolBarRow>& rows) {
  form->SetBounds(40, 40, 300, 40 + 80 * static_cast<int>(rows.size()));
  for (size_t i = 0; i < rows.size(); ++i) {
    ToolBarRow& row = rows[i];
    for (TToolBar** bar : {&row.adapted, &row.twin}) {
      auto* made = new TToolBar(form);
      made->SetAlign(alNone);
      *bar = efir::Place(made, form, 4, 4 + 40 * static_cast<int>(2 * i + (bar == &row.twin)), 280, 34);
      (*bar)->SetButtonSize(40, 26);
      (*bar)->AddButton("", -1);
    }
    row.twin->SetTag(-98);  // never adapted
    row.Take(row.Before);
  }
}

// Each bar keeps the handlers its twin has and draws, and shows, as its twin does.
void ExpectToolBarsAsTwins(std::vector<ToolBarRow>& rows) {
  for (ToolBarRow& row : rows) {
    row.adaptedDrawn = row.twinDrawn = 0;
    for (TToolBar* bar : {row.adapted, row.twin})
      RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    pumpFor(50);
    EXPECT_EQ(static_cast<bool>(row.adapted->OnAdvancedCustomDraw), static_cast<bool>(row.twin->OnAdvancedCustomDraw))
        << row.Name;
    EXPECT_EQ(static_cast<bool>(row.adapted->OnAdvancedCustomDrawButton),
              static_cast<bool>(row.twin->OnAdvancedCustomDrawButton))
        << row.Name;
    EXPECT_EQ(row.adaptedDrawn, row.twinDrawn) << row.Name << ": the bar drawn by its program";
    EXPECT_EQ(differingPixels(ShotOf(row.adapted), ShotOf(row.twin)), 0) << row.Name << " on the screen";
  }
}

// What the program does with a tool bar's drawing handlers while the skin is on (clears them,
// sets its own) holds through a switch to another skin and the skin's going, as on a
// never-skinned twin given the same handlers in the same order.
TEST_F(AdaptedControls, AToolBarsHandlersWrittenWhileSkinnedHoldThroughASwitchAndTheSkinsGoing) {
  Name(ThirdToolBar, "TToolBar");
  std::vector<ToolBarRow> rows = {
      {"set before, cleared while skinned", DrawBarItself, ClearBarHandlers, LeaveBar},
      {"set before, cleared under the second skin", DrawBarItself, LeaveBar, ClearBarHandlers},
      {"set while skinned, the skin switched", LeaveBar, DrawBarItself, LeaveBar},
      {"set under the second skin", LeaveBar, LeaveBar, DrawBarItself},
      {"set before, the skin switched", DrawBarItself, LeaveBar, LeaveBar},
      {"set before, a new window while skinned", DrawBarItself, [](TToolBar* bar, int&) { bar->RecreateWnd(); },
       LeaveBar},
  };
  PlaceToolBarTwins(form, rows);
  Skin();
  for (ToolBarRow& row : rows) row.Take(row.WhileFirst);
  WriteSkinFolder(efir::GetCurrentDir() + "\\dialog_skins\\Other",
                  {{"Options.dat", "[GLOBALINFO]\r\nCOLOR=" + Hex(dlg::Face) + "\r\nFONTCOLOR=" + Hex(dlg::Ink) +
                                       "\r\n[FORM]\r\nCOLOR=" + Hex(dlg::Face) + "\r\nFONTCOLOR=" + Hex(dlg::Ink) +
                                       "\r\n[TOOLBAR]\r\nCOLOR=" + Hex(0x4060C0) + "\r\n"}});
  skin->manager->SetSkinName("Other");
  pumpFor(100);
  for (ToolBarRow& row : rows) row.Take(row.WhileSecond);
  pumpFor(50);
  skin->manager->SetActive(false);
  pumpFor(150);
  ExpectToolBarsAsTwins(rows);
}

// Following the parent, switched by the program while skinned around a switch to another skin,
// a new window, a font of its own or a change of its container, is the program's after the skin
// goes: each control reads back and looks as its never-skinned twin given the same writes in the
// same order, also after its container's font and colour change.
TEST_F(AdaptedControls, ParentSwitchesAroundASkinSwitchOrANewWindowAreTheProgramsAfterTheSkinGoes) {
  Name(ThirdEdits, "TEdit\r\nTMemo");
  Name(ThirdComboBoxes, "TComboBox");
  const Kinds kinds = {
      {"edit", [](TForm* f) { return new TEdit(f); }},
      {"memo", [](TForm* f) { return new TMemo(f); }},
      {"combo", [](TForm* f) { return new TComboBox(f); }},
      {"label", [](TForm* f) { return new TLabel(f); }},
  };
  const SwitchStep on = Follow(true, true), off = Follow(false, false), changed = Container(0xC0E0C0, 10, 0x0000A0),
                   changedAgain = Container(0xF0C0F0, 11, 0xA000A0);
  const SwitchStep recreate{nullptr, [](TControl* c) {
                              if (auto* w = dynamic_cast<TWinControl*>(c)) w->RecreateWnd();
                            }};
  const SwitchStep ownSize{nullptr, [](TControl* c) { c->Font().SetSize(10); }};
  struct Way {
    std::string Name;
    SwitchSteps First, Second;  // under the first skin, under the second
  };
  const std::vector<Way> ways = {
      {"off, the skin switched, on", {off}, {on}},
      {"off and on, the skin switched, off and on", {off, on}, {off, on}},
      {"off and on twice, the skin switched", {off, on, off, on}, {}},
      {"off, a new window, on", {off, recreate, on}, {}},
      {"off and on, a new window", {off, on, recreate}, {}},
      {"an own size, then on", {ownSize}, {on}},
      {"on, then an own size", {on}, {ownSize}},
      {"the container changed, off, the skin switched", {changed, off}, {}},
      {"off, the skin switched, the container changed", {off}, {changed}},
      {"the container changed, the skin switched, off", {changed}, {off}},
      {"off, the skin switched, the container changed, on", {off}, {changed, on}},
      {"the container changed, off, a new window", {changed, off, recreate}, {}},
      {"off, a new window, the container changed", {off, recreate, changed}, {}},
      {"the container changed, a new window, off, changed again", {changed, recreate, off, changedAgain}, {}},
  };
  std::vector<std::string> names;
  for (const Way& way : ways) names.push_back(way.Name);
  const std::vector<SwitchRow> rows = PlaceSwitchRows(kinds, names, 70, 22);
  for (const SwitchRow& row : rows) RunSteps({on}, row);
  Skin();
  for (size_t w = 0; w < ways.size(); ++w) RunSteps(ways[w].First, rows[w]);
  pumpFor(50);
  WriteSkinFolder(efir::GetCurrentDir() + "\\dialog_skins\\Other",
                  {{"Options.dat", "[GLOBALINFO]\r\nCOLOR=" + Hex(0xE0D0C0) + "\r\nFONTCOLOR=" + Hex(0x2020A0) +
                                       "\r\n[FORM]\r\nCOLOR=" + Hex(0xE0D0C0) + "\r\nFONTCOLOR=" + Hex(0x2020A0) +
                                       "\r\n"}});
  skin->manager->SetSkinName("Other");
  pumpFor(100);
  for (size_t w = 0; w < ways.size(); ++w) RunSteps(ways[w].Second, rows[w]);
  pumpFor(50);
  skin->manager->SetActive(false);
  pumpFor(150);
  ExpectSwitchRowsAsTwins(rows);
}

// A tool bar of another kind than the framework's, adapted through the tool-bar list, still
// has its frame painted from the skin: its non-client paint is the adapter's, and nothing
// else would paint it.
TEST_F(AdaptedControls, AnotherKindOfToolBarHasItsFramePaintedFromTheSkin) {
  class TOtherToolBar : public TSystemWindow {
   public:
    explicit TOtherToolBar(TComponent* owner)
        : TSystemWindow(owner, TOOLBARCLASSNAMEW, CCS_NORESIZE | CCS_NOPARENTALIGN | CCS_NODIVIDER, WS_EX_CLIENTEDGE) {}
  };
  Name(ThirdToolBar, "TOtherToolBar");
  auto* bar = efir::Place(new TOtherToolBar(form), form, 10, 10, 200, 40);
  Skin();
  TacMainWnd* adapter = AdapterOfWindow(bar->Handle());
  ASSERT_NE(dynamic_cast<TacToolBarVCLWnd*>(adapter), nullptr);
  HDC dc = GetWindowDC(bar->Handle());
  FillRectSolid(dc, {0, 0, 200, 40}, 0xFF00FF);
  ReleaseDC(bar->Handle(), dc);
  SendMessageW(bar->Handle(), WM_NCPAINT, 1, 0);
  pumpFor(30);
  ASSERT_NE(adapter->SkinData->CacheBitmap, nullptr);
  const COLORREF frame = GetPixel(adapter->SkinData->CacheBitmap->Canvas().Handle(), 0, 20);
  ASSERT_NE(frame, 0xFF00FFu);
  EXPECT_EQ(captureScreenOf(bar->Handle()).at(0, 20), frame) << "the frame's left band from the skin";
}

// A disabled adapted control is blended with what lies behind it: 40 % of its own picture.
TEST_F(AdaptedControls, ADisabledEditsFrameIsBlendedWithWhatLiesBehind) {
  Name(ThirdEdits, "TEdit");
  auto* edit = efir::Place(new TEdit(form), form, 10, 10, 120, 24);
  Skin();
  auto rim = [&] {
    RedrawWindow(edit->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    pumpFor(50);
    return captureScreenOf(edit->Handle()).at(1, 1);
  };
  ASSERT_EQ(rim(), ctl::Rim[0]);
  edit->SetEnabled(false);
  pumpFor(50);
  const COLORREF disabled = rim();
  // What the form says lies behind the edit (here a colour).
  CacheSourceInfo behind;
  WindowParentCacheInfo(edit->Handle(), behind);
  ASSERT_FALSE(behind.Ready);
  auto channel = [](COLORREF c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
  for (int shift : {0, 8, 16})
    EXPECT_NEAR(channel(disabled, shift), (channel(ctl::Rim[0], shift) * 4 + channel(behind.FillColor, shift) * 6) / 10, 3)
        << std::hex << disabled;
  edit->SetEnabled(true);
  pumpFor(50);
  EXPECT_EQ(rim(), ctl::Rim[0]) << "enabled again";
}

TEST_F(AdaptedControls, AControlInsideAnAdaptedPanelHearsARefreshOnce) {
  Name(ThirdPanels, "TPanel");
  auto* panel = efir::Place(new TPanel(form), form, 10, 10, 200, 120);
  auto* counter = efir::Place(new TRefreshCounter(form), panel, 10, 10, 40, 40);
  Skin();
  ASSERT_NE(AdapterOfWindow(panel->Handle()), nullptr);
  counter->Refreshes = 0;
  SendSkinCommandToWindow(panel->Handle(), SKC_REFRESH, reinterpret_cast<LPARAM>(skin->manager.get()));
  EXPECT_EQ(counter->Refreshes, 1);
}

// A parent's windowless controls painted into a DC clipped away entirely: nothing is painted,
// and the parent hears that its picture is still pending; into a visible DC they show.
TEST_F(AdaptedControls, GraphicControlsIntoAClippedAwayDCLeaveTheParentPending) {
  constexpr TColor kShape = 0x3090C0;
  auto* parent = efir::Place(new TPendingCounter(form), form, 10, 10, 100, 60);
  efir::Place(new TColourShape(parent, kShape), parent, 10, 10, 30, 20);
  Skin();
  TBitmap target(100, 60, pf24bit);
  HDC dc = target.Canvas().Handle();
  FillRectSolid(dc, {0, 0, 100, 60}, clBlack);
  {
    efir::gdi::SavedState saved(dc);
    IntersectClipRect(dc, 0, 0, 0, 0);
    PaintGraphicControls(dc, parent, {0, 0});
  }
  EXPECT_EQ(parent->Pending, 1) << "the parent hears it";
  EXPECT_EQ(GetPixel(dc, 20, 20), static_cast<COLORREF>(clBlack)) << "nothing painted";
  PaintGraphicControls(dc, parent, {0, 0});
  EXPECT_EQ(parent->Pending, 1);
  EXPECT_EQ(GetPixel(dc, 20, 20), static_cast<COLORREF>(kShape)) << "the shape, once the DC shows it";
}

// Visual styles go off while the skin paints a control and come back when it lets go: the
// system announces each change to the control.
TEST_F(AdaptedControls, VisualStylesComeBackWhenTheAdapterLetsGo) {
  Name(ThirdEdits, "TNoticeCounter");
  auto* edit = efir::Place(new TNoticeCounter(form), form, 10, 10, 120, 24);
  Skin();
  ASSERT_NE(AdapterOfWindow(edit->Handle()), nullptr);
  EXPECT_EQ(edit->ThemeChanges, 1) << "styles off once, at attach";
  provider->RemoveAdapters();
  ASSERT_EQ(AdapterOfWindow(edit->Handle()), nullptr);
  EXPECT_EQ(edit->ThemeChanges, 2) << "and back on when the adapter lets go";
}

// A skin refresh and a parent update pass through an adapted edit to its own procedure, and
// the edit still shows its skinned frame afterwards.
TEST_F(AdaptedControls, AnAdaptedEditsOwnProcedureHearsARefreshAndAParentUpdate) {
  Name(ThirdEdits, "TNoticeCounter");
  auto* edit = efir::Place(new TNoticeCounter(form), form, 10, 10, 120, 24);
  Skin();
  ASSERT_NE(dynamic_cast<TacEditWnd*>(AdapterOfWindow(edit->Handle())), nullptr);
  edit->Refreshes = edit->ParentUpdates = 0;
  SendSkinCommandToWindow(edit->Handle(), SKC_REFRESH, reinterpret_cast<LPARAM>(skin->manager.get()));
  SendSkinCommandToWindow(edit->Handle(), SKC_PARENTUPDATED, 0);
  EXPECT_EQ(edit->Refreshes, 1);
  EXPECT_EQ(edit->ParentUpdates, 1);
  pumpFor(50);
  EXPECT_EQ(captureScreenOf(edit->Handle()).at(1, 1), ctl::Rim[0]) << "the frame from the skin";
}

// A printed edit is its whole skinned picture: the frame from the skin round a face in the
// skin's colour, with the text inside the frame, not over it.
TEST_F(AdaptedControls, APrintedEditShowsItsSkinnedFrameAndTextInside) {
  Name(ThirdEdits, "TEdit");
  auto* edit = efir::Place(new TEdit(form), form, 10, 10, 160, 26);
  edit->SetText("WWWWWWWW");
  // No Tab stop: a shown form gives its first one the keys, and the skin's look applied then
  // would be the focused one; the colours read here are the edit's without the keys.
  edit->SetTabStop(false);
  Skin();
  ASSERT_NE(dynamic_cast<TacEditWnd*>(AdapterOfWindow(edit->Handle())), nullptr);
  const int w = edit->Width(), h = edit->Height();
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, bitmap);
  FillRectSolid(memory, {0, 0, w, h}, 0xFF00FF);
  SendMessageW(edit->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
  auto at = [&](int x, int y) { return GetPixel(memory, x, y); };
  for (POINT p : {POINT{1, 1}, POINT{w - 2, 1}, POINT{1, h - 2}, POINT{w - 2, h - 2}, POINT{w / 2, 1}})
    EXPECT_EQ(at(p.x, p.y), ctl::Rim[0]) << p.x << "," << p.y << " the frame from the skin";
  EXPECT_EQ(at(w - 6, h / 2), ctl::Edit[0]) << "the face in the skin's colour";
  int ink = 0;
  for (int y = 3; y < h - 3; ++y)
    for (int x = 3; x < w - 3; ++x) ink += at(x, y) == dlg::Ink;
  EXPECT_GT(ink, 0) << "the text inside the frame";
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
}

// A walk holds off every walk started meanwhile, down to the nested windows; items go by
// index, and speed buttons whose control went away leave the items at the next walk.
TEST_F(AdaptedControls, TheItemsHoldOneWalkAtATimeAndLoseWhatWentAway) {
  Name(ThirdButtons, "TButton");
  Name(ThirdPanels, "TPanel");
  auto* panel = efir::Place(new TPanel(form), form, 4, 4, 300, 100);
  for (int i = 0; i < 3; ++i) efir::Place(new TButton(form), panel, 4 + 90 * i, 4, 80, 24);
  efir::Place(new TLabel(form), panel, 4, 60, 80, 16);
  auto* speed = efir::Place(new TSpeedButton(form), form, 4, 120, 30, 30);
  int depth = 0, nested = 0, walks = 0;
  onSkinItem = [&](TComponent* item, bool&, std::string&) {
    if (depth > 0) ++nested;
    if (!dynamic_cast<TLabel*>(item) || walks++ > 0) return;
    // Skin() hands the provider back only after the walk: the form names it meanwhile.
    TsSkinProvider* walking = ProviderOfForm(form);
    ASSERT_NE(walking, nullptr) << "the form names its provider while it adapts";
    ++depth;
    walking->ControlAdapter()->AdaptControls(nullptr);  // a walk started from inside one
    --depth;
  };
  Skin();
  EXPECT_GT(walks, 0) << "the label was asked about";
  EXPECT_EQ(nested, 0) << "the walk started meanwhile did nothing";
  EXPECT_FALSE(AdaptingControls);
  TacCtrlAdapter& adapter = *provider->ControlAdapter();
  ASSERT_EQ(adapter.Count(), 4);
  EXPECT_EQ(adapter.ZeroQuery(), 0);
  EXPECT_EQ(adapter.ItemAt(-1), nullptr);
  EXPECT_EQ(adapter.ItemAt(4), nullptr);
  TControl* const first = adapter.ItemAt(0)->Ctrl;
  TControl* const last = adapter.ItemAt(3)->Ctrl;
  adapter.DeleteItemAt(0);
  ASSERT_EQ(adapter.Count(), 3);
  EXPECT_EQ(adapter.ItemAt(0)->Ctrl, last) << "the last item took the freed place";
  EXPECT_EQ(AdapterOfWindow(static_cast<TWinControl*>(first)->Handle()), nullptr) << "its adapter went with it";
  adapter.DeleteItemAt(3);
  EXPECT_EQ(adapter.Count(), 3) << "outside the items: nothing";

  adapter.AddGraphicControl(speed);
  ASSERT_EQ(adapter.GraphItems.size(), 1u);
  speed->Free();
  ASSERT_TRUE(adapter.GraphItems[0]->Handler->Detached);
  adapter.AdaptControls(nullptr);
  EXPECT_TRUE(adapter.GraphItems.empty()) << "the dead speed button's item went at the next walk";
  EXPECT_EQ(adapter.Count(), 4) << "the deleted item's control was adapted again";

  auto* another = efir::Place(new TSpeedButton(form), form, 40, 120, 30, 30);
  adapter.AddGraphicControl(another);
  ASSERT_EQ(SendSkinCommandToControl(another, SKC_ISSKINNED), 1);
  adapter.ClearItems();
  EXPECT_TRUE(adapter.GraphItems.empty());
  EXPECT_NE(SendSkinCommandToControl(another, SKC_ISSKINNED), 1) << "the speed button's own procedure is back";
}

}  // namespace
}  // namespace efir::test

namespace efir::test {
namespace {

// A font the program gives a control's window by the message itself, not by its Font (before
// the skin came, and again while it is on), stays through the skin's set, a turn of its colours,
// a switch to another skin and its removal, as on the never-skinned twin given the same messages;
// also where the program then sets the Font's colour while skinned, which changes no face.
TEST_F(AdaptedControls, AFontGivenByTheMessageWhileSkinnedIsTheProgramsAfterTheSkinGoes) {
  NameEveryKindTheAdaptersRecolour();
  Name(ThirdCheckBoxes, "TCheckBox");
  const std::vector<std::pair<const char*, std::function<TWinControl*(TForm*)>>> kinds = {
      {"edit", [](TForm* f) { return new TEdit(f); }},
      {"memo", [](TForm* f) { return new TMemo(f); }},
      {"combo", [](TForm* f) { return new TComboBox(f); }},
      {"list box", [](TForm* f) { return new TTestListBox(f); }},
      {"list view", [](TForm* f) { return new TTestListView(f); }},
      {"tree view", [](TForm* f) { return new TTestTreeView(f); }},
      {"button", [](TForm* f) { return new TButton(f); }},
      {"check box", [](TForm* f) { return new TCheckBox(f); }},
  };
  struct Way {
    const char* name;
    bool messageWhileSkinned;
    bool colourWhileSkinned;
  };
  const Way ways[] = {{"given before the skin only", false, false},
                      {"given again while skinned", true, false},
                      {"given again while skinned, then the Font's colour", true, true}};
  constexpr TColor kProgramInk = 0x0000A0, kOtherInk = 0x00A000;
  LOGFONTW big{};
  big.lfHeight = -19;
  big.lfWeight = FW_BOLD;
  wcscpy(big.lfFaceName, L"Tahoma");
  LOGFONTW small = big;
  small.lfHeight = -9;
  small.lfWeight = FW_NORMAL;
  HFONT before = CreateFontIndirectW(&small), whileSkinned = CreateFontIndirectW(&big);
  form->SetBounds(20, 20, 8 + 96 * static_cast<int>(kinds.size()), 140 * std::size(ways) + 40);
  struct Row {
    std::string name;
    const Way& way;
    TwinPair<TWinControl> pair;
  };
  std::vector<Row> rows;
  for (size_t w = 0; w < std::size(ways); ++w)
    for (size_t i = 0; i < kinds.size(); ++i)
      rows.push_back({std::string(kinds[i].first) + ", " + ways[w].name, ways[w],
                      PlaceTwins(form, static_cast<int>(i), 90, kinds[i].second, [&](TWinControl* c) {
                        c->SetTabStop(false);
                        c->SetCaption("Эфир");
                        c->HandleNeeded();
                        if (dynamic_cast<TTestListBox*>(c))
                          SendMessageW(c->Handle(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Эфир"));
                        // A column, so that the list's header paints itself (an empty one paints nothing).
                        LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 50, const_cast<wchar_t*>(L"Эфир")};
                        if (dynamic_cast<TTestListView*>(c))
                          SendMessageW(c->Handle(), LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
                        SendMessageW(c->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(before), TRUE);
                      }, 140 * static_cast<int>(w))});
  Skin();
  for (const Row& row : rows) ASSERT_NE(AdapterOfWindow(row.pair.adapted->Handle()), nullptr) << row.name;
  for (const Row& row : rows)
    for (TWinControl* c : {row.pair.adapted, row.pair.twin}) {
      if (row.way.messageWhileSkinned)
        SendMessageW(c->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(whileSkinned), TRUE);
      if (row.way.colourWhileSkinned) c->Font().SetColor(kProgramInk);
    }
  pumpFor(50);
  skin->manager->SetHueOffset(120);
  pumpFor(150);
  WriteOtherSkin(kOtherInk);
  skin->manager->SetSkinName("Other");
  pumpFor(150);
  for (const Row& row : rows)
    EXPECT_EQ(SendMessageW(row.pair.adapted->Handle(), WM_GETFONT, 0, 0),
              SendMessageW(row.pair.twin->Handle(), WM_GETFONT, 0, 0))
        << row.name << ", while skinned";
  skin->manager->SetActive(false);
  pumpFor(150);
  for (const Row& row : rows) {
    EXPECT_EQ(SendMessageW(row.pair.adapted->Handle(), WM_GETFONT, 0, 0),
              SendMessageW(row.pair.twin->Handle(), WM_GETFONT, 0, 0))
        << row.name << ", after the skin went";
    EXPECT_EQ(ControlLook(row.pair.adapted), ControlLook(row.pair.twin)) << row.name;
    const int diff = differingPixels(captureScreenOf(row.pair.adapted->Handle()),
                                     captureScreenOf(row.pair.twin->Handle()));
    EXPECT_EQ(diff, 0) << row.name << ", on the screen";
  }
  for (const Row& row : rows)
    for (TWinControl* c : {row.pair.adapted, row.pair.twin}) SendMessageW(c->Handle(), WM_SETFONT, 0, FALSE);
  DeleteObject(before);
  DeleteObject(whileSkinned);
}

// The opaque style, which the adapter sets while it paints a control's whole area, comes back as
// the program left it: cleared by the program while skinned it stays cleared, untouched it is the
// control's own again (set on a panel, clear on an edit), as on the never-skinned twin.
TEST_F(AdaptedControls, TheOpaqueStyleIsTheProgramsAfterTheSkinGoes) {
  Name(ThirdEdits, "TEdit");
  Name(ThirdPanels, "TPanel");
  const auto panel = [](TForm* f) -> TWinControl* { return new TPanel(f); };
  const auto edit = [](TForm* f) -> TWinControl* { return new TEdit(f); };
  const auto made = [](TWinControl* c) { c->HandleNeeded(); };
  struct Row {
    const char* name;
    TwinPair<TWinControl> pair;
    bool clearWhileSkinned;
  };
  Row rows[] = {{"a panel cleared while skinned", PlaceTwins(form, 0, 90, panel, made), true},
                {"a panel left alone", PlaceTwins(form, 1, 90, panel, made), false},
                {"an edit cleared while skinned", PlaceTwins(form, 2, 90, edit, made), true},
                {"an edit left alone", PlaceTwins(form, 3, 90, edit, made), false}};
  Skin();
  for (Row& row : rows) {
    ASSERT_NE(AdapterOfWindow(row.pair.adapted->Handle()), nullptr) << row.name;
    ASSERT_TRUE(row.pair.adapted->ControlStyle() & csOpaque) << row.name << ": the skin's first";
    if (row.clearWhileSkinned)
      for (TWinControl* c : {row.pair.adapted, row.pair.twin})
        c->SetControlStyle(c->ControlStyle() & ~static_cast<TControlStyle>(csOpaque));
  }
  skin->manager->SetActive(false);
  pumpFor(150);
  for (const Row& row : rows) EXPECT_EQ(row.pair.adapted->ControlStyle(), row.pair.twin->ControlStyle()) << row.name;
}

// A shown form whose redraw its program holds off keeps it off through a switch to another skin
// and the skin's removal, as a never-skinned form given the same message does: the change's own
// hold of the redraw and its end leave the program's alone.
TEST_F(AdaptedControls, TheRedrawTheProgramHoldsOffStaysOffThroughASkinChange) {
  Skin();
  TForm* twin = efir::Construct<TForm>(nullptr);
  twin->SetTag(-98);  // never skinned
  twin->SetBorderStyle(bsNone);
  twin->SetBounds(440, 100, 200, 150);
  twin->Show();
  pumpFor(50);
  const auto held = [](TForm* f) { return !(GetWindowLongPtrW(f->Handle(), GWL_STYLE) & WS_VISIBLE); };
  for (TForm* f : {form, twin}) SendMessageW(f->Handle(), WM_SETREDRAW, FALSE, 0);
  ASSERT_TRUE(held(twin));
  ASSERT_TRUE(held(form));
  WriteOtherSkin(dlg::Ink);
  skin->manager->SetSkinName("Other");
  pumpFor(150);
  EXPECT_EQ(held(form), held(twin)) << "after the switch";
  skin->manager->SetActive(false);
  pumpFor(150);
  EXPECT_EQ(held(form), held(twin)) << "after the removal";
  for (TForm* f : {form, twin}) SendMessageW(f->Handle(), WM_SETREDRAW, TRUE, 0);
  twin->Free();
}

}  // namespace
}  // namespace efir::test
