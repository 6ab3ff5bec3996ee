// The lit looks of skinned controls end with their state. Every kind the skin gives a hot,
// pressed or focused look ends that look however the state ends: the mouse leaving onto the
// form, onto another control or off the window, a press dragged off and let go; the control or
// its form hidden or disabled, a modal box, under the mouse; the keys leaving by Tab or
// Shift+Tab, by a click elsewhere, to another program's window, or with the control hidden or
// disabled; the skin removed or its hue turned while the control is lit; a press whose mouse
// capture another window takes. Each control is read from the screen after the real input
// (mouse moves and clicks, key presses) against its own picture on the screen before it was
// ever lit, or against a twin never lit where the skin changed, and again after a full
// redraw. And a form whose face differs while another window is active shows one state's
// face in its client and in every control that shows it through itself.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/controls/application.h"
#include "framework/controls/forms.h"
#include "framework/controls/stdctrls.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/controls/s_button.h"
#include "skin/engine/controls/s_check_box.h"
#include "skin/engine/controls/s_edit.h"
#include "skin/engine/manager/common_data.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_third_party.h"
#include "skin/forms/adapters/window_adapter.h"
#include "skin/forms/controls/grip_spin_adapters.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/tests/other_program.h"
#include "skin/forms/tests/system_window.h"
#include "skin/forms/tests/template_dialog.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

class TLitListBox : public TSystemWindow {
 public:
  explicit TLitListBox(TComponent* owner) : TSystemWindow(owner, L"LISTBOX", LBS_NOTIFY | WS_VSCROLL) {}
};
class TLitListView : public TSystemWindow {
 public:
  explicit TLitListView(TComponent* owner) : TSystemWindow(owner, WC_LISTVIEWW, LVS_REPORT) {}
};
class TLitButton : public TSystemWindow {
 public:
  TLitButton(TComponent* owner, DWORD style) : TSystemWindow(owner, L"BUTTON", style) {}
};

class TLitGroupBox : public TSystemWindow {
 public:
  explicit TLitGroupBox(TComponent* owner) : TSystemWindow(owner, L"BUTTON", BS_GROUPBOX) {}
};

// The dialog skin with check-box and radio glyphs (the unchecked one in another colour when
// hot), a combo box's and a form's section: a form without one is left unskinned. The form's
// face is `inactiveFace` while another window is active.
SkinExtras LitLooksSkin(TColor inactiveFace = dlg::Face) {
  constexpr int glyph = 13;
  SkinExtras extras = ControlSkinExtras();
  extras.Global += "BOXUNCHECKED=!UNCHECKED.BMP!3!0!0\r\nBOXCHECKED=!CHECKED.BMP!3!0!0\r\n"
                   "RADIOUNCHECKED=!UNCHECKED.BMP!3!0!0\r\n";
  extras.Files.push_back({"UNCHECKED.BMP", BmpBytes(glyph * 3, glyph, [](int x, int) {
                            return static_cast<uint32_t>(x / glyph == 1 ? 0x30C060 : 0x3060C0);
                          })});
  extras.Files.push_back({"CHECKED.BMP", BmpBytes(glyph * 3, glyph, 0xC06030)});
  extras.Sections += "[COMBOBOX]\r\nCOLOR=" + Hex(ctl::Edit[0]) + "\r\nHOTCOLOR=" + Hex(ctl::Edit[1]) +
                     "\r\nFONTCOLOR=" + Hex(dlg::Ink) + "\r\nBORDERSMASK=!EDIT.BMP!3!0!0!3!3!3!3\r\n";
  // Without a HOTCOLOR the active form's client would be white.
  extras.Sections += "[FORM]\r\nCOLOR=" + Hex(inactiveFace) + "\r\nHOTCOLOR=" + Hex(dlg::Face) +
                     "\r\nFONTCOLOR=" + Hex(dlg::Ink) + "\r\n";
  return extras;
}

// A skinned form holding a row for each kind: the kind's control between two plain edits
// that are never adapted. The keys rest on the left one meanwhile and come from it by Tab;
// Tab takes them on to the right one, and a click elsewhere lands there.
class LitLooks : public UiTest {
 protected:
  struct Kind {
    const char* Name;
    std::function<TWinControl*(TForm*)> Make;
    int Height;
    bool Keys;  // it has a focused look
    // Where the mouse lights it (the list view: on its column).
    std::function<POINT(TWinControl*)> Over = [](TWinControl* c) { return Inside(c); };
    bool Hot = true;        // it has a hot look (the combo box has none in this skin)
    // Tab does not take the keys away: a memo types it.
    bool KeepsTab = false;
    // It shows a text. The combo box's field shows none: the system's combo selects its field's
    // text when the keys come and leaves it selected, and shown, when they go, skinned or not.
    bool Text = true;
  };
  struct Row {
    const Kind* kind;
    TEdit* before;
    TWinControl* control;
    TEdit* after;
    Image normal;  // its look on the screen before it was ever lit
    // A twin beside it that is never lit, for the ways that change the skin: its look is the
    // reference then, whatever the skin's coming back gives the kind.
    TWinControl* twin = nullptr;
  };
  // A way a state ends: begun by the keys (in the control) or by the mouse (over it).
  struct Way {
    const char* Name;
    bool ByKeys;
    std::function<void(const Row&)> End;
    bool NeedsKeys = true;  // only for kinds with a focused look (a keys' way), else a hot one
    bool Tab = false;       // the keys leave by Tab, which a kind that keeps it types
  };

  void SetUp() override {
    UiTest::SetUp();
    skin = std::make_unique<DialogSkin>(LitLooksSkin());
    form = efir::Construct<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
  }
  void TearDown() override {
    other.reset();
    form->Free();
    skin.reset();
    UiTest::TearDown();
  }

  static POINT Inside(TWinControl* control) {
    RECT r;
    GetWindowRect(control->Handle(), &r);
    return centre(r);
  }
  // A click on a plain edit, each a few pixels off the last: two quick clicks at one spot are
  // a double click, which gives an edit no keys.
  void ClickOn(TEdit* edit) {
    POINT p = Inside(edit);
    p.x += (clicks_++ % 2) ? -15 : 15;
    clickMouse(p);
  }
  static void MoveMouse(POINT p) {
    SetCursorPos(p.x, p.y);
    pumpFor(150);
  }
  static bool HoldsKeys(TWinControl* c) {
    HWND focus = GetFocus();
    return focus && (focus == c->Handle() || IsChild(c->Handle(), focus));
  }
  // Between the right edit and the twin.
  POINT OnForm(const Row& row) const { return form->ClientToScreen({kOnFormX, row.control->Top() + 8}); }
  // Where the keys and the mouse are, for a failure's message.
  std::string InputAt() const {
    auto name = [&](HWND wnd) -> std::string {
      if (!wnd) return "none";
      if (wnd == form->Handle()) return "the form";
      for (const Row& row : rows)
        for (TWinControl* c : {static_cast<TWinControl*>(row.before), row.control, static_cast<TWinControl*>(row.after)})
          if (c->Handle() == wnd || IsChild(c->Handle(), wnd))
            return std::string(row.kind->Name) + (c == row.before ? "'s left edit" : c == row.after ? "'s right edit" : "");
      wchar_t cls[64] = L"";
      GetClassNameW(wnd, cls, 64);
      return "a window of class " + std::string(cls, cls + wcslen(cls));
    };
    return "keys: " + name(GetFocus()) + ", foreground: " + name(GetForegroundWindow()) + ", capture: " + name(GetCapture()) +
           ", active: " + name(GetActiveWindow());
  }
  // What the control's skin data holds of its state, for a failure's message.
  static std::string StateFlags(const Row& row) {
    TacMainWnd* adapter = AdapterOfWindow(row.control->Handle());
    if (!adapter || !adapter->SkinData) return "";
    const TsCommonData& d = *adapter->SkinData;
    return std::string("; its data: keys ") + (d.HasFocus ? "held" : "not held") + ", mouse " + (d.MouseOver ? "over" : "not over");
  }
  static POINT Away() { return {GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1}; }

  static const std::vector<Kind>& Kinds();
  void PlaceRows();
  void SkinTheForm();
  bool BeginByMouse(const Row& row);
  bool BeginByKeys(const Row& row);
  std::vector<Way> MouseWays();
  std::vector<Way> KeyWays();
  std::vector<Way> SkinWays();
  void TurnTheHue();
  // The one driver of the table: every row whose kind has the way's look, each way in turn.
  void EndEachLitLook(const std::vector<Way>& ways);
  void EndOne(const Row& row, const Way& way);

  std::unique_ptr<DialogSkin> skin;
  TForm* form = nullptr;
  std::vector<Row> rows;
  std::unique_ptr<OtherProgramsWindow> other;
  int clicks_ = 0;
  bool twins = false;  // each row has a twin
  int hue_ = 0;
  static constexpr int kOnFormX = 370;
};

const std::vector<LitLooks::Kind>& LitLooks::Kinds() {
  static const auto onColumn = [](TWinControl* c) {
    HWND header = reinterpret_cast<HWND>(SendMessageW(c->Handle(), LVM_GETHEADER, 0, 0));
    RECT r{};
    SendMessageW(header, HDM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
    MapWindowPoints(header, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return centre(r);
  };
  static const std::vector<Kind> kinds = {
      {"edit", [](TForm* f) { return new TEdit(f); }, 24, true},
      {"memo", [](TForm* f) { return new TMemo(f); }, 40, true, Inside, true, true},
      {"list box", [](TForm* f) { return new TLitListBox(f); }, 40, true},
      {"combo", [](TForm* f) { return new TComboBox(f); }, 24, true, Inside, false, false, false},
      {"push button", [](TForm* f) { return new TButton(f); }, 28, true},
      {"check box", [](TForm* f) { return new TLitButton(f, BS_AUTOCHECKBOX); }, 22, true, Inside, true, false},
      {"radio", [](TForm* f) { return new TLitButton(f, BS_AUTORADIOBUTTON); }, 22, true, Inside, true, false},
      {"list view's column", [](TForm* f) { return new TLitListView(f); }, 44, false, onColumn},
      {"the skin's own edit", [](TForm* f) { return new TsEdit(f); }, 24, true},
      {"the skin's own button", [](TForm* f) { return new TsButton(f); }, 28, true},
      {"the skin's own check box", [](TForm* f) { return new TsCheckBox(f); }, 22, true, Inside, true, false},
  };
  return kinds;
}

void LitLooks::PlaceRows() {
  constexpr int kRowHeight = 48;
  const std::vector<Kind>& kinds = Kinds();
  form->SetBounds(60, 60, twins ? 570 : 460, 8 + kRowHeight * static_cast<int>(kinds.size()));
  for (size_t i = 0; i < kinds.size(); ++i) {
    const int top = 4 + kRowHeight * static_cast<int>(i);
    Row row{&kinds[i], efir::Place(new TEdit(form), form, 10, top, 80, 22), nullptr, nullptr, {}};
    auto make = [&](int left) {
      TWinControl* c = efir::Place(kinds[i].Make(form), form, left, top, 170, kinds[i].Height);
      if (kinds[i].Text) c->SetCaption("Эфир");
      c->SetTabStop(true);
      c->HandleNeeded();
      if (dynamic_cast<TLitListView*>(c)) {
        LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 120, const_cast<wchar_t*>(L"Эфир")};
        SendMessageW(c->Handle(), LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
      }
      return c;
    };
    row.control = make(100);
    row.after = efir::Place(new TEdit(form), form, 280, top, 80, 22);
    if (twins) row.twin = make(390);
    for (TEdit* plain : {row.before, row.after}) {
      plain->SetTag(-98);  // never adapted
      plain->SetTabStop(true);
    }
    rows.push_back(row);
  }
}

// The lists name the classes to adapt. Each control's normal look is read once all is shown,
// the other program's window too.
void LitLooks::SkinTheForm() {
  skin->Name(ThirdEdits, "TEdit\r\nTMemo\r\nTLitListBox");
  skin->Name(ThirdComboBoxes, "TComboBox");
  skin->Name(ThirdCheckBoxes, "TLitButton");
  skin->Name(ThirdListViews, "TLitListView");
  PlaceRows();
  MoveMouse(Away());
  other = std::make_unique<OtherProgramsWindow>(RECT{1120, 8, 1270, 78});
  ShowControlsSkinned(form);
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pumpFor(150);
  for (Row& row : rows) row.normal = captureScreenOf(row.control->Handle());
}

bool LitLooks::BeginByMouse(const Row& row) {
  ClickOn(row.before);
  pumpUntil([&] { return GetFocus() == row.before->Handle(); });
  MoveMouse(OnForm(row));
  const POINT over = row.kind->Over(row.control);
  moveMouse(over);
  HWND under = WindowFromPoint(over);
  return under == row.control->Handle() || IsChild(row.control->Handle(), under);
}

bool LitLooks::BeginByKeys(const Row& row) {
  ClickOn(row.before);
  pumpUntil([&] { return GetFocus() == row.before->Handle(); });
  MoveMouse(OnForm(row));
  if (GetFocus() != row.before->Handle()) return false;
  pressKey(VK_TAB);
  return pumpUntil([&] { return HoldsKeys(row.control); });
}

std::vector<LitLooks::Way> LitLooks::MouseWays() {
  return {
      {"the mouse onto the form", false, [&](const Row& row) { moveMouse(OnForm(row)); }, false},
      {"the mouse onto another control", false, [&](const Row& row) { moveMouse(Inside(row.after)); }, false},
      {"the mouse off the window", false, [&](const Row&) { moveMouse(Away()); }, false},
      {"the control hidden under the mouse, shown again away from it", false,
       [&](const Row& row) {
         row.control->SetVisible(false);
         pumpFor(50);
         MoveMouse(OnForm(row));
         row.control->SetVisible(true);
       },
       false},
      {"the control disabled under the mouse, enabled again away from it", false,
       [&](const Row& row) {
         row.control->SetEnabled(false);
         pumpFor(50);
         MoveMouse(OnForm(row));
         row.control->SetEnabled(true);
       },
       false},
      {"the form hidden under the mouse, shown again away from it", false,
       [&](const Row&) {
         form->Hide();
         pumpFor(50);
         MoveMouse(Away());
         form->Show();
         SetForegroundWindow(form->Handle());
       },
       false},
      {"the form disabled under the mouse, enabled again away from it", false,
       [&](const Row& row) {
         form->SetEnabled(false);
         pumpFor(50);
         MoveMouse(OnForm(row));
         form->SetEnabled(true);
       },
       false},
      {"a modal box over the form", false,
       [&](const Row& row) {
         answeringMessageBoxes(IDOK, [&] { MessageBoxW(form->Handle(), L"Эфир", L"Эфир", MB_OK); });
         MoveMouse(OnForm(row));
       },
       false},
      {"the mouse onto another program's window", false, [&](const Row&) { moveMouse(centre(other->Rect())); }, false},
  };
}

std::vector<LitLooks::Way> LitLooks::KeyWays() {
  return {
      {"a press dragged off onto the form, the keys then leaving by a click elsewhere", false,
       [&](const Row& row) {
         dragMouse(row.kind->Over(row.control), OnForm(row));
         pumpFor(100);
         if (HoldsKeys(row.control)) {
           ClickOn(row.after);
           pumpUntil([&] { return !HoldsKeys(row.control); });
         }
       },
       false},
      {"the keys leaving by Tab", true, [&](const Row&) { pressKey(VK_TAB); }, true, true},
      {"the keys leaving by Shift+Tab", true, [&](const Row&) { pressKey(VK_TAB, true); }, true, true},
      {"the keys leaving by a click elsewhere", true, [&](const Row& row) { ClickOn(row.after); }},
      {"the keys leaving to another program", true,
       [&](const Row&) {
         clickMouse(centre(other->Rect()));
         pumpUntil([&] { return GetForegroundWindow() == other->window(); });
       }},
      {"the keys' control hidden, shown again", true,
       [&](const Row& row) {
         row.control->SetVisible(false);
         pumpFor(50);
         row.control->SetVisible(true);
       }},
      {"the keys' control disabled, enabled again", true,
       [&](const Row& row) {
         row.control->SetEnabled(false);
         pumpFor(50);
         row.control->SetEnabled(true);
       }},
  };
}

void LitLooks::EndEachLitLook(const std::vector<Way>& ways) {
  SkinTheForm();
  ASSERT_NE(other->window(), nullptr) << "another program's window";
  for (const Row& row : rows)
    for (const Way& way : ways) {
      if (way.NeedsKeys ? !row.kind->Keys : !row.kind->Hot) continue;
      // Its keys stay after Tab, rightly lit, and leave by the other ways.
      if (row.kind->KeepsTab && way.Tab) continue;
      EndOne(row, way);
    }
}

// A row first checks that its state began and that the lit look showed, else it would prove
// nothing; then ends the state and reads the look as the user sees it.
void LitLooks::EndOne(const Row& row, const Way& way) {
  const std::string what = std::string(row.kind->Name) + ", " + way.Name;
  auto unlike = [&] {
    return differingPixels(captureScreenOf(row.control->Handle()), row.twin ? captureScreenOf(row.twin->Handle()) : row.normal);
  };
  SetForegroundWindow(form->Handle());
  if (!(way.ByKeys ? BeginByKeys(row) : BeginByMouse(row))) {
    ADD_FAILURE() << what << ": " << (way.ByKeys ? "the keys did not come to it" : "the mouse is not over it") << "; "
                  << InputAt();
    return;
  }
  // A look settles once the input's messages and the leave's timer have run.
  if (!pumpUntil([&] { return unlike() != 0; })) {
    ADD_FAILURE() << what << ": not lit first";
    return;
  }
  way.End(row);
  // The input is in the queue: the keys leave once its messages have run.
  if (!pumpUntil([&] { return !HoldsKeys(row.control); })) {
    ADD_FAILURE() << what << ": the keys did not leave; " << InputAt();
    return;
  }
  EXPECT_TRUE(pumpUntil([&] { return unlike() == 0; }))
      << what << ": " << unlike() << " px unlike its normal look; " << InputAt() << StateFlags(row);
  RedrawWindow(row.control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  pumpFor(50);
  EXPECT_EQ(unlike(), 0) << what << " after a full redraw";
}

void LitLooks::TurnTheHue() {
  hue_ = (hue_ + 120) % 360;
  skin->manager->SetHueOffset(hue_);
}

// The skin removed or its hue turned while a control is lit: what its coming back or its new
// colours give the control is read from the twin.
std::vector<LitLooks::Way> LitLooks::SkinWays() {
  auto removed = [&] {
    skin->manager->SetActive(false);
    pumpFor(100);
  };
  auto setAgain = [&] {
    skin->manager->SetActive(true);
    pumpFor(100);
  };
  return {
      {"the skin removed under the mouse, set again away from it", false,
       [=, this](const Row& row) {
         removed();
         MoveMouse(OnForm(row));
         setAgain();
       },
       false},
      {"the skin removed and set again under the mouse, the mouse then onto the form", false,
       [=, this](const Row& row) {
         removed();
         setAgain();
         moveMouse(OnForm(row));
       },
       false},
      {"the hue turned under the mouse, the mouse then onto the form", false,
       [this](const Row& row) {
         TurnTheHue();
         pumpFor(100);
         moveMouse(OnForm(row));
       },
       false},
      {"the skin removed while the keys are in it, the keys leaving while it is off", true,
       [=, this](const Row& row) {
         removed();
         ClickOn(row.after);
         pumpUntil([&] { return !HoldsKeys(row.control); });
         setAgain();
       }},
      {"the skin removed and set again while the keys are in it, the keys then leaving", true,
       [=, this](const Row& row) {
         removed();
         setAgain();
         ClickOn(row.after);
       }},
      {"the hue turned while the keys are in it, the keys then leaving", true,
       [this](const Row& row) {
         TurnTheHue();
         pumpFor(100);
         ClickOn(row.after);
       }},
  };
}

TEST_F(LitLooks, EveryHotLookEndsWithItsStateHoweverTheMouseLeaves) { EndEachLitLook(MouseWays()); }

TEST_F(LitLooks, EveryFocusedLookEndsWithItsStateHoweverTheKeysLeave) { EndEachLitLook(KeyWays()); }

// The reference is a twin never lit: the skin's coming back need not give a kind the look it
// had before the skin went.
TEST_F(LitLooks, EveryLitLookEndsWithItsStateWhenTheSkinGoesOrItsHueTurns) {
  twins = true;
  EndEachLitLook(SkinWays());
}

// A standard dialog's up-down control beside its buddy, under the skin: each half is drawn
// hot under the mouse and pressed while the button holds it.
class PressedSpin : public ::testing::Test {
 protected:
  enum : WORD { kBuddy = 21, kSpin = 20 };
  PressedSpin()
      : skin(ControlSkinExtras()),
        dialog({{L"EDIT", WS_BORDER | ES_NUMBER, 4, 4, 50, 16, kBuddy},
                {L"msctls_updown32", UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_AUTOBUDDY, 54, 4, 12, 16, kSpin}},
               200, 120, [](HWND wnd) {
                 SendDlgItemMessageW(wnd, kSpin, UDM_SETRANGE32, 0, 1000000);
                 SendDlgItemMessageW(wnd, kSpin, UDM_SETPOS32, 0, 50);
               }) {
    pumpFor(100);
  }

  DialogSkin skin;
  TemplateDialog dialog;
};

// The press ends without a button up when another window takes the mouse from the control:
// the program's own window, or a modal box it shows. Held over the arrow, then let go away
// from it and pointed at again, the arrow shows its hot look as before it was ever pressed.
TEST_F(PressedSpin, APressEndsWhenAnotherWindowTakesTheMouse) {
  HWND spin = dialog.Item(kSpin);
  ASSERT_NE(dynamic_cast<TacSpinWnd*>(AdapterOfWindow(spin)), nullptr) << "the up-down is adapted";
  RECT r;
  GetWindowRect(spin, &r);
  const POINT up{(r.left + r.right) / 2 + 1, r.top + (r.bottom - r.top) / 4};
  const POINT away{GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1};
  auto look = [&] { return captureScreenOf(spin); };
  moveMouse(away);
  pumpFor(150);
  const Image normal = look();
  moveMouse(up);
  ASSERT_TRUE(pumpUntil([&] { return differingPixels(look(), normal) != 0; })) << "hot under the mouse";
  pumpFor(150);
  const Image hovered = look();
  const struct {
    const char* name;
    std::function<void()> take;
  } ways[] = {
      {"the program's own window", [&] { SetCapture(dialog.Wnd()); }},
      {"a modal box", [&] { answeringMessageBoxes(IDOK, [&] { MessageBoxW(dialog.Wnd(), L"Эфир", L"Эфир", MB_OK); }); }},
  };
  for (const auto& way : ways) {
    moveMouse(up);
    pumpUntil([&] { return differingPixels(look(), hovered) == 0; });
    dragMouse(up, up, 1, true);
    if (!pumpUntil([&] { return differingPixels(look(), hovered) != 0; })) {
      ADD_FAILURE() << way.name << ": not pressed first";
      releaseMouse(up);
      continue;
    }
    way.take();
    EXPECT_TRUE(pumpUntil([&] { return differingPixels(look(), hovered) == 0; }))
        << way.name << ": still pressed while the button is held, " << differingPixels(look(), hovered) << " px";
    releaseMouse(away);
    if (GetCapture() == dialog.Wnd()) ReleaseCapture();
    pumpFor(100);
    moveMouse(up);
    EXPECT_TRUE(pumpUntil([&] { return differingPixels(look(), hovered) == 0; }))
        << way.name << ": pressed again under the mouse afterwards, " << differingPixels(look(), hovered) << " px";
    moveMouse(away);
  }
}

// A skin whose form shows another face while another window is active. A skinned form holding
// the controls that show its face through themselves, made active and inactive by real clicks
// (on the form, on another form of the program, on another program's window): the form and
// every such control show the one state's face, as a fresh form shown in that state does.
class ActivationFaces : public UiTest {
 protected:
  static constexpr TColor kInactiveFace = 0x3870A8;
  void SetUp() override {
    UiTest::SetUp();
    skin = std::make_unique<DialogSkin>(LitLooksSkin(kInactiveFace));
    skin->Name(ThirdCheckBoxes, "TLitButton");
    skin->Name(ThirdGroupBoxes, "TLitGroupBox");
    other = std::make_unique<OtherProgramsWindow>(RECT{1120, 8, 1270, 78});
    elsewhere = ShowFormInFront(1120, 400, 140, 80);
  }
  void TearDown() override {
    elsewhere->Free();
    other.reset();
    skin.reset();
    UiTest::TearDown();
  }

  static TForm* ShowFilledForm(TFormBorderStyle border, int left, int top) {
    auto* form = efir::Construct<TForm>(nullptr);
    form->SetBorderStyle(border);
    form->SetBounds(left, top, 320, 240);
    efir::Place(new TLitButton(form, BS_AUTOCHECKBOX), form, 10, 10, 150, 22)->SetCaption("Эфир");
    efir::Place(new TLitButton(form, BS_AUTORADIOBUTTON), form, 10, 40, 150, 22)->SetCaption("Эфир");
    efir::Place(new TLitGroupBox(form), form, 10, 70, 220, 70)->SetCaption("Эфир");
    efir::Place(new TLabel(form), form, 10, 150, 120, 20)->SetCaption("Эфир");
    ShowWithControlAdapter(form);
    return form;
  }
  static Image ClientLook(TForm* form) {
    const POINT origin = form->ClientToScreen({0, 0});
    return captureScreen({origin.x, origin.y, origin.x + form->ClientWidth(), origin.y + form->ClientHeight()});
  }
  static POINT OnClient(TForm* form) { return form->ClientToScreen({form->ClientWidth() - 20, form->ClientHeight() - 20}); }
  // A fresh form of the same kind shown in front, its client read; for the inactive state made
  // inactive by a click on another program's window and painted whole in that state.
  Image FreshLook(TFormBorderStyle border, bool active) {
    TForm* fresh = ShowFilledForm(border, 560, 300);
    if (!active) {
      clickMouse(centre(other->Rect()));
      pumpUntil([&] { return GetForegroundWindow() == other->window(); });
      RedrawWindow(fresh->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    pumpFor(150);
    const Image look = ClientLook(fresh);
    fresh->Free();
    pumpFor(100);
    return look;
  }

  std::unique_ptr<DialogSkin> skin;
  std::unique_ptr<OtherProgramsWindow> other;
  TForm* elsewhere = nullptr;
};

TEST_F(ActivationFaces, TheFormAndItsSeeThroughControlsShowOneStatesFace) {
  ASSERT_NE(other->window(), nullptr) << "another program's window";
  for (TFormBorderStyle border : {bsNone, bsSingle}) {
    SCOPED_TRACE(border == bsNone ? "borderless" : "bordered");
    const Image activeLook = FreshLook(border, true), inactiveLook = FreshLook(border, false);
    ASSERT_NE(differingPixels(activeLook, inactiveLook), 0) << "the two states' faces differ";
    TForm* form = ShowFilledForm(border, 60, 60);
    const struct {
      const char* name;
      POINT click;
      std::function<HWND()> activeAfter;
    } ways[] = {
        {"another form of the program clicked", OnClient(elsewhere), [&] { return elsewhere->Handle(); }},
        {"the form clicked", OnClient(form), [&] { return form->Handle(); }},
        {"another program's window clicked", centre(other->Rect()), [&] { return other->window(); }},
        {"the form clicked again", OnClient(form), [&] { return form->Handle(); }},
    };
    for (const auto& way : ways) {
      clickMouse(way.click);
      pumpUntil([&] { return GetForegroundWindow() == way.activeAfter(); });
      const Image& wanted = way.activeAfter() == form->Handle() ? activeLook : inactiveLook;
      EXPECT_TRUE(pumpUntil([&] { return differingPixels(ClientLook(form), wanted) == 0; }))
          << way.name << ": " << differingPixels(ClientLook(form), wanted) << " px unlike a fresh form in that state";
    }
    form->Free();
    pumpFor(100);
  }
}

}  // namespace
}  // namespace efir::test
