#include "player/windows/commands.h"

#include <windows.h>

#include "framework/controls/application.h"
#include "framework/controls/forms.h"
#include "framework/core/convert.h"
#include "player/model/player_state.h"
#include "player/windows/web_links.h"

namespace {

// The numbers the random station is drawn from, whatever the number of stations.
constexpr int kRandomStationRange = 505;

}  // namespace

bool TPlayerCommands::BoxUp() const {
  return IsWindowEnabled(window_.Handle()) == FALSE || Application.ModalBoxShown();
}

bool TPlayerCommands::CanRun(TCommand command, TCommandPlace place) const {
  // A hot key comes from any program, the tray's menu while the window is hidden, a box of the
  // program up or not: what its button or picture gives waits for the box, as a click would.
  const bool held = place != TCommandPlace::Button && BoxUp();
  switch (command) {
    case TCommand::Play:
    case TCommand::Stop:
      // The buttons refuse while a station connects or a recording runs. The menus' play and
      // stop do not: the window may be hidden in the tray, and the sound and a recording must
      // always be stoppable from there. No box offers the sound: under one, the menus' play
      // and stop still run (a record command, which would replace the recording a save dialog
      // offers, does not).
      if (!Player.StationChosen()) return false;
      if (place == TCommandPlace::Menu) return true;
      return !Player.PlaybackLocked() && !held;
    case TCommand::Record:
      // Recording needs a stream that plays, and a running recording needs its stop; a
      // station of the media-player mode takes the press to be told it cannot record.
      return !held && Player.StationChosen() &&
             (Player.RecordingActive() || Player.StreamPlays() ||
              Player.ConnectionMode() == TConnectionMode::MediaPlayer);
    case TCommand::RandomStation:
      // A click on a tile: refused as every choice of a station is while a recording holds
      // it.
      return !held && Player.MayChooseStation();
    case TCommand::HideToTray:
    case TCommand::Settings:
    case TCommand::Close:
      // A close under a box would end it unanswered: the save dialog's recording saved or
      // lost unasked.
      return !held;
    case TCommand::ShowOrHide:
      // A box stays up with its owner hidden, and comes back with it.
    case TCommand::VolumeDown:
    case TCommand::VolumeUp:
    case TCommand::Mute:
    case TCommand::ComeBack:
    case TCommand::CopyTitle:
    case TCommand::ShareTitle:
    case TCommand::StationOffline:
      return true;
  }
  return false;
}

void TPlayerCommands::Run(TCommand command, TCommandPlace place) {
  if (!CanRun(command, place)) return;
  switch (command) {
    case TCommand::Play: Player.Connect(); return;
    case TCommand::Stop: Player.StopPlayback(); return;
    case TCommand::Record: Player.ToggleRecording(); return;
    case TCommand::RandomStation: PlayRandomStation(); return;
    case TCommand::VolumeDown: Player.StepVolume(-1); return;
    case TCommand::VolumeUp: Player.StepVolume(+1); return;
    case TCommand::Mute: Player.ToggleMute(); return;
    case TCommand::HideToTray: host_.HideToTray(); return;
    case TCommand::ComeBack: host_.ComeBack(); return;
    case TCommand::ShowOrHide:
      if (host_.InTray())
        host_.ComeBack();
      else
        host_.HideToTray();
      return;
    case TCommand::CopyTitle: CopyPlayingTitle(); return;
    case TCommand::ShareTitle: SharePlayingTitle(); return;
    case TCommand::StationOffline: OpenStationOfflinePage(); return;
    case TCommand::Settings: host_.ToggleSettings(); return;
    case TCommand::Close: host_.CloseSavingSettings(); return;
  }
}

// Plays through the all-stations tiles' selection, as a click on the station's tile would: a
// drawn number with no station file plays nothing.
void TPlayerCommands::PlayRandomStation() {
  efir::Randomize();
  host_.SelectStationTile(efir::Random(kRandomStationRange) + 1);
}
