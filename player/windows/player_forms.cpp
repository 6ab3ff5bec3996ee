#include "player/windows/player_forms.h"

#include "framework/controls/application.h"
#include "player/model/player_state.h"
#include "player/windows/about_box.h"
#include "player/windows/main_window.h"
#include "player/windows/qr_dialog.h"
#include "player/windows/search_dialog.h"
#include "player/windows/settings_dialog.h"
#include "player/windows/station_dialog.h"
#include "player/windows/update_notice.h"

void CreatePlayerForms() {
  // What the windows' making could not do (a skin, the tray's icon, logos, settings) is told
  // in one box once the main window shows.
  TStartupMessagesHeld held;
  Application.SetBoxTitle(kPlayerTitle);
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
  Form2->OnSaveConfig = [](const TPlayerConfig& config) { Form1->Frame.SaveSettings(config); };
  Form1->StationViews.NamesInHints = [] { return Form2->ShowsStationNameHints(); };
  Application.CreateForm(Form3);
  Application.CreateForm(Form4);
  Application.CreateForm(Form5);
  Application.CreateForm(Form6);
  Form6->OnShowAllStations = [] { Form1->StationViews.ShowAllStations(); };
  Form6->OnShowStation = [](int N) { Form1->StationViews.ShowStationTile(N); };
  Form6->OnChooseStation = [](int N) { Form1->StationViews.SelectStationTile(N); };
  Application.CreateForm(Form7);
  Form7->WebMultiDownload1 = Form1->WebMultiDownload1;
}
