// Controls on a real window: mouse routing to graphic controls, keys with key preview, and
// the standard controls' properties and events.
#include "framework/controls/image.h"
#include "framework/controls/menus.h"
#include "framework/controls/stdctrls.h"
#include "framework/controls/tab_controls.h"
#include "framework/tests/ui_fixture.h"
#include "framework/core/text_encoding.h"
#include "tests/support/capture.h"
#include "tests/support/window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace {

using efir::test::At;
using efir::test::UiTest;
using UiControls = UiTest;

std::string WindowText(HWND hwnd) {
  wchar_t text[256] = {};
  GetWindowTextW(hwnd, text, 256);
  return efir::text::toAnsi(text);
}

// A picture left for the first paint is read then (a dialog never shown reads no file), or
// when asked for before; a file that is missing leaves the picture empty.
TEST_F(UiControls, APictureLeftForItsFirstPaintIsReadThenOrWhenAskedFor) {
  const std::string path = (std::filesystem::temp_directory_path() / "efir-late-picture.bmp").string();
  auto writePicture = [&](TColor color) {
    TBitmap bitmap(40, 30, pf24bit);
    bitmap.Canvas().Brush().SetColor(color);
    bitmap.Canvas().FillRect({0, 0, 40, 30});
    bitmap.SaveToFile(path);
  };
  writePicture(clRed);
  TForm* form = NewForm();
  auto* image = new TImage(form);
  image->SetParent(form);
  image->SetBounds(10, 10, 40, 30);
  image->LoadPictureWhenShown(path);
  writePicture(clLime);
  form->Repaint();
  EXPECT_EQ(efir::test::captureWindow(form->Handle()).at(20, 20), ColorToRGB(clLime));

  auto* asked = new TImage(form);
  asked->LoadPictureWhenShown(path);
  EXPECT_EQ(asked->Picture().Width(), 40);

  auto* missing = new TImage(form);
  missing->SetParent(form);
  missing->SetBounds(60, 10, 40, 30);
  missing->LoadPictureWhenShown(path + ".gone.png");
  form->Repaint();
  EXPECT_EQ(missing->Picture().Graphic(), nullptr);
  std::filesystem::remove(path);
}

TEST_F(UiControls, AClickOnAPictureRaisesItsEventsInItsOwnCoordinates) {
  TForm* form = NewForm();
  auto* image = new TImage(form);
  image->SetParent(form);
  image->SetBounds(50, 40, 100, 80);
  std::vector<std::string> log;
  image->OnMouseDown = [&](TObject* sender, TMouseButton button, TShiftState, int x, int y) {
    EXPECT_EQ(sender, image);
    log.push_back("down " + std::to_string(button) + " " + std::to_string(x) + "," + std::to_string(y));
  };
  image->OnMouseUp = [&](TObject*, TMouseButton, TShiftState, int x, int y) {
    log.push_back("up " + std::to_string(x) + "," + std::to_string(y));
  };
  image->OnClick = [&](TObject*) { log.push_back("click"); };
  image->OnDblClick = [&](TObject*) { log.push_back("double"); };

  HWND h = form->Handle();
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(60, 45));
  SendMessageW(h, WM_LBUTTONUP, 0, At(61, 46));
  EXPECT_EQ(log, (std::vector<std::string>{"down 0 10,5", "click", "up 11,6"}));

  // Released outside: no click. Pressed outside: nothing at all.
  log.clear();
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(60, 45));
  SendMessageW(h, WM_LBUTTONUP, 0, At(300, 200));
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(5, 5));
  SendMessageW(h, WM_LBUTTONUP, 0, At(5, 5));
  EXPECT_EQ(log, (std::vector<std::string>{"down 0 10,5", "up 250,160"}));

  log.clear();
  SendMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, At(70, 50));
  EXPECT_EQ(log, (std::vector<std::string>{"double", "down 0 20,10"}));
  image->OnClick = nullptr;  // an unset event is simply not raised
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(60, 45));
  SendMessageW(h, WM_LBUTTONUP, 0, At(60, 45));
}

TEST_F(UiControls, TheMouseEntersAndLeavesGraphicControls) {
  TForm* form = NewForm();
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(10, 10, 80, 20);
  std::vector<std::string> log;
  label->OnMouseEnter = [&](TObject*) { log.push_back("enter"); };
  label->OnMouseLeave = [&](TObject*) { log.push_back("leave"); };
  HWND h = form->Handle();
  SendMessageW(h, WM_MOUSEMOVE, 0, At(200, 200));
  SendMessageW(h, WM_MOUSEMOVE, 0, At(20, 15));
  SendMessageW(h, WM_MOUSEMOVE, 0, At(25, 15));
  SendMessageW(h, WM_MOUSEMOVE, 0, At(200, 15));
  SendMessageW(h, WM_MOUSEMOVE, 0, At(20, 15));
  SendMessageW(h, WM_MOUSELEAVE, 0, 0);
  EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave", "enter", "leave"}));
}

TEST_F(UiControls, KeyPreviewShowsTheFormEveryKeyFirst) {
  TForm* form = NewForm();
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  std::vector<std::string> log;
  form->OnKeyPress = [&](TObject*, char& key) {
    log.push_back(std::string("form ") + key);
    if (key == 'x') key = 0;  // consumed: the edit never sees it
  };
  form->OnKeyDown = [&](TObject*, WORD& key, TShiftState) { log.push_back("form down " + std::to_string(key)); };
  edit->OnKeyPress = [&](TObject*, char& key) { log.push_back(std::string("edit ") + key); };

  HWND e = edit->Handle();
  SendMessageW(e, WM_CHAR, L'a', 0);
  EXPECT_EQ(log, std::vector<std::string>{"edit a"}) << "no preview: the form sees nothing";

  form->SetKeyPreview(true);
  log.clear();
  SendMessageW(e, WM_KEYDOWN, VK_UP, 0);
  SendMessageW(e, WM_CHAR, L'b', 0);
  SendMessageW(e, WM_CHAR, L'x', 0);
  SendMessageW(e, WM_CHAR, L'ы', 0);
  EXPECT_EQ(log, (std::vector<std::string>{"form down 38", "form b", "edit b", "form x", "form ы", "edit ы"}));
  std::string typed = edit->Text();
  std::string expected = "abы";
  std::sort(typed.begin(), typed.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(typed, expected) << "every key but the consumed x reached the edit";
}

TEST_F(UiControls, TrackBarClampsItsPositionAndReportsEveryChange) {
  TForm* form = NewForm();
  auto* bar = new TTrackBar(form);
  bar->SetParent(form);
  bar->SetMax(100);
  int changes = 0;
  bar->OnChange = [&](TObject*) { ++changes; };
  struct Case { int set, expected, changes; };
  for (Case c : {Case{10, 10, 1}, Case{10, 10, 0}, Case{150, 100, 1}, Case{101, 100, 0},
                 Case{-5, 0, 1}}) {
    changes = 0;
    bar->SetPosition(c.set);
    EXPECT_EQ(bar->Position(), c.expected) << "set " << c.set;
    EXPECT_EQ(changes, c.changes) << "set " << c.set;
    EXPECT_EQ(SendMessageW(bar->Handle(), TBM_GETPOS, 0, 0), c.expected);
  }
  changes = 0;
  bar->SetPosition(80);
  bar->SetMax(50);  // a smaller range takes the position with it
  EXPECT_EQ(bar->Position(), 50);
  EXPECT_EQ(changes, 2);

  // The user moves a vertical bar.
  bar->SetOrientation(trVertical);
  EXPECT_EQ(GetWindowLongPtrW(bar->Handle(), GWL_STYLE) & TBS_VERT, TBS_VERT);
  changes = 0;
  SendMessageW(bar->Handle(), TBM_SETPOS, TRUE, 30);
  SendMessageW(form->Handle(), WM_VSCROLL, TB_THUMBPOSITION, reinterpret_cast<LPARAM>(bar->Handle()));
  EXPECT_EQ(bar->Position(), 30);
  EXPECT_EQ(changes, 1);
}

// What the system bar shows of the framework's properties, read back from its window.
struct TrackBarWindow {
  LRESULT ticks, min, max, position, selStart, selEnd, thumbLength;
  LONG_PTR style;
  RECT channel;
  bool operator==(const TrackBarWindow& other) const {
    return std::tie(ticks, min, max, position, selStart, selEnd, thumbLength, style) ==
               std::tie(other.ticks, other.min, other.max, other.position, other.selStart, other.selEnd,
                        other.thumbLength, other.style) &&
           EqualRect(&channel, &other.channel);
  }
};

TrackBarWindow ReadTrackBar(HWND bar) {
  auto ask = [bar](UINT message) { return SendMessageW(bar, message, 0, 0); };
  TrackBarWindow read{ask(TBM_GETNUMTICS), ask(TBM_GETRANGEMIN),   ask(TBM_GETRANGEMAX),
                      ask(TBM_GETPOS),     ask(TBM_GETSELSTART),   ask(TBM_GETSELEND),
                      ask(TBM_GETTHUMBLENGTH), GetWindowLongPtrW(bar, GWL_STYLE) & 0xFFFF, {}};
  SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&read.channel));
  return read;
}

// A bar's window made again (as a style change or a skin's going does) shows all the bar had:
// its ticks above all, which the system lays out again only when told. And the window reports
// its layout, channel included, before the system first paints it as after.
TEST_F(UiControls, ATrackBarMadeAgainShowsAllItHad) {
  struct Case {
    const char* name;
    TTickStyle ticks;
    int min, max;
    bool rangeBeforeWindow;
    LRESULT tickCount;
  };
  const Case cases[] = {
      {"ticks at every step of 0..100", tsAuto, 0, 100, false, 101},
      {"0..100 given before the window is made", tsAuto, 0, 100, true, 101},
      {"ticks at every step of -5..20", tsAuto, -5, 20, false, 26},
      {"the two end ticks", tsManual, 0, 100, false, 2},
      {"no ticks", tsNone, 0, 100, false, 0},
  };
  TForm* form = NewForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* bar = new TTrackBar(form);
    bar->SetTickStyle(c.ticks);
    bar->SetTickMarks(tmBoth);
    bar->SetThumbLength(14);
    bar->SetSelStart(c.min + 2);
    bar->SetSelEnd(c.min + 5);
    if (c.rangeBeforeWindow) bar->SetParams(c.min + 7, c.min, c.max);
    bar->SetParent(form);
    bar->HandleNeeded();
    if (!c.rangeBeforeWindow) bar->SetParams(c.min + 7, c.min, c.max);
    const TrackBarWindow made = ReadTrackBar(bar->Handle());
    EXPECT_EQ(made.ticks, c.tickCount);
    EXPECT_EQ(made.position, c.min + 7);
    RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(ReadTrackBar(bar->Handle()) == made) << "painted, the same";

    bar->RecreateWnd();
    const TrackBarWindow again = ReadTrackBar(bar->Handle());
    EXPECT_EQ(again.ticks, c.tickCount);
    EXPECT_TRUE(again == made) << "range, position, selection, thumb and style as before";
    bar->Free();
  }
}

TEST_F(UiControls, CheckBoxRaisesOnClickFromItsSetterAndFromTheUser) {
  TForm* form = NewForm();
  auto* box = new TCheckBox(form);
  box->SetParent(form);
  int clicks = 0;
  box->OnClick = [&](TObject*) { ++clicks; };
  box->SetChecked(true);
  box->SetChecked(true);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  SendMessageW(box->Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks, 2);
}

TEST_F(UiControls, AButtonWithAModalResultEndsItsModalForm) {
  TForm* owner = NewForm();
  auto* dialog = efir::Construct<TForm>(owner);
  dialog->SetBorderStyle(bsNone);
  dialog->SetBounds(60, 60, 160, 80);
  auto* ok = new TButton(dialog);
  ok->SetParent(dialog);
  ok->SetModalResult(mrOk);
  bool clicked = false;
  ok->OnClick = [&](TObject*) { clicked = true; };
  Application.QueueCall([&] { SendMessageW(ok->Handle(), BM_CLICK, 0, 0); });
  EXPECT_EQ(dialog->ShowModal(), mrOk);
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(IsWindowVisible(dialog->Handle()));
}

// The keys of a dialog, pressed as the user presses them: Tab and Shift+Tab walk the tab
// stops in the order the controls were placed (into a panel and out, past what is hidden
// or disabled, out of an editable combo box's field), typing nothing; Enter clicks the
// focused button or else the default one, Esc the cancel button, also from the combo's field.
TEST_F(UiControls, TabEnterAndEscWorkAsInEveryDialog) {
  TForm* form = NewForm();
  auto place = [&](auto* control, TWinControl* parent, int top) {
    control->SetParent(parent);
    control->SetBounds(10, top, 120, 22);
    return control;
  };
  auto* name = place(new TEdit(form), form, 10);
  auto* check = place(new TCheckBox(form), form, 40);
  auto* panel = place(new TPanel(form), form, 70);
  panel->SetHeight(60);
  auto* address = place(new TEdit(form), panel, 4);
  auto* hidden = place(new TEdit(form), panel, 30);
  hidden->SetVisible(false);
  auto* disabled = place(new TEdit(form), form, 140);
  disabled->SetEnabled(false);
  auto* save = place(new TButton(form), form, 170);
  save->SetDefault(true);
  auto* close = place(new TButton(form), form, 200);
  close->SetCancel(true);
  auto* combo = place(new TComboBox(form), form, 230);
  std::vector<std::string> clicks;
  save->OnClick = [&](TObject*) { clicks.push_back("save"); };
  close->OnClick = [&](TObject*) { clicks.push_back("close"); };
  // The editable combo box's keys lie in its field, a window inside it.
  auto focused = [] {
    const HWND focus = GetFocus();
    TControl* control = efir::FindControl(focus);
    return control || !focus ? control : efir::FindControl(GetParent(focus));
  };
  auto press = [](WORD key, bool shift = false) {
    efir::test::pressKey(key, shift);
    efir::test::pumpFor(60);
  };

  SetForegroundWindow(form->Handle());
  name->SetFocus();
  efir::test::pumpFor(60);
  ASSERT_EQ(focused(), name);
  const std::vector<TWinControl*> order = {check, address, save, close, combo, name};
  for (TWinControl* next : order) {
    press(VK_TAB);
    EXPECT_EQ(focused(), next);
  }
  // Shift+Tab from the first goes round to the last.
  for (TWinControl* previous : std::vector<TWinControl*>{combo, close, save, address, check, name}) {
    press(VK_TAB, true);
    EXPECT_EQ(focused(), previous);
  }
  EXPECT_TRUE(clicks.empty());

  // A control that hands Tab to its parent (as the grid does past its last cell) moves the
  // focus on from itself.
  address->SetFocus();
  SendMessageW(panel->Handle(), WM_KEYDOWN, VK_TAB, 0);
  EXPECT_EQ(focused(), save);

  address->SetFocus();
  press(VK_TAB, true);
  press(VK_TAB, true);
  press('X');
  EXPECT_EQ(name->Text(), "x") << "the letter lands in the focused edit, no Tab before it";
  EXPECT_EQ(address->Text(), "");
  press(VK_RETURN);
  press(VK_ESCAPE);
  close->SetFocus();
  press(VK_RETURN);
  EXPECT_EQ(clicks, (std::vector<std::string>{"save", "close", "close"}));
  EXPECT_EQ(name->Text(), "x") << "Enter and Esc typed nothing";

  combo->SetFocus();
  press('Y');
  press(VK_RETURN);
  press(VK_ESCAPE);
  EXPECT_EQ(clicks, (std::vector<std::string>{"save", "close", "close", "save", "close"}));
  EXPECT_EQ(combo->Text(), "y") << "Tab, Enter and Esc typed nothing in the field";
}

TEST_F(UiControls, EditTextAndCaret) {
  TForm* form = NewForm();
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  int changes = 0;
  edit->OnChange = [&](TObject*) { ++changes; };
  edit->SetText("Радио Рекорд");
  EXPECT_EQ(WindowText(edit->Handle()), "Радио Рекорд");
  EXPECT_EQ(changes, 1);
  edit->SetSelStart(5);
  EXPECT_EQ(edit->SelStart(), 5);
  SetWindowTextW(edit->Handle(), L"Европа Плюс");  // as if typed
  EXPECT_EQ(edit->Text(), "Европа Плюс");
  edit->SetReadOnly(true);
  EXPECT_TRUE(GetWindowLongPtrW(edit->Handle(), GWL_STYLE) & ES_READONLY);
  // The tab stop taken from and given back to a live window reaches the window's bit.
  edit->SetTabStop(false);
  EXPECT_FALSE(GetWindowLongPtrW(edit->Handle(), GWL_STYLE) & WS_TABSTOP);
  edit->SetTabStop(true);
  EXPECT_TRUE(GetWindowLongPtrW(edit->Handle(), GWL_STYLE) & WS_TABSTOP);
}

// A window keeps the font its program gave it by WM_SETFONT through a change of the Font's colour
// alone, and shows the colour at once (a combo box's edit too), as its twin coloured before it
// was given the font; a new face of the Font is the window's font again.
TEST_F(UiControls, AFontColourChangeKeepsTheFontGivenByMessageAndANewFaceReplacesIt) {
  TForm* form = NewForm(360, 120);
  LOGFONTW own{};
  own.lfHeight = -17;
  own.lfWeight = FW_BOLD;
  wcscpy(own.lfFaceName, L"Tahoma");
  HFONT given = CreateFontIndirectW(&own);
  constexpr TColor kInk = 0x0000C0;
  const std::pair<const char*, std::function<TWinControl*()>> kinds[] = {
      {"edit", [form] { return new TEdit(form); }}, {"combo", [form] { return new TComboBox(form); }}};
  std::vector<TWinControl*> made;
  for (size_t i = 0; i < std::size(kinds); ++i) {
    const int left = 10 + 170 * static_cast<int>(i);
    TWinControl* changed = efir::Place(kinds[i].second(), form, left, 10, 160, 30);
    TWinControl* twin = efir::Place(kinds[i].second(), form, left, 60, 160, 30);
    twin->Font().SetColor(kInk);
    for (TWinControl* c : {changed, twin}) {
      c->SetTabStop(false);
      c->SetText("Эфир");
      SendMessageW(c->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(given), TRUE);
      made.push_back(c);
    }
    efir::test::pumpFor(50);
    changed->Font().SetColor(kInk);
    efir::test::pumpFor(50);
    EXPECT_EQ(SendMessageW(changed->Handle(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(given)) << kinds[i].first;
    EXPECT_EQ(efir::test::differingPixels(efir::test::captureScreenOf(changed->Handle()),
                                          efir::test::captureScreenOf(twin->Handle())), 0)
        << kinds[i].first << " on the screen";
    changed->Font().SetSize(12);
    EXPECT_EQ(SendMessageW(changed->Handle(), WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(changed->Font().Handle()))
        << kinds[i].first << ", a new face";
  }
  for (TWinControl* c : made) SendMessageW(c->Handle(), WM_SETFONT, 0, FALSE);
  DeleteObject(given);
}

TEST_F(UiControls, MemoLinesAndComboItemsReachTheirWindows) {
  TForm* form = NewForm();
  auto* memo = new TMemo(form);
  memo->SetParent(form);
  memo->Lines().Add("one");
  memo->Lines().Add("два");
  EXPECT_EQ(memo->Text(), "one\r\nдва");
  Application.ProcessMessages();
  EXPECT_EQ(WindowText(memo->Handle()), "one\r\nдва");
  SendMessageW(memo->Handle(), EM_SETSEL, 1000, 1000);
  SendMessageW(memo->Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L"\r\nc"));  // typed
  EXPECT_EQ(memo->Lines().Count(), 3);
  EXPECT_EQ(memo->Lines()[0], "one");
  EXPECT_EQ(memo->Lines()[2], "c");

  auto* combo = new TComboBox(form);
  combo->SetParent(form);
  combo->SetTop(100);
  for (const char* level : {"L - 7%", "M - 15%", "Q - 25%", "H - 30%"}) combo->Items().Add(level);
  combo->SetItemIndex(2);
  EXPECT_EQ(combo->ItemIndex(), 2);
  EXPECT_EQ(combo->Text(), "Q - 25%");
  std::vector<int> selected;
  combo->OnSelect = [&](TObject*) { selected.push_back(combo->ItemIndex()); };
  SendMessageW(combo->Handle(), CB_SETCURSEL, 1, 0);
  SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(0, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo->Handle()));
  EXPECT_EQ(selected, std::vector<int>{1});
  EXPECT_EQ(combo->Text(), "M - 15%");
}

TEST_F(UiControls, APopupMenuItemsClickRunsAfterTheMenuCloses) {
  TForm* form = NewForm();
  TPopupMenu menu(nullptr);
  auto* hidden = new TMenuItem(&menu);
  hidden->SetCaption("Медиа-Поиск");
  auto* copy = new TMenuItem(&menu);
  copy->SetCaption("Скопировать название в буфер");
  menu.Items()->Add(hidden);
  menu.Items()->Add(copy);
  std::vector<std::string> log;
  menu.OnPopup = [&](TObject*) {
    log.push_back("popup");
    hidden->SetVisible(false);
  };
  copy->OnClick = [&](TObject*) { log.push_back("copy"); };
  // Choose the first visible item with the keyboard while the menu's own loop runs.
  HWND active = form->Handle();
  SetActiveWindow(active);
  PostMessageW(active, WM_KEYDOWN, VK_DOWN, 0);
  PostMessageW(active, WM_KEYDOWN, VK_RETURN, 0);
  menu.Popup(100, 100);
  log.push_back("returned");
  Application.ProcessMessages();
  EXPECT_EQ(log, (std::vector<std::string>{"popup", "returned", "copy"}));

  delete copy;  // a freed item leaves its menu
  EXPECT_EQ(menu.Items()->Count(), 1);
}

TEST_F(UiControls, ARightClickOnAGraphicControlOpensItsPopupMenu) {
  TForm* form = NewForm();
  auto* label = new TLabel(form);
  label->SetParent(form);
  label->SetBounds(10, 10, 100, 20);
  auto* menu = new TPopupMenu(form);
  auto* item = new TMenuItem(form);
  item->SetCaption("Добавить в избранное");
  menu->Items()->Add(item);
  label->SetPopupMenu(menu);
  int popups = 0;
  menu->OnPopup = [&](TObject*) { ++popups; };
  SetActiveWindow(form->Handle());
  PostMessageW(form->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  SendMessageW(form->Handle(), WM_RBUTTONDOWN, MK_RBUTTON, At(20, 15));
  SendMessageW(form->Handle(), WM_RBUTTONUP, 0, At(20, 15));
  EXPECT_EQ(popups, 1);
  EXPECT_EQ(menu->PopupComponent(), label);

  menu->Free();  // the label forgets a freed menu
  EXPECT_EQ(label->PopupMenu(), nullptr);
}

TEST_F(UiControls, FreeingAParentFreesItsControlsAndTheyLeaveTheirOwner) {
  TForm* form = NewForm();
  auto* panel = new TPanel(form);
  panel->SetParent(form);
  auto* inner = new TButton(form);
  inner->SetParent(panel);
  HWND button = inner->Handle();
  ASSERT_EQ(form->ComponentCount(), 2);
  panel->Free();
  EXPECT_EQ(form->ComponentCount(), 0);
  EXPECT_EQ(form->ControlCount(), 0);
  EXPECT_FALSE(IsWindow(button));
}

// The sheets of a page control go with it, after its own lists: a sheet that took itself out
// of those lists then worked on freed memory, which crashed once that memory was taken again.
TEST_F(UiControls, FreeingAPageControlFreesItsSheetsWithoutTheirComingBackToIt) {
  static int freed = 0, cameBack = 0;
  class Sheet : public TTabSheet {
   public:
    using TTabSheet::TTabSheet;
    ~Sheet() override {
      ++freed;
      if (PageControl()) ++cameBack;  // the page control is past its own part by now
    }
  };
  TForm* form = NewForm();
  auto* pages = efir::Place(new TPageControl(form), form, 4, 4, 200, 120);
  for (const char* caption : {"One", "Two", "Three"}) {
    auto* sheet = new Sheet(form);
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  ASSERT_EQ(pages->PageCount(), 3);
  pages->Free();
  EXPECT_EQ(freed, 3);
  EXPECT_EQ(cameBack, 0);
  EXPECT_EQ(form->ComponentCount(), 0);
}

}  // namespace
