// Skinned scroll bars, edits, list boxes and combo boxes on real windows: a dialog made from
// a template is skinned by the hook under the synthetic scroll skin, and its children are
// driven by sent mouse messages and the cursor as a user's mouse would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <iterator>
#include <string>
#include <vector>

#include "skin/forms/controls/combo_wnd.h"
#include "skin/forms/dialogs/dialog_children.h"
#include "skin/forms/scroll/scroll_engine.h"
#include "skin/forms/provider/skin_hook.h"
#include "skin/forms/tests/scroll_skin_fixture.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

namespace efir::test {
namespace {

namespace ss = scrollskin;

// Control ids given to the template's items, so GetDlgItem can find each child once
// CreateDialogIndirectParamW has built the dialog.
constexpr int kListId = 100, kBarId = 101, kEditId = 102, kComboId = 103, kGripId = 104;

// A dialog template in memory: the dialog and its items, as CreateDialogIndirect reads it.
class DialogTemplate {
 public:
  // Header order is style, extended style, item count, x, y, cx, cy, then the menu, class and
  // title arrays. Each array here is a single zero WORD, which the format reads as "none" or
  // "default".
  DialogTemplate(DWORD style, short cx, short cy) {
    Align();
    Put<DWORD>(style);
    Put<DWORD>(0);
    // Remembers which word holds the item count, so each Item call can raise it where it sits.
    countAt_ = words_.size();
    Put<WORD>(0);
    for (short v : {short{10}, short{10}, cx, cy}) Put<short>(v);
    Put<WORD>(0);  // no menu
    Put<WORD>(0);  // the standard class
    Put<WORD>(0);  // no title
  }
  // Adds the fixed item fields, then 0xFFFF followed by the class atom, then empty text and no
  // creation data. WS_CHILD | WS_VISIBLE are forced on, so callers pass only the control's own
  // style bits.
  void Item(WORD classAtom, DWORD style, short x, short y, short cx, short cy, WORD id) {
    // The template requires each item to start on a DWORD boundary. Padding to an even count of
    // WORDs gives that, measured from the start of the buffer.
    Align();
    Put<DWORD>(style | WS_CHILD | WS_VISIBLE);
    Put<DWORD>(0);
    for (short v : {x, y, cx, cy}) Put<short>(v);
    Put<WORD>(id);
    Put<WORD>(0xFFFF);
    Put<WORD>(classAtom);
    Put<WORD>(0);  // no text
    Put<WORD>(0);  // no creation data
    // Without this the dialog would be created with no children, since the count in the header
    // starts at zero.
    ++words_[countAt_];
  }
  const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(words_.data()); }

 private:
  // Splits a value into WORDs in memory order. A DWORD becomes two words and a short or WORD
  // becomes one, so only types of even size fit.
  template <class T>
  void Put(T value) {
    WORD parts[sizeof(T) / 2];
    memcpy(parts, &value, sizeof value);
    words_.insert(words_.end(), parts, parts + sizeof(T) / 2);
  }
  void Align() {
    if (words_.size() % 2) words_.push_back(0);
  }
  std::vector<WORD> words_;
  size_t countAt_ = 0;
};

// Returning TRUE for WM_INITDIALOG lets the dialog manager set the default focus. Every other
// message is left to the default dialog handling.
INT_PTR CALLBACK PlainDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// What reached the window's own procedure, under the adapter.
struct Received {
  // Taken from WM_VSCROLL's wParam: LOWORD is the scroll code and HIWORD the position.
  std::vector<std::pair<WORD, WORD>> Scrolls;  // code, position
  std::vector<UINT_PTR> Timers;
  // The adapter's former PrevWndProc, which CountingProc forwards to so the list still behaves
  // normally.
  WNDPROC Previous = nullptr;
};
Received* received = nullptr;

// Spliced between the adapter and the list's own procedure. It records only what the adapter lets
// through, then passes every message on unchanged.
LRESULT CALLBACK CountingProc(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (received && msg == WM_VSCROLL) received->Scrolls.push_back({LOWORD(wParam), HIWORD(wParam)});
  if (received && msg == WM_TIMER) received->Timers.push_back(wParam);
  return CallWindowProcW(received->Previous, wnd, msg, wParam, lParam);
}

// Client-area mouse messages carry client coordinates, while the non-client ones sent through
// pointParam carry screen coordinates. This converts a screen point for the former.
LPARAM ClientParam(HWND wnd, POINT screen) {
  ScreenToClient(wnd, &screen);
  return MAKELPARAM(screen.x, screen.y);
}

class ScrollAdapterTest : public ::testing::Test {
 protected:
  // Skinning is started and the skin loaded before the dialog exists, so the hook adapts the
  // children as CreateDialogIndirectParamW makes them.
  void SetUp() override {
    StartWindowSkinning();
    manager = std::make_unique<TsSkinManager>(nullptr);
    manager->SetSkinDirectory(ss::WriteScrollSkin());
    manager->SetSkinName("Scrolls");
    ASSERT_TRUE(manager->LoadedSkin.Active);
    DialogTemplate t(DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 260, 170);
    t.Item(0x0083, LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER, 8, 8, 110, 120, kListId);
    t.Item(0x0084, SBS_VERT, 130, 8, 10, 80, kBarId);
    t.Item(0x0081, ES_AUTOHSCROLL | WS_BORDER, 150, 8, 100, 14, kEditId);
    t.Item(0x0085, CBS_DROPDOWNLIST | WS_VSCROLL, 150, 30, 100, 80, kComboId);
    t.Item(0x0084, SBS_SIZEGRIP, 240, 150, 10, 10, kGripId);
    dialog = CreateDialogIndirectParamW(nullptr, t.Get(), nullptr, PlainDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    list = GetDlgItem(dialog, kListId);
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    // Lets the creation, showing and activation messages run before the adapter is looked up and
    // its chain is changed.
    pumpFor(50);
    // Linked under the adapter: it sees what the adapter passes on to the list's own procedure.
    ASSERT_NE(ListAdapter(), nullptr);
    // Inserts CountingProc below the adapter: the adapter now calls it where it called the list's
    // procedure. `received` is set last, once Previous is ready to forward to.
    counted.Previous = ListAdapter()->PrevWndProc;
    ListAdapter()->PrevWndProc = CountingProc;
    received = &counted;
  }
  void TearDown() override {
    // A test that stops while a part is held would otherwise leave the capture on a window about
    // to be destroyed.
    if (GetCapture()) ReleaseCapture();
    // Puts the adapter's chain back before the dialog is destroyed. A test that has already
    // unhooked the list clears counted.Previous, and that skips this step.
    if (ListAdapter() && counted.Previous) ListAdapter()->PrevWndProc = counted.Previous;
    received = nullptr;
    if (dialog) DestroyWindow(dialog);
    pumpFor(20);
    manager->SetActive(false);
    manager.reset();
  }

  TacScrollWnd* ListAdapter() const { return dynamic_cast<TacScrollWnd*>(AdapterOfWindow(list)); }
  void Fill(int count) {
    // A hundred items are more than the list shows, so the list needs its vertical bar.
    for (int i = 0; i < count; ++i) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"строка"));
  }
  // BarRect gives screen coordinates, the same space that WM_NCHITTEST and SetCursorPos use.
  RECT VertBarOnScreen() const { return ListAdapter()->BarRect(*ListAdapter()->VertBar); }
  // The bar's rectangle inside the window's own picture.
  RECT VertBarInWindow() const {
    RECT bar = VertBarOnScreen(), window;
    GetWindowRect(list, &window);
    OffsetRect(&bar, -window.left, -window.top);
    return bar;
  }
  std::vector<WORD> ScrollCodes() const {
    std::vector<WORD> codes;
    for (auto& s : counted.Scrolls) codes.push_back(s.first);
    return codes;
  }

  std::unique_ptr<TsSkinManager> manager;
  HWND dialog = nullptr, list = nullptr;
  Received counted;
};

// Adapters come from the hook, but a real scroll bar child is left without one. The classifier
// treats only the grip and size-box styles as a size grip.
TEST_F(ScrollAdapterTest, EachChildGetsItsAdapterAndARealScrollBarIsNoSizeGrip) {
  ASSERT_NE(ListAdapter(), nullptr);
  EXPECT_NE(dynamic_cast<TacEditWnd*>(AdapterOfWindow(list)), nullptr) << "list box";
  EXPECT_NE(dynamic_cast<TacEditWnd*>(AdapterOfWindow(GetDlgItem(dialog, kEditId))), nullptr) << "edit";
  EXPECT_NE(dynamic_cast<TacComboBoxWnd*>(AdapterOfWindow(GetDlgItem(dialog, kComboId))), nullptr) << "combo box";
  EXPECT_EQ(AdapterOfWindow(GetDlgItem(dialog, kBarId)), nullptr) << "a real scroll bar keeps its own look";
  const struct {
    DWORD Style;
    DialogChildKind Kind;
  } bars[] = {{SBS_VERT, DialogChildKind::None},
              {SBS_HORZ, DialogChildKind::None},
              {SBS_SIZEGRIP, DialogChildKind::SizeGrip},
              {SBS_SIZEBOX, DialogChildKind::SizeGrip}};
  for (const auto& b : bars) EXPECT_EQ(ClassifyDialogChild("scrollbar", b.Style, true).Kind, b.Kind) << b.Style;
  // Clicking the real bar scrolls nothing of the dialog and does not size it.
  HWND bar = GetDlgItem(dialog, kBarId);
  RECT r;
  GetWindowRect(bar, &r);
  // The real bar is a window of its own, so its centre is in its client area rather than a sizing
  // or scrolling hit.
  EXPECT_EQ(SendMessageW(bar, WM_NCHITTEST, 0, efir::test::pointParam(efir::test::centre(r))), HTCLIENT);
}

// The first check runs before any message is pumped, so the skinned bar must already be in the
// window's picture after Fill.
TEST_F(ScrollAdapterTest, AListBoxShowsTheSkinnedBarAtOnceAndAnswersTheHitTest) {
  // Filled without a message pumped: whatever the list drew of its own bar is painted over.
  Fill(100);
  TacScrollWnd* adapter = ListAdapter();
  ASSERT_NE(adapter, nullptr);
  ASSERT_TRUE(adapter->VertBar->Visible);
  const RECT bar = VertBarInWindow();
  // Each arrow is `arrow` pixels long, so its glyph centre sits arrow/2 inside either end of the
  // bar.
  const int arrow = PlainArrowLength(*adapter->VertBar);
  const int x = (bar.left + bar.right) / 2;
  auto expectBar = [&](const Image& picture, const char* what) {
    SCOPED_TRACE(what);
    EXPECT_EQ(picture.at(bar.left, bar.top), ss::Rim[0]) << "the first arrow's rim";
    EXPECT_EQ(picture.at(x, bar.top + arrow / 2), ss::Glyph[0]) << "its glyph";
    EXPECT_EQ(picture.at(x, bar.bottom - 1 - arrow / 2), ss::Glyph[0]) << "the second arrow's glyph";
    const ThumbSpan thumb = ThumbGeometry(*adapter->VertBar, bar);
    EXPECT_EQ(picture.at(x, thumb.Start + thumb.Size / 2), ss::Thumb) << "the thumb's face";
    // Samples halfway between the thumb's end and the second arrow's start, which is track after
    // the thumb.
    EXPECT_EQ(picture.at(x, (thumb.Start + thumb.Size + bar.bottom - arrow) / 2), ss::Track2) << "the track after it";
  };
  expectBar(captureWindow(list), "at once, in the window");

  SendMessageW(list, LB_SETTOPINDEX, 60, 0);
  const Image moved = captureWindow(list);
  // ReadInfo refreshes the bar's copy of the scroll info, so ThumbGeometry reflects top index 60
  // rather than the old position.
  adapter->VertBar->ReadInfo(list);
  const ThumbSpan thumb = ThumbGeometry(*adapter->VertBar, bar);
  EXPECT_GT(thumb.Start, bar.top + arrow + 20);
  EXPECT_EQ(moved.at(x, thumb.Start + thumb.Size / 2), ss::Thumb) << "the thumb followed LB_SETTOPINDEX at once";
  EXPECT_EQ(moved.at(x, bar.top + arrow + 5), ss::Track1) << "the track before the thumb";

  pumpFor(100);
  // The same checks, now on what the screen shows after painting has run.
  expectBar(captureScreenOf(list), "on the screen");
  saveScreenshot(dialog, "skinned_list_box");

  RECT screenBar = VertBarOnScreen(), client;
  EXPECT_EQ(SendMessageW(list, WM_NCHITTEST, 0, efir::test::pointParam(efir::test::centre(screenBar))), HTVSCROLL);
  GetClientRect(list, &client);
  // Two POINTs convert the client RECT to screen coordinates in one call.
  MapWindowPoints(list, nullptr, reinterpret_cast<POINT*>(&client), 2);
  EXPECT_EQ(SendMessageW(list, WM_NCHITTEST, 0, efir::test::pointParam(efir::test::centre(client))), HTCLIENT);
}

// Presses the second arrow and follows the repeat through its first step, the timer steps, leaving
// and coming back onto the arrow, and the release.
TEST_F(ScrollAdapterTest, HoldingAnArrowStepsOnceThenRepeatsAndPausesOffTheArrow) {
  Fill(100);
  const RECT bar = VertBarOnScreen();
  const int arrow = PlainArrowLength(*ListAdapter()->VertBar);
  // The second arrow's centre: arrow/2 above the bar's bottom.
  const POINT onArrow{(bar.left + bar.right) / 2, bar.bottom - arrow / 2};
  SetCursorPos(onArrow.x, onArrow.y);
  pumpFor(30);
  // Drops whatever the cursor move and pumping produced, so only the press and its repeats are
  // counted.
  counted.Scrolls.clear();
  counted.Timers.clear();
  SendMessageW(list, WM_NCLBUTTONDOWN, HTVSCROLL, efir::test::pointParam(onArrow));
  EXPECT_EQ(ScrollCodes(), std::vector<WORD>{SB_LINEDOWN}) << "one step at once";
  EXPECT_EQ(ScrollState.ShownPart, spSecondArrow);
  EXPECT_EQ(GetCapture(), list);

  // The window's own timer still reaches it, once a tick; the bar's timers never do.
  PostMessageW(list, WM_TIMER, 77, 0);
  PostMessageW(list, WM_TIMER, 77, 0);
  ASSERT_TRUE(pumpUntil([&] { return counted.Scrolls.size() >= 5; }, 3000));
  EXPECT_EQ(std::count(counted.Timers.begin(), counted.Timers.end(), UINT_PTR{77}), 2);
  // Ids at or above 0xFFF0 are counted here as the bar's own timers, which the adapter must keep
  // from the list.
  for (UINT_PTR id : counted.Timers) EXPECT_TRUE(id == 77 || id < 0xFFF0) << id;
  for (WORD code : ScrollCodes()) EXPECT_EQ(code, SB_LINEDOWN);

  // The steps come from the repeat timers: the first (300 ms) once, then the fast one.
  const size_t before = counted.Scrolls.size();
  // Sending the repeat timer directly shows that one tick gives exactly one step.
  SendMessageW(list, WM_TIMER, kScrollRepeatTimer, 0);
  EXPECT_EQ(counted.Scrolls.size(), before + 1);

  // Off the arrow the repeat pauses and the arrow shows unpressed; back on, it goes on.
  SetCursorPos(onArrow.x, bar.top - 30);
  pumpFor(30);
  const size_t paused = counted.Scrolls.size();
  SendMessageW(list, WM_TIMER, kScrollRepeatTimer, 0);
  pumpFor(200);
  EXPECT_EQ(counted.Scrolls.size(), paused);
  EXPECT_EQ(ScrollState.ShownPart, spNone);
  SetCursorPos(onArrow.x, onArrow.y);
  ASSERT_TRUE(pumpUntil([&] { return counted.Scrolls.size() > paused; }, 2000));

  // The release ends with SB_ENDSCROLL at position 0 and gives up the capture. No repeat tick may
  // follow it.
  SendMessageW(list, WM_LBUTTONUP, 0, ClientParam(list, onArrow));
  ASSERT_FALSE(counted.Scrolls.empty());
  EXPECT_EQ(counted.Scrolls.back(), (std::pair<WORD, WORD>{SB_ENDSCROLL, 0}));
  EXPECT_NE(GetCapture(), list);
  const size_t released = counted.Scrolls.size();
  pumpFor(150);
  EXPECT_EQ(counted.Scrolls.size(), released) << "no step after the release";
}

// Detaches the adapter while an arrow is held, then checks that no bar timer, capture or hot
// window is left.
TEST_F(ScrollAdapterTest, ASkinLetGoWhileAnArrowIsHeldLeavesNoRepeatTicking) {
  Fill(100);
  const RECT bar = VertBarOnScreen();
  const POINT onArrow{(bar.left + bar.right) / 2, bar.bottom - PlainArrowLength(*ListAdapter()->VertBar) / 2};
  SetCursorPos(onArrow.x, onArrow.y);
  pumpFor(30);
  SendMessageW(list, WM_NCLBUTTONDOWN, HTVSCROLL, efir::test::pointParam(onArrow));
  ASSERT_EQ(ScrollState.ShownPart, spSecondArrow);
  // After Detach the window procedure is CountingProc again. Any bar timer still set would now be
  // recorded in counted.Timers.
  ListAdapter()->Detach(false);
  // The window's own procedure is the counting one again: it would see the bar's timers.
  counted.Timers.clear();
  // Longer than the 300 ms first repeat delay, so a leftover repeat timer would have fired by now.
  pumpFor(450);
  for (UINT_PTR id : counted.Timers) EXPECT_LT(id, 0xFFF0u) << "a bar timer still ticks";
  EXPECT_NE(GetCapture(), list);
  EXPECT_EQ(ScrollState.HotWnd, nullptr);
  // Restores the list's own procedure directly. Clearing Previous stops TearDown from writing
  // through an adapter that no longer owns the chain.
  SetWindowLongPtrW(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(counted.Previous));
  counted.Previous = nullptr;
}

TEST_F(ScrollAdapterTest, AHoveredArrowLightsUpUntilTheCursorLeavesTheBar) {
  Fill(100);
  const RECT bar = VertBarOnScreen(), inWindow = VertBarInWindow();
  const int arrow = PlainArrowLength(*ListAdapter()->VertBar);
  const POINT onArrow{(bar.left + bar.right) / 2, bar.top + arrow / 2};
  SetCursorPos(onArrow.x, onArrow.y);
  SendMessageW(list, WM_NCMOUSEMOVE, HTVSCROLL, efir::test::pointParam(onArrow));
  // The hover timer is sent rather than waited for; on each tick the adapter reads the cursor and
  // updates the hover state.
  SendMessageW(list, WM_TIMER, kScrollHoverTimer, 0);
  EXPECT_EQ(ScrollState.HoverPart, spFirstArrow);
  // Rim[1] is the hot rim. The second arrow keeps Rim[0], so only the hovered part is lit.
  EXPECT_EQ(captureWindow(list).at(inWindow.left, inWindow.top), ss::Rim[1]) << "hot";
  EXPECT_EQ(captureWindow(list).at(inWindow.left, inWindow.bottom - 1), ss::Rim[0]) << "the other arrow stays";

  // 40 pixels left of the bar, so the next tick finds the cursor off the bar and clears the hover.
  SetCursorPos(bar.left - 40, onArrow.y);
  SendMessageW(list, WM_TIMER, kScrollHoverTimer, 0);
  EXPECT_EQ(ScrollState.HoverBar, -1);
  EXPECT_EQ(captureWindow(list).at(inWindow.left, inWindow.top), ss::Rim[0]) << "normal again";
}

// The window's default handling of the mouse over its bars would draw the system's bar (lit
// parts as the mouse moves, the whole bar as it leaves): the skinned one stays on the screen.
TEST_F(ScrollAdapterTest, TheSkinnedBarStaysOnTheScreenAsTheMouseCrossesAndLeavesIt) {
  Fill(100);
  TacScrollWnd* adapter = ListAdapter();
  const RECT bar = VertBarOnScreen(), inWindow = VertBarInWindow();
  const int arrow = PlainArrowLength(*adapter->VertBar);
  const int x = (bar.left + bar.right) / 2, xInWindow = (inWindow.left + inWindow.right) / 2;
  // Real mouse input from beside the bar, then over the first arrow, the middle and the second
  // arrow. The window's default mouse handling runs as it would for a user.
  moveMouse({bar.left - 30, bar.top + 30});
  pumpFor(50);
  for (int y : {bar.top + arrow / 2, (bar.top + bar.bottom) / 2, bar.bottom - arrow / 2}) {
    moveMouse({x, y});
    pumpFor(60);
  }
  // Pressed and dragged off the bar, the thumb is let go outside the window.
  const ThumbSpan start = ThumbGeometry(*adapter->VertBar, bar);
  // The thumb is pressed at its centre and let go 60 pixels below the bar.
  dragMouse({x, start.Start + start.Size / 2}, {x, bar.bottom + 60});
  pumpFor(300);
  const Image shown = captureScreenOf(list);
  adapter->VertBar->ReadInfo(list);
  // The thumb is measured against the in-window rectangle, so its span indexes the screen capture
  // of the list.
  const ThumbSpan thumb = ThumbGeometry(*adapter->VertBar, inWindow);
  EXPECT_EQ(shown.at(inWindow.left, inWindow.top), ss::Rim[0]) << "the first arrow's rim";
  EXPECT_EQ(shown.at(xInWindow, inWindow.top + arrow / 2), ss::Glyph[0]) << "its glyph";
  EXPECT_EQ(shown.at(xInWindow, inWindow.bottom - 1 - arrow / 2), ss::Glyph[0]) << "the second arrow's glyph";
  EXPECT_EQ(shown.at(xInWindow, thumb.Start + thumb.Size / 2), ss::Thumb) << "the thumb's face";
  // Halfway between the first arrow's end and the thumb's start, which is track before the thumb.
  EXPECT_EQ(shown.at(xInWindow, (inWindow.top + arrow + thumb.Start) / 2), ss::Track1) << "the track before it";
}

TEST_F(ScrollAdapterTest, DraggingTheThumbToEitherEndReportsTheLastValidPositions) {
  Fill(100);
  TacScrollWnd* adapter = ListAdapter();
  const RECT bar = VertBarOnScreen();
  adapter->VertBar->ReadInfo(list);
  const SCROLLINFO si = adapter->VertBar->Info;
  ASSERT_GT(si.nPage, 1u);
  // The highest top position that still fills a page. With 100 items nMax is 99, and a page of 8
  // gives 99 - 8 + 1 = 92.
  const int last = si.nMax - static_cast<int>(si.nPage) + 1;
  const ThumbSpan thumb = ThumbGeometry(*adapter->VertBar, bar);
  const POINT grab{(bar.left + bar.right) / 2, thumb.Start + thumb.Size / 2};
  counted.Scrolls.clear();
  SendMessageW(list, WM_NCLBUTTONDOWN, HTVSCROLL, efir::test::pointParam(grab));
  EXPECT_TRUE(adapter->ThumbTracking);
  // Moves in 15-pixel steps past the bar's bottom, so the thumb is pushed beyond its last
  // position.
  for (int y = grab.y; y <= bar.bottom + 40; y += 15)
    SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, ClientParam(list, {grab.x, y}));
  // The list redrew its own bar as it scrolled; the dragged thumb is on top, pressed.
  const RECT inWindow = VertBarInWindow();
  const int arrow = PlainArrowLength(*adapter->VertBar);
  const Image dragged = captureWindow(list);
  // The centre of a thumb resting against the second arrow, drawn in the pressed colour while the
  // drag lasts.
  EXPECT_EQ(dragged.at((inWindow.left + inWindow.right) / 2, inWindow.bottom - arrow - thumb.Size / 2), ss::HotThumb);
  SendMessageW(list, WM_LBUTTONUP, 0, ClientParam(list, {grab.x, bar.bottom + 40}));
  EXPECT_FALSE(adapter->ThumbTracking);

  std::vector<WORD> tracks;
  // Collects only SB_THUMBTRACK positions, in order, to check the end value and that no value
  // repeats back to back.
  for (auto& s : counted.Scrolls)
    if (s.first == SB_THUMBTRACK) tracks.push_back(s.second);
  ASSERT_FALSE(tracks.empty());
  EXPECT_EQ(tracks.back(), last) << "the end of the drag is the last valid position";
  EXPECT_TRUE(std::adjacent_find(tracks.begin(), tracks.end()) == tracks.end()) << "sent only on a change";
  for (WORD p : tracks) EXPECT_LE(p, last);
  ASSERT_GE(counted.Scrolls.size(), 2u);
  // The release sends SB_THUMBPOSITION and then SB_ENDSCROLL, both carrying the last position.
  EXPECT_EQ(counted.Scrolls[counted.Scrolls.size() - 2], (std::pair<WORD, WORD>{SB_THUMBPOSITION, WORD(last)}));
  EXPECT_EQ(counted.Scrolls.back(), (std::pair<WORD, WORD>{SB_ENDSCROLL, WORD(last)}));
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), last);

  // And back to the top: nMin.
  adapter->VertBar->ReadInfo(list);
  const ThumbSpan end = ThumbGeometry(*adapter->VertBar, bar);
  const POINT grabEnd{grab.x, end.Start + end.Size / 2};
  counted.Scrolls.clear();
  SendMessageW(list, WM_NCLBUTTONDOWN, HTVSCROLL, efir::test::pointParam(grabEnd));
  // One move far above the bar: the first and only track message must already be clamped to nMin.
  SendMessageW(list, WM_MOUSEMOVE, MK_LBUTTON, ClientParam(list, {grab.x, bar.top - 50}));
  SendMessageW(list, WM_LBUTTONUP, 0, ClientParam(list, {grab.x, bar.top - 50}));
  ASSERT_GE(counted.Scrolls.size(), 3u);
  EXPECT_EQ(counted.Scrolls.front(), (std::pair<WORD, WORD>{SB_THUMBTRACK, WORD(si.nMin)}));
  EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), si.nMin);
}

TEST_F(ScrollAdapterTest, AnEditKeepsCharactersTypedOutsideTheAnsiCodePage) {
  HWND edit = GetDlgItem(dialog, kEditId);
  ASSERT_NE(dynamic_cast<TacEditWnd*>(AdapterOfWindow(edit)), nullptr);
  EXPECT_TRUE(IsWindowUnicode(edit));
  SetFocus(edit);
  // Characters given as escapes and posted one by one as WM_CHAR. The window's text must equal the
  // string exactly.
  const std::wstring typed = L"\u4E2D\u6587\u540D \u0416.txt";
  // lParam 1 is a repeat count of one.
  for (wchar_t c : typed) PostMessageW(edit, WM_CHAR, c, 1);
  pumpFor(50);
  wchar_t back[64] = {};
  GetWindowTextW(edit, back, 64);
  EXPECT_EQ(std::wstring(back), typed);
}

// What the screen shows when a window's own procedure has just painted its frame, before
// the adapter paints its bars: the screen may be refreshed right there (under Wine whenever
// the program waits), and it must not show the system's bar for that moment.
struct FramePaintRead {
  WNDPROC Previous = nullptr;
  RECT Bar{};  // screen
  bool Read = false;
  int SystemPixels = 0, Pixels = 0;
};
FramePaintRead* frameRead = nullptr;

// Runs the window's own procedure first, so the capture is taken after its frame painting and
// before the adapter, which called this, paints its bars.
LRESULT CALLBACK ReadAfterOwnFramePaint(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallWindowProcW(frameRead->Previous, wnd, msg, wParam, lParam);
  // Only the first WM_NCPAINT of a visible window is measured.
  if (msg != WM_NCPAINT || frameRead->Read || !IsWindowVisible(wnd)) return result;
  // A zero-timeout wait returns at once but gives the screen the chance to refresh before the
  // capture.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
  const Image bar = captureScreen(frameRead->Bar);
  const COLORREF system[] = {GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_SCROLLBAR), GetSysColor(COLOR_3DLIGHT),
                             GetSysColor(COLOR_BTNSHADOW)};
  for (int y = 0; y < bar.height; ++y)
    for (int x = 0; x < bar.width; ++x) {
      ++frameRead->Pixels;
      // A pixel counts once if it matches any of the four system colours.
      frameRead->SystemPixels += std::count(std::begin(system), std::end(system), bar.at(x, y)) > 0;
    }
  frameRead->Read = true;
  return result;
}

// A window whose bars the skin paints over its own frame painting (a bordered multi-line edit,
// a list box) never shows the system's bar, even when the screen is refreshed between the two;
// the border its own painting draws, which the skin does not, stays.
TEST_F(ScrollAdapterTest, TheWindowsOwnFramePaintShowsNoSystemBarAndKeepsItsBorder) {
  const struct {
    const wchar_t* Class;
    DWORD Style;
  } windows[] = {{L"EDIT", ES_MULTILINE | ES_AUTOVSCROLL}, {L"LISTBOX", LBS_NOINTEGRALHEIGHT}};
  for (const auto& w : windows) {
    SCOPED_TRACE(std::string(w.Class, w.Class + wcslen(w.Class)));
    // Creates the window as a child of the dialog with 60 lines. A multi-line edit gets them as
    // one text, and a list box gets them as items.
    auto make = [&] {
      HWND wnd = CreateWindowExW(0, w.Class, L"", WS_CHILD | WS_VSCROLL | WS_BORDER | w.Style, 260, 90, 120, 150,
                                 dialog, nullptr, nullptr, nullptr);
      std::wstring lines;
      for (int i = 0; i < 60; ++i) {
        if (w.Style & ES_MULTILINE) lines += L"строка\r\n";
        else SendMessageW(wnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"строка"));
      }
      if (!lines.empty()) SetWindowTextW(wnd, lines.c_str());
      return wnd;
    };
    RECT r;
    // Reads one screen pixel on the window's left edge, halfway down, where the border is drawn.
    auto leftEdge = [&] {
      const int y = (r.top + r.bottom) / 2;
      return captureScreen({r.left, y, r.left + 1, y + 1}).at(0, 0);
    };
    // The border as the window's own painting draws it, without the skin.
    HWND plain = make();
    ASSERT_NE(plain, nullptr);
    ShowWindow(plain, SW_SHOWNA);
    pumpFor(50);
    GetWindowRect(plain, &r);
    const COLORREF border = leftEdge();
    DestroyWindow(plain);
    pumpFor(50);

    HWND wnd = make();
    // The window is created after the dialog, so the hook has not adapted it and the adapter is
    // attached here by hand.
    ASSERT_EQ(AdapterOfWindow(wnd), nullptr) << "made after the dialog: not adapted by the hook";
    auto adapter = AttachAdapter<TacScrollWnd>(wnd, nullptr, manager.get(), "EDIT", true);
    ASSERT_TRUE(adapter->VertBar && adapter->VertBar->Visible);
    FramePaintRead read;
    read.Bar = adapter->BarRect(*adapter->VertBar);
    read.Previous = adapter->PrevWndProc;
    // Splices the reader under the adapter for the first frame paint only, then restores the
    // chain.
    adapter->PrevWndProc = ReadAfterOwnFramePaint;
    frameRead = &read;
    ShowWindow(wnd, SW_SHOWNA);
    pumpFor(100);
    adapter->PrevWndProc = read.Previous;
    frameRead = nullptr;
    ASSERT_TRUE(read.Read) << "the window's frame was not painted";
    // Less than a tenth of the bar may show system colours at that moment.
    EXPECT_LT(read.SystemPixels, read.Pixels / 10) << "the system's bar after the window's own frame paint";
    EXPECT_EQ(captureScreen(read.Bar).at(0, 0), ss::Rim[0]) << "the skin's bar once painted";
    EXPECT_EQ(leftEdge(), border) << "the border once painted";
    // The adapter is released before the window is destroyed.
    adapter.reset();
    DestroyWindow(wnd);
    pumpFor(20);
  }
}

// The drop list's adapter is made only when the list first drops down, and it must belong to the
// list that GetComboBoxInfo reports.
TEST_F(ScrollAdapterTest, ACombosDropListGetsItsAdapterWhenItDropsDown) {
  HWND combo = GetDlgItem(dialog, kComboId);
  for (int i = 0; i < 30; ++i) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"пункт"));
  auto* adapter = dynamic_cast<TacComboBoxWnd*>(AdapterOfWindow(combo));
  ASSERT_NE(adapter, nullptr);
  EXPECT_EQ(adapter->ListAdapter, nullptr) << "no list adapter before the list was opened";
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  // Dropping down can finish through later messages, so the test waits up to 2 s for the adapter.
  ASSERT_TRUE(pumpUntil([&] { return adapter->ListAdapter != nullptr; }, 2000));
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(combo, &info));
  EXPECT_EQ(adapter->ListWnd, info.hwndList);
  EXPECT_EQ(AdapterOfWindow(info.hwndList), adapter->ListAdapter.get());
  EXPECT_TRUE(adapter->ListAdapter->VertBar->Visible) << "30 items need the skinned bar";
  saveScreenshot(info.hwndList, "skinned_combo_list");
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);
  pumpFor(30);
}

// The drop button is the skin's COMBOBTN with the combo's arrow glyph in its middle; a focused
// drop-down list prints its text on the highlight from the top of its field, as the control
// itself draws it, not centred in a tall field.
TEST_F(ScrollAdapterTest, ADropListShowsTheSkinnedButtonAndPrintsItsTextFromTheTopOfTheField) {
  HWND combo = GetDlgItem(dialog, kComboId);
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"ЖЖЖЖ"));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  // Item height -1 sets the selection field itself, which makes the field 40 pixels tall.
  SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), 40);
  auto* adapter = dynamic_cast<TacComboBoxWnd*>(AdapterOfWindow(combo));
  ASSERT_NE(adapter, nullptr);
  RECT window;
  GetWindowRect(combo, &window);
  const int width = window.right - window.left, height = window.bottom - window.top;
  // Puts the cursor well away from the combo, so the button is drawn in its normal state.
  SetCursorPos(window.left - 60, window.bottom + 60);
  // Right to left reading, the button is at the left edge and the text right of it.
  for (bool rtl : {false, true}) {
    SCOPED_TRACE(rtl);
    // Focus moves to the edit, so the first capture shows the combo unfocused.
    SetFocus(GetDlgItem(dialog, kEditId));
    if (rtl) SetWindowLongPtrW(combo, GWL_EXSTYLE, GetWindowLongPtrW(combo, GWL_EXSTYLE) | WS_EX_RTLREADING);
    RedrawWindow(combo, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    pumpFor(30);
    ASSERT_EQ(adapter->DropButtonState(), 0);

    const RECT button = adapter->DropButtonBounds();
    // The button sits 2 pixels inside the right edge, or the left edge when reading right to left.
    EXPECT_EQ(rtl ? button.left : button.right, rtl ? 2 : width - 2);
    const Image shown = captureWindow(combo);
    EXPECT_EQ(shown.at(button.left, button.top), ss::Rim[0]) << "the button's rim";
    EXPECT_EQ(shown.at(button.left + ss::RimWidth, button.top + ss::RimWidth), ss::ComboBtn) << "its face";
    const int glyphX = button.left + (button.right - button.left - ss::GlyphSize) / 2;
    // The glyph is centred across the button and down the window. The +2 offsets sample inside it
    // rather than on its edge.
    EXPECT_EQ(shown.at(glyphX + 2, (height - ss::GlyphSize) / 2 + 2), ss::Glyph[0]) << "the arrow in its middle";

    SetFocus(combo);
    pumpFor(20);
    ASSERT_EQ(GetFocus(), combo);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // The bitmap has the combo's window size, so WM_PRINT with PRF_NONCLIENT fits the whole
    // control, button included.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageW(combo, WM_PRINT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_NONCLIENT);
    // The bitmap is taken out of the DC and the DC deleted before its pixels are read.
    SelectObject(memory, old);
    DeleteDC(memory);
    const Image printed = captureBitmap(bitmap);
    DeleteObject(bitmap);

    // The text field lies 3 pixels inside the window, on the side of the button away from its
    // edge.
    const RECT field = rtl ? RECT{button.right, 3, width - 3, height - 3} : RECT{3, 3, button.left, height - 3};
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(printed.at(field.left + 1, field.bottom - 2), highlight) << "the field is on the highlight";
    int firstInk = -1, lastInk = -1;
    // Finds the first and last rows holding any pixel other than the highlight, which are the
    // text's top and bottom.
    for (int y = field.top + 1; y < field.bottom - 1; ++y)
      for (int x = field.left + 1; x < field.right - 1; ++x)
        if (printed.at(x, y) != highlight) {
          if (firstInk < 0) firstInk = y;
          lastInk = y;
        }
    ASSERT_GE(firstInk, 0) << "the text is printed";
    // Ink within 6 pixels of the field's top, and ending above its middle, means the text was
    // printed from the top rather than centred.
    EXPECT_LE(firstInk, field.top + 6) << "the text starts at the top of the field";
    EXPECT_LT(lastInk, (field.top + field.bottom) / 2) << "and is not centred in it";
    EXPECT_EQ(printed.at(button.left + ss::RimWidth, button.top + ss::RimWidth), ss::ComboBtn)
        << "the print carries the button";
  }
}

}  // namespace
}  // namespace efir::test
