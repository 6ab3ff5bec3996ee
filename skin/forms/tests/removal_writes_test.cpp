// What a program writes into its controls by messages and window calls rather than by
// properties (margins, style bits, the visual style, list colours the skin does not set, the
// hint switch, its own message handler on the form), before the skin comes, while it is on,
// after a turn of its colours and after a switch to another skin: once the skin goes each
// control is as its never-skinned twin given the same writes in the same order, in what the
// program reads back and on the screen.
#include <gtest/gtest.h>

#include <commctrl.h>

#include <cwchar>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "framework/controls/forms.h"
#include "framework/controls/stdctrls.h"
#include "framework/tests/ui_fixture.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_manager.h"
#include "skin/engine/manager/skin_third_party.h"
#include "framework/controls/speed_button.h"
#include "skin/forms/adapters/window_adapter.h"
#include "skin/forms/controls/control_adapter.h"
#include "skin/forms/provider/skin_provider.h"
#include "skin/forms/tests/dialog_fixtures.h"
#include "skin/forms/tests/system_window.h"
#include "skin/forms/tests/template_dialog.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

class TBrkListView : public TSystemWindow {
 public:
  explicit TBrkListView(TComponent* owner) : TSystemWindow(owner, WC_LISTVIEWW, LVS_REPORT, WS_EX_CLIENTEDGE) {}
};
class TBrkTreeView : public TSystemWindow {
 public:
  explicit TBrkTreeView(TComponent* owner)
      : TSystemWindow(owner, WC_TREEVIEWW, TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT, WS_EX_CLIENTEDGE) {}
};
class TBrkListBox : public TSystemWindow {
 public:
  explicit TBrkListBox(TComponent* owner) : TSystemWindow(owner, L"LISTBOX", LBS_NOTIFY | WS_VSCROLL, WS_EX_CLIENTEDGE) {}
};

// The window's own values the program reads back: its style bits, its list colours, its
// margins, and the properties the window holds (the visual style's names are among them).
std::string WindowValues(HWND wnd, const std::vector<UINT>& gets) {
  std::ostringstream text;
  text << std::hex << "style " << (GetWindowLongPtrW(wnd, GWL_STYLE) & ~WS_VISIBLE) << " ex "
       << GetWindowLongPtrW(wnd, GWL_EXSTYLE);
  for (UINT get : gets) text << ' ' << get << '=' << SendMessageW(wnd, get, 0, 0);
  std::vector<std::wstring> props;
  EnumPropsExW(
      wnd,
      [](HWND, LPWSTR name, HANDLE data, ULONG_PTR list) -> BOOL {
        std::wstring entry;
        if (IS_INTRESOURCE(name)) {
          wchar_t atom[128] = L"";
          GlobalGetAtomNameW(static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name)), atom, 128);
          entry = atom;
        } else {
          entry = name;
        }
        // The visual style's names are atoms; its theme is a handle of each window's own.
        wchar_t value[32] = L"";
        if (entry != L"ux_theme") swprintf(value, 32, L"%llx", static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(data)));
        reinterpret_cast<std::vector<std::wstring>*>(list)->push_back(entry + L"=" + value);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&props));
  for (const std::wstring& p : props)
    if (p.find(L"ux") != std::wstring::npos || p.find(L"Theme") != std::wstring::npos ||
        p.find(L"theme") != std::wstring::npos)
      text << " prop " << std::string(p.begin(), p.end());
  return text.str();
}

void Frame(HWND wnd) {
  SetWindowPos(wnd, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void ExStyle(HWND wnd, LONG_PTR add, LONG_PTR remove) {
  SetWindowLongPtrW(wnd, GWL_EXSTYLE, (GetWindowLongPtrW(wnd, GWL_EXSTYLE) | add) & ~remove);
  Frame(wnd);
}

void Style(HWND wnd, LONG_PTR add, LONG_PTR remove) {
  SetWindowLongPtrW(wnd, GWL_STYLE, (GetWindowLongPtrW(wnd, GWL_STYLE) | add) & ~remove);
  Frame(wnd);
}

// A kind, and what the program writes into it at each of four moments.
struct Kind {
  const char* Name;
  std::function<TWinControl*(TForm*)> Make;
  std::function<void(HWND)> Before, While, AfterTurn, AfterSwitch;
  std::vector<UINT> Gets;
};

void AddItems(HWND wnd, const std::string& kind) {
  if (kind.rfind("list view", 0) == 0) {
    LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 60, const_cast<wchar_t*>(L"Эфир")};
    SendMessageW(wnd, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    LVITEMW item{LVIF_TEXT, 0, 0, 0, 0, const_cast<wchar_t*>(L"Радио")};
    SendMessageW(wnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  } else if (kind.rfind("tree", 0) == 0) {
    TVINSERTSTRUCTW insert{};
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT;
    insert.item.pszText = const_cast<wchar_t*>(L"Радио");
    auto root = reinterpret_cast<HTREEITEM>(SendMessageW(wnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    insert.hParent = root;
    insert.item.pszText = const_cast<wchar_t*>(L"Эфир");
    SendMessageW(wnd, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
    SendMessageW(wnd, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
  } else if (kind.rfind("list box", 0) == 0) {
    SendMessageW(wnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"Радио"));
  }
}

void Margins(HWND w, int left, int right) {
  SendMessageW(w, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(left, right));
}
void Nothing(HWND) {}

// Style bits and list colours: the skin writes none of them (the edit's and memo's style bits
// are among the measures' below).
std::vector<Kind> StyleAndColourKinds() {
  return {
      {"list view: the text's back colour, the outline colour, its frame", [](TForm* f) { return new TBrkListView(f); },
       [](HWND w) { SendMessageW(w, LVM_SETTEXTBKCOLOR, 0, 0xD0FFE0); },
       [](HWND w) {
         SendMessageW(w, LVM_SETTEXTBKCOLOR, 0, 0xFFE0D0);
         SendMessageW(w, LVM_SETOUTLINECOLOR, 0, 0x0000C0);
       },
       [](HWND w) { SendMessageW(w, LVM_SETOUTLINECOLOR, 0, 0x00C000); }, [](HWND w) { ExStyle(w, 0, WS_EX_CLIENTEDGE); },
       {LVM_GETBKCOLOR, LVM_GETTEXTBKCOLOR, LVM_GETTEXTCOLOR, LVM_GETOUTLINECOLOR}},
      {"tree: line and text colours, the indent, a style bit", [](TForm* f) { return new TBrkTreeView(f); },
       [](HWND w) { SendMessageW(w, TVM_SETLINECOLOR, 0, 0x00A000); },
       [](HWND w) { SendMessageW(w, TVM_SETTEXTCOLOR, 0, 0xA00000); },
       [](HWND w) { SendMessageW(w, TVM_SETLINECOLOR, 0, 0x0000A0); },
       [](HWND w) {
         SendMessageW(w, TVM_SETINDENT, 30, 0);
         Style(w, 0, TVS_HASLINES);
       },
       {TVM_GETBKCOLOR, TVM_GETTEXTCOLOR, TVM_GETLINECOLOR, TVM_GETINDENT}},
      {"list box: its frame's style bits", [](TForm* f) { return new TBrkListBox(f); }, Nothing,
       [](HWND w) { ExStyle(w, 0, WS_EX_CLIENTEDGE); }, [](HWND w) { Style(w, WS_BORDER, 0); }, Nothing, {}},
  };
}

// Measures the program gives the window by message: an edit's and a memo's margins, a list
// box's item height; and the edit's and memo's style bits.
std::vector<Kind> MeasureKinds() {
  return {
      {"edit: margins, its style bits", [](TForm* f) { return new TEdit(f); }, [](HWND w) { Margins(w, 2, 2); },
       [](HWND w) {
         Margins(w, 12, 6);
         ExStyle(w, 0, WS_EX_CLIENTEDGE);
       },
       [](HWND w) { Style(w, ES_RIGHT, 0); }, [](HWND w) { Margins(w, 9, 3); }, {EM_GETMARGINS}},
      {"memo: margins", [](TForm* f) { return new TMemo(f); }, [](HWND w) { Margins(w, 4, 4); },
       [](HWND w) { Margins(w, 14, 2); }, Nothing, Nothing, {EM_GETMARGINS}},
      {"memo: a read-only bit, its frame's style bits", [](TForm* f) { return new TMemo(f); }, Nothing,
       [](HWND w) { ExStyle(w, 0, WS_EX_CLIENTEDGE); }, [](HWND w) { SendMessageW(w, EM_SETREADONLY, TRUE, 0); },
       [](HWND w) { ExStyle(w, WS_EX_STATICEDGE, 0); }, {}},
      {"list box: the item height", [](TForm* f) { return new TBrkListBox(f); },
       [](HWND w) { SendMessageW(w, LB_SETITEMHEIGHT, 0, 18); }, Nothing, Nothing,
       [](HWND w) { SendMessageW(w, LB_SETITEMHEIGHT, 0, 22); }, {LB_GETITEMHEIGHT}},
  };
}

// The visual style the program names for the window, before the skin and while it is on.
std::vector<Kind> VisualStyleKinds() {
  return {
      {"list view: the visual style", [](TForm* f) { return new TBrkListView(f); },
       [](HWND w) { SetWindowThemeBound(w, L"Explorer", nullptr); }, Nothing,
       [](HWND w) { SetWindowThemeBound(w, L"ItemsView", nullptr); }, Nothing, {}},
      {"tree: the visual style", [](TForm* f) { return new TBrkTreeView(f); }, Nothing,
       [](HWND w) { SetWindowThemeBound(w, L"Explorer", nullptr); }, Nothing, Nothing, {}},
  };
}

class RemovalWrites : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    MakeSkin();
    WriteSkinFolder(efir::GetCurrentDir() + "\\dialog_skins\\OtherSkinR",
                    {{"Options.dat", "[GLOBALINFO]\r\nCOLOR=0x204060\r\nFONTCOLOR=0x00FFFF\r\n[FORM]\r\nCOLOR=0x204060\r\n"
                                     "FONTCOLOR=0x00FFFF\r\n[EDIT]\r\nCOLOR=0x403020\r\nFONTCOLOR=0x00FFFF\r\n"}});
    form = efir::Construct<TForm>(nullptr);
    form->SetBorderStyle(bsNone);
  }
  // `framed`: the form's frame is the dialogs' rim, whose corners the skin cuts off the window.
  void MakeSkin(bool framed = false) {
    skin.reset();
    SkinExtras extras = ControlSkinExtras();
    extras.Sections += "[FORM]\r\nCOLOR=" + Hex(dlg::Face) + "\r\nFONTCOLOR=" + Hex(dlg::Ink) + "\r\n";
    if (framed) extras.Sections += "BORDERSMASK=!DLGFRAME.BMP!1!0!0!4!4!4!4\r\n";
    skin = std::make_unique<DialogSkin>(extras);
  }
  void TearDown() override {
    form->Free();
    skin.reset();
    UiTest::TearDown();
  }
  void Name(int list, const std::string& className) { skin->Name(list, className); }
  void Skin() { ShowControlsSkinned(form); }
  void ExpectEachAsItsTwin(const std::vector<Kind>& kinds);

  std::unique_ptr<DialogSkin> skin;
  TForm* form = nullptr;
};

// Each kind above its never-skinned twin; the same writes to both at each moment: before the
// skin, while it is on, after its colours turned, after a switch to another skin; then the skin
// goes, and each reads back and shows as its twin.
void RemovalWrites::ExpectEachAsItsTwin(const std::vector<Kind>& kinds) {
  Name(ThirdEdits, "TEdit\r\nTMemo\r\nTBrkListBox");
  Name(ThirdListViews, "TBrkListView");
  Name(ThirdTreeViews, "TBrkTreeView");
  constexpr int width = 110;
  form->SetBounds(20, 20, 8 + (width + 6) * static_cast<int>(kinds.size()), 160);
  struct Pair {
    TWinControl* adapted;
    TWinControl* twin;
  };
  std::vector<Pair> pairs;
  for (size_t i = 0; i < kinds.size(); ++i) {
    const int left = 4 + (width + 6) * static_cast<int>(i);
    Pair pair{efir::Place(kinds[i].Make(form), form, left, 4, width, 70),
              efir::Place(kinds[i].Make(form), form, left, 80, width, 70)};
    pair.twin->SetTag(-98);  // never adapted
    for (TWinControl* c : {pair.adapted, pair.twin}) {
      c->SetTabStop(false);
      c->SetText("Эфир");
    }
    pairs.push_back(pair);
  }
  // Every control has its properties before any window is made: the first one made makes the
  // form's, and the form's makes all its children's, the later pairs' with them.
  for (size_t i = 0; i < kinds.size(); ++i)
    for (TWinControl* c : {pairs[i].adapted, pairs[i].twin}) {
      c->HandleNeeded();
      AddItems(c->Handle(), kinds[i].Name);
      kinds[i].Before(c->Handle());
    }
  Skin();
  for (size_t i = 0; i < kinds.size(); ++i)
    ASSERT_NE(AdapterOfWindow(pairs[i].adapted->Handle()), nullptr) << kinds[i].Name;
  auto each = [&](auto write) {
    for (size_t i = 0; i < kinds.size(); ++i)
      for (TWinControl* c : {pairs[i].adapted, pairs[i].twin}) write(kinds[i], c->Handle());
    pumpFor(80);
  };
  each([](const Kind& k, HWND w) { k.While(w); });
  skin->manager->SetHueOffset(120);
  pumpFor(150);
  each([](const Kind& k, HWND w) { k.AfterTurn(w); });
  skin->manager->SetSkinName("OtherSkinR");
  pumpFor(150);
  each([](const Kind& k, HWND w) { k.AfterSwitch(w); });
  skin->manager->SetActive(false);
  pumpFor(200);
  for (size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(kinds[i].Name);
    EXPECT_EQ(WindowValues(pairs[i].adapted->Handle(), kinds[i].Gets), WindowValues(pairs[i].twin->Handle(), kinds[i].Gets));
    const int diff = differingPixels(captureScreenOf(pairs[i].adapted->Handle()), captureScreenOf(pairs[i].twin->Handle()));
    EXPECT_EQ(diff, 0) << "on the screen";
    if (diff) {
      savePng(captureScreenOf(pairs[i].adapted->Handle()), std::string("probe-removal-") + kinds[i].Name + ".png");
      savePng(captureScreenOf(pairs[i].twin->Handle()), std::string("probe-removal-twin-") + kinds[i].Name + ".png");
    }
  }
}

TEST_F(RemovalWrites, StyleBitsAndListColoursTheProgramWroteAreItsAfterTheSkinGoes) {
  ExpectEachAsItsTwin(StyleAndColourKinds());
}

TEST_F(RemovalWrites, MeasuresTheProgramGaveByMessageAreItsAfterTheSkinGoes) {
  ExpectEachAsItsTwin(MeasureKinds());
}

// The last name is given while the skin is on: a name given before it cannot be read back from
// the window (the skin's blank name replaced it), and is not given back.
TEST_F(RemovalWrites, TheVisualStyleTheProgramNamedIsItsAfterTheSkinGoes) {
  ExpectEachAsItsTwin(VisualStyleKinds());
}

// The hint switch of the parent, flipped both ways before the skin and while it is on, and the
// program's own message handlers put over the skin's while it is on (the form's, a speed
// button's): after the skin goes, after the speed button's skinning ends and after the skin's
// provider is freed, each is the program's.
TEST_F(RemovalWrites, TheHintSwitchAndTheFormsOwnHandlerAreTheProgramsAfterTheSkinGoes) {
  Name(ThirdEdits, "TEdit");
  form->SetBounds(20, 20, 300, 120);
  TEdit* edits[2] = {efir::Place(new TEdit(form), form, 10, 10, 120, 24), efir::Place(new TEdit(form), form, 10, 50, 120, 24)};
  edits[1]->SetTag(-98);
  for (TEdit* e : edits) {
    e->SetShowHint(true);
    e->SetParentShowHint(true);
  }
  const TWndMethod original = form->WindowProc();
  Skin();
  for (TEdit* e : edits) e->SetParentShowHint(false);
  for (TEdit* e : edits) e->SetShowHint(false);
  for (TEdit* e : edits) e->SetParentShowHint(true);
  int heard = 0;
  const TWndMethod previous = form->WindowProc();
  form->SetWindowProc([previous, &heard](TMessage& m) {
    if (m.Msg == WM_APP + 7) ++heard;
    previous(m);
  });
  SendMessageW(form->Handle(), WM_APP + 7, 0, 0);
  ASSERT_EQ(heard, 1) << "the program's handler hears while the skin is on";
  auto* speed = efir::Place(new TSpeedButton(form), form, 150, 10, 30, 30);
  const TWndMethod speedOriginal = speed->WindowProc();
  TsSkinProvider* provider = ProviderOfForm(form);
  ASSERT_NE(provider, nullptr);
  provider->ControlAdapter()->AddGraphicControl(speed);
  ASSERT_EQ(SendSkinCommandToControl(speed, SKC_ISSKINNED), 1);
  int speedHeard = 0;
  const TWndMethod speedSkinned = speed->WindowProc();
  speed->SetWindowProc([speedSkinned, &speedHeard](TMessage& m) {
    if (m.Msg == WM_APP + 7) ++speedHeard;
    speedSkinned(m);
  });
  provider->ControlAdapter()->ClearItems();
  EXPECT_NE(SendSkinCommandToControl(speed, SKC_ISSKINNED), 1) << "the speed button's skinning has ended";
  TMessage toSpeed{WM_APP + 7, 0, 0, 0};
  speed->WindowProc()(toSpeed);
  EXPECT_EQ(speedHeard, 1) << "the program's handler of the speed button hears after its skinning ended";
  speed->SetWindowProc(speedOriginal);
  skin->manager->SetActive(false);
  pumpFor(150);
  EXPECT_EQ(edits[0]->ParentShowHint(), edits[1]->ParentShowHint());
  EXPECT_EQ(edits[0]->ShowHint(), edits[1]->ShowHint());
  SendMessageW(form->Handle(), WM_APP + 7, 0, 0);
  EXPECT_EQ(heard, 2) << "the program's handler hears after the skin went";
  // The skin's provider freed by the program: the handler the program put over it stays.
  for (int i = form->ComponentCount() - 1; i >= 0; --i)
    if (auto* provider = dynamic_cast<TsSkinProvider*>(form->Components(i))) provider->Free();
  pumpFor(50);
  SendMessageW(form->Handle(), WM_APP + 7, 0, 0);
  EXPECT_EQ(heard, 3) << "the program's handler hears after the provider went";
  form->SetWindowProc(original);
}

// The program's handler put over an adapted control's while the skin is on hears after the
// skin goes, once a message, with the adapter's gone from the chain: on a control whose window
// stayed, and on one whose window was made again meanwhile (its adapter let go of a window
// gone).
TEST_F(RemovalWrites, TheProgramsHandlerOverAnAdaptedControlHearsAfterTheSkinGoes) {
  Name(ThirdEdits, "TEdit");
  form->SetBounds(20, 20, 300, 120);
  TEdit* edits[2] = {efir::Place(new TEdit(form), form, 10, 10, 120, 24), efir::Place(new TEdit(form), form, 10, 50, 120, 24)};
  const TWndMethod originals[2] = {edits[0]->WindowProc(), edits[1]->WindowProc()};
  Skin();
  int heard[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(AdapterOfWindow(edits[i]->Handle()), nullptr);
    const TWndMethod skinned = edits[i]->WindowProc();
    int* count = &heard[i];
    edits[i]->SetWindowProc([skinned, count](TMessage& m) {
      if (m.Msg == WM_APP + 7) ++*count;
      skinned(m);
    });
  }
  edits[1]->RecreateWnd();
  pumpFor(80);
  skin->manager->SetActive(false);
  pumpFor(150);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i == 0 ? "its window stayed" : "its window made again");
    EXPECT_EQ(AdapterOfWindow(edits[i]->Handle()), nullptr);
    EXPECT_NE(SendSkinCommandToControl(edits[i], SKC_ISSKINNED), 1) << "the adapter passes on";
    SendMessageW(edits[i]->Handle(), WM_APP + 7, 0, 0);
    EXPECT_EQ(heard[i], 1) << "the program's handler hears, once";
    edits[i]->SetText("Радио");
    EXPECT_EQ(edits[i]->Text(), "Радио") << "the control's own handling answers";
  }
  for (int i = 0; i < 2; ++i) edits[i]->SetWindowProc(originals[i]);
}

// A form's own writes of its window: the region it gives the window and its system menu bit,
// by its border icons or by the style itself. The program may write them before the skin, while
// it is on, after a turn of its colours and after a switch to another skin.
struct FormKind {
  const char* Name;
  std::function<void(TForm*)> Before, While, AfterTurn, AfterSwitch;
};

// The shapes a program cuts its form to: wholly inside the window, so that the frame's corners
// the skin cuts away are the program's too.
void Rounded(TForm* f) { SetWindowRgn(f->Handle(), CreateRoundRectRgn(0, 0, f->Width() - 6, f->Height() - 4, 40, 40), TRUE); }
void Notched(TForm* f) {
  HRGN shape = CreateRectRgn(0, 0, f->Width(), f->Height());
  HRGN notch = CreateRectRgn(f->Width() - 50, 0, f->Width(), 30);
  CombineRgn(shape, shape, notch, RGN_DIFF);
  DeleteObject(notch);
  SetWindowRgn(f->Handle(), shape, TRUE);
}
void Whole(TForm* f) { SetWindowRgn(f->Handle(), nullptr, TRUE); }
void NoWrite(TForm*) {}
void SysMenuBit(TForm* f, bool on) {
  const LONG_PTR style = GetWindowLongPtrW(f->Handle(), GWL_STYLE);
  SetWindowLongPtrW(f->Handle(), GWL_STYLE, on ? style | WS_SYSMENU : style & ~static_cast<LONG_PTR>(WS_SYSMENU));
  Frame(f->Handle());
}

std::vector<FormKind> FormWriteKinds() {
  return {
      {"a region given before the skin", Rounded, NoWrite, NoWrite, NoWrite},
      {"a region given while the skin is on", NoWrite, Notched, NoWrite, NoWrite},
      {"one region before, another after the turn", Rounded, NoWrite, Notched, NoWrite},
      {"a region before, the whole window again while the skin is on", Notched, Whole, NoWrite, NoWrite},
      {"a region given after the switch, none before", NoWrite, NoWrite, NoWrite, Rounded},
      {"border icons without the system menu while the skin is on", NoWrite,
       [](TForm* f) { f->SetBorderIcons(0); }, NoWrite, NoWrite},
      {"border icons without, then with the system menu", [](TForm* f) { f->SetBorderIcons(biMinimize); },
       NoWrite, [](TForm* f) { f->SetBorderIcons(biSystemMenu | biMinimize); }, NoWrite},
      {"the system menu bit set by the style while the skin is on", [](TForm* f) { f->SetBorderIcons(0); },
       [](TForm* f) { SysMenuBit(f, true); }, NoWrite, NoWrite},
      {"the system menu bit cleared by the style before the skin", [](TForm* f) { SysMenuBit(f, false); }, NoWrite,
       NoWrite, NoWrite},
  };
}

// Two regions alike, or both windows whole.
bool SameShape(HWND a, HWND b) {
  HRGN ra = CreateRectRgn(0, 0, 0, 0), rb = CreateRectRgn(0, 0, 0, 0);
  const int ka = GetWindowRgn(a, ra), kb = GetWindowRgn(b, rb);
  const bool same = (ka == ERROR && kb == ERROR) || (ka != ERROR && kb != ERROR && EqualRgn(ra, rb));
  DeleteObject(ra);
  DeleteObject(rb);
  return same;
}

// Each kind on a bordered form beside its never-skinned twin, the same writes to both at each
// moment; once the skin goes each form reads back as its twin (style, region) and, in front,
// shows as its twin does in front.
TEST_F(RemovalWrites, TheRegionAndSystemMenuTheProgramGaveItsFormAreItsAfterTheSkinGoes) {
  for (const FormKind& kind : FormWriteKinds()) {
    SCOPED_TRACE(kind.Name);
    MakeSkin(true);
    TForm* pair[2] = {efir::Construct<TForm>(nullptr), efir::Construct<TForm>(nullptr)};
    pair[1]->SetTag(-98);  // never skinned
    for (int i = 0; i < 2; ++i) {
      pair[i]->SetBorderStyle(bsSingle);
      pair[i]->SetCaption("Эфир");
      pair[i]->SetBounds(40 + 260 * i, 60, 240, 160);
      pair[i]->HandleNeeded();
      kind.Before(pair[i]);
    }
    for (TForm* f : pair) f->Show();
    pumpFor(100);
    ASSERT_NE(ProviderOfForm(pair[0]), nullptr);
    ASSERT_EQ(ProviderOfForm(pair[1]), nullptr);
    ASSERT_FALSE(SameShape(pair[0]->Handle(), pair[1]->Handle())) << "the skin cuts the frame's corners off";
    auto each = [&](const std::function<void(TForm*)>& write) {
      for (TForm* f : pair) write(f);
      pumpFor(80);
    };
    each(kind.While);
    skin->manager->SetHueOffset(120);
    pumpFor(150);
    each(kind.AfterTurn);
    skin->manager->SetSkinName("OtherSkinR");
    pumpFor(150);
    each(kind.AfterSwitch);
    skin->manager->SetActive(false);
    pumpFor(200);
    auto style = [](TForm* f) { return GetWindowLongPtrW(f->Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(WS_VISIBLE); };
    EXPECT_EQ(style(pair[0]) & WS_SYSMENU, style(pair[1]) & WS_SYSMENU);
    EXPECT_EQ(style(pair[0]), style(pair[1]));
    EXPECT_TRUE(SameShape(pair[0]->Handle(), pair[1]->Handle())) << "the window region";
    Image shown[2];
    for (int i = 0; i < 2; ++i) {
      SetForegroundWindow(pair[i]->Handle());
      pumpFor(120);
      shown[i] = captureScreenOf(pair[i]->Handle());
    }
    const int diff = differingPixels(shown[0], shown[1]);
    EXPECT_EQ(diff, 0) << "on the screen";
    if (diff) {
      savePng(shown[0], std::string("probe-removal-form-") + kind.Name + ".png");
      savePng(shown[1], std::string("probe-removal-form-twin-") + kind.Name + ".png");
    }
    for (TForm* f : pair) f->Free();
  }
}

// A standard dialog of the program's, given a region as it starts or while the skin is on (the
// skin then cuts its own again): once the skin goes it has the program's region, as a twin made
// after the skin went and given the same region at the same steps.
TEST_F(RemovalWrites, TheRegionTheProgramGaveItsDialogIsItsAfterTheSkinGoes) {
  auto rounded = [](HWND wnd) {
    RECT r;
    GetWindowRect(wnd, &r);
    SetWindowRgn(wnd, CreateRoundRectRgn(0, 0, r.right - r.left - 6, r.bottom - r.top - 4, 40, 40), TRUE);
  };
  for (const bool atStart : {true, false}) {
    SCOPED_TRACE(atStart ? "given as it starts" : "given while the skin is on");
    MakeSkin();
    auto make = [&] { return std::make_unique<TemplateDialog>(std::vector<TemplateItem>{}, 200, 120, atStart ? std::function<void(HWND)>(rounded) : std::function<void(HWND)>()); };
    auto cutAgain = [](HWND wnd) {
      RedrawWindow(wnd, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
      pumpFor(50);
    };
    std::unique_ptr<TemplateDialog> skinned = make();
    pumpFor(100);
    ASSERT_NE(AdapterOfWindow(skinned->Wnd()), nullptr);
    if (!atStart) rounded(skinned->Wnd());
    cutAgain(skinned->Wnd());
    skin->manager->SetActive(false);
    pumpFor(150);
    std::unique_ptr<TemplateDialog> twin = make();
    pumpFor(100);
    ASSERT_EQ(AdapterOfWindow(twin->Wnd()), nullptr);
    if (!atStart) rounded(twin->Wnd());
    cutAgain(twin->Wnd());
    EXPECT_TRUE(SameShape(skinned->Wnd(), twin->Wnd())) << "the window region";
  }
}

}  // namespace
}  // namespace efir::test
