// The player's commands that more than one place gives: play, stop, record, a random station,
// the volume steps, mute, to the tray and back, the title's copy and share, the station's
// offline page. Each is defined here once: when it can run from each place that offers it, and
// what it runs. The main window owns one as `Commands`; the playback buttons take clicks as
// CanRun(..., Button) says, the menus grey their items as CanRun(..., Menu) says, and the menu
// items and the hot keys run their commands through Run. A button or picture runs its part's
// operation straight: a click reaches it only while it is enabled, and no modal box holds it.
// Under a modal box of the program (a notice, the recording's save dialog, a dialog form), owned
// or not, the window shown or hidden in the tray, nothing that could change what the box offers
// runs from anywhere: the tray's menu offers only what changes none of it.
//
//   commands.CanRun(TCommand::Stop, TCommandPlace::Menu);   // the item greyed or not
//   commands.Run(TCommand::Play, TCommandPlace::HotKey);    // nothing where play cannot run
#pragma once

class TForm;

enum class TCommand {
  Play,
  Stop,
  Record,
  RandomStation,
  VolumeDown,
  VolumeUp,
  Mute,
  HideToTray,
  ComeBack,      // from the tray
  ShowOrHide,    // back from the tray while in it, else to it
  CopyTitle,
  ShareTitle,
  StationOffline,
  Settings,      // the settings dialog shown or hidden
  Close,         // the program closes, its settings saved
};

// Where a command is given.
enum class TCommandPlace {
  Button,  // the window's buttons and pictures
  Menu,    // the station label's and tray icon's menu, the status label's menu
  HotKey,  // a global hot key, pressed in any program
};

class TPlayerCommands {
 public:
  // What the commands run in the window's parts, and the state they ask of them; play, stop
  // and record, and the state of the stream, are the model's (player_state.h).
  class Host {
   public:
    virtual void SelectStationTile(int station) = 0;
    virtual bool InTray() const = 0;
    virtual void HideToTray() = 0;
    virtual void ComeBack() = 0;
    virtual void ToggleSettings() = 0;
    virtual void CloseSavingSettings() = 0;

   protected:
    ~Host() = default;
  };

  TPlayerCommands(TForm& window, Host& host) : window_(window), host_(host) {}
  TPlayerCommands(const TPlayerCommands&) = delete;
  TPlayerCommands& operator=(const TPlayerCommands&) = delete;

  bool CanRun(TCommand command, TCommandPlace place) const;
  // Runs the command when it can run from `place`; else nothing happens.
  void Run(TCommand command, TCommandPlace place);

 private:
  // A modal box of the program is up, or the window takes no input for another reason: what a
  // click could not reach, a hot key leaves.
  bool BoxUp() const;
  void PlayRandomStation();

  TForm& window_;
  Host& host_;
};
