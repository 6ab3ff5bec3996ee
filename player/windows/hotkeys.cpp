#include "player/windows/hotkeys.h"

#include <string>

#include "framework/core/convert.h"
#include "grid/columns/column_kinds.h"
#include "grid/control/data_grid.h"
#include "player/windows/main_window.h"
#include "player/windows/message_box.h"
#include "player/windows/views.h"
#include "player/windows/web_links.h"
#include "player/windows/web_pages.h"
#include "widgets/rus_clipboard.h"

namespace {

struct THotKeyBinding {
  THotKey id;
  UINT key;
  const char* name;
};

constexpr THotKeyBinding kHotKeys[] = {
    {hkPlay, VK_F10, "F10"},        {hkRecord, VK_F11, "F11"},
    {hkStop, VK_F12, "F12"},        {hkVolumeDown, VK_F8, "F8"},
    {hkVolumeUp, VK_F9, "F9"},      {hkTray, VK_F5, "F5"},
    {hkCopyTitle, VK_F1, "F1"},     {hkShareTitle, VK_F2, "F2"},
    {hkNothing, VK_F3, "F3"},       {hkRandomStation, VK_F4, "F4"},
};

// The numbers the random key draws from, whatever the number of stations.
constexpr int kRandomStationRange = 505;

// Back from the tray as its menu's first item, which is always there; to the tray as the
// window's picture, which a modal box over the window holds back.
void ToggleTray() {
  if (Form1->RxTrayIcon1->Active())
    Form1->N1Click(Form1->N1);
  else if (Form1->CanRun(Form1->Image5))
    Form1->Image5Click(Form1->Image5);
}

void StepVolume(int step) {
  if (Form1->CanRun(Form1->sTrackBar1)) Player.StepVolume(step);
}

// An empty title would only empty the clipboard or share nothing.
void CopyTitle() {
  std::string title = CopiedTitle(Player.StatusText());
  if (!title.empty()) Clipboard().SetAsText(title);
}

void ShareTitle() {
  std::string title = SharedTitle(Player.StatusText());
  if (!title.empty()) OpenWebPage(ShareAddress(title, Player.Station().Name));
}

// Plays through the all-stations tiles' selection, as a click on the station's tile would: a
// drawn number with no station file plays nothing, and nothing plays while the tiles refuse
// clicks (a recording keeps them to its station).
void PlayRandomStation() {
  if (!Form1->NxGraphicColumn1->Enabled() || !Form1->CanRun(Form1->DataGrid1)) return;
  efir::Randomize();
  const int station = efir::Random(kRandomStationRange) + 1;
  Form1->StationViews.SelectStationTile(station);
}

void OpenStationOfflinePage() {
  if (Player.Settings().LastStation >= 1) OpenWebPage(StationOfflineAddress(Player.Settings().LastStation));
}

}  // namespace

void TForm1::RegisterHotKeys() {
  for (const THotKeyBinding& hotKey : kHotKeys) {
    if (RegisterHotKey(Handle(), static_cast<int>(hotKey.id), MOD_CONTROL | MOD_SHIFT,
                       hotKey.key))
      continue;
    ShowMessage(GetActiveWindow(), std::string("Unable to assign Ctrl-Shift-") + hotKey.name + " as hotkey.",
                MB_ICONERROR);
  }
}

void RunHotKeyCommand(WPARAM id) {
  switch (id) {
    // As their buttons do, and nothing while a button is disabled.
    case hkPlay: Form1->PlayCommand(); break;
    case hkRecord: Form1->RecordCommand(); break;
    case hkStop: Form1->StopCommand(); break;
    case hkVolumeDown: StepVolume(-1); break;
    case hkVolumeUp: StepVolume(+1); break;
    case hkTray: ToggleTray(); break;
    case hkCopyTitle: CopyTitle(); break;
    case hkShareTitle: ShareTitle(); break;
    case hkRandomStation: PlayRandomStation(); break;
    case hkStationOffline: OpenStationOfflinePage(); break;
    default: break;
  }
}

void TForm1::WMHotKey(TMessage& Message) { RunHotKeyCommand(Message.WParam); }
