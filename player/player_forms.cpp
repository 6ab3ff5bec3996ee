/*
 * Creates every player form in a fixed order after setting the message box title, then links
 * Form2's config saving and Form7's downloader to their owners.
 */
#include "player/player_forms.h"

#include "framework/controls/application.h"
#include "player/about_box.h"
#include "player/main_window.h"
#include "player/player_state.h"
#include "player/qr_dialog.h"
#include "player/search_dialog.h"
#include "player/settings_dialog.h"
#include "player/station_dialog.h"
#include "player/update_notice.h"

void CreatePlayerForms() {
  Application.SetBoxTitle(kPlayerTitle);
  Application.CreateForm(Form1);
  Application.CreateForm(Form2);
  Form2->OnSaveConfig = SaveConfig;
  Application.CreateForm(Form3);
  Application.CreateForm(Form4);
  Application.CreateForm(Form5);
  Application.CreateForm(Form6);
  Application.CreateForm(Form7);
  // Form7 uses Form1's download object, so Form1 must be created before this line.
  Form7->WebMultiDownload1 = Form1->WebMultiDownload1;
}
