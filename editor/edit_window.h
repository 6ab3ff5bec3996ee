// The editor's edit window: one station's name, stream address, connection mode and logo.
// It is opened on a station record read by its caller and fills its own controls from it;
// "Сохранить" writes the station at once, tells what changed through OnNameSaved and
// OnLogoSaved (the list shows it), and leaves the window open.
//
//   TStationFile station = ReadStationFile(StationFilePath(EditorFolder(), N));
//   station.Name = nameInTheList;
//   Form2->OpenStation(N, station);   // modal
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "editor/editor_frame.h"
#include "framework/controls/dialogs.h"
#include "skin/engine/controls/skinned_controls.h"
#include "stations/station_store.h"
#include "widgets/rb_panel.h"

class TForm2 : public TEditorWindow {
 public:
  explicit TForm2(TComponent* AOwner);

  TsLabel* sLabel1;
  TImage* Image2;
  TRbPanel* RbPanel1;
  TImage* Image4;
  TsButton* sButton3;
  TsEdit* sEdit1;
  TsEdit* sEdit2;
  TsCheckBox* sCheckBox1;
  TsButton* sButton2;
  TsButton* sButton1;
  TOpenDialog* OpenDialog1;

  void sButton3Click(TObject* Sender);
  void sButton2Click(TObject* Sender);
  void sButton1Click(TObject* Sender);
  void Image2Click(TObject* Sender);

  // Shows station N modally: its logo in the preview, the record's name and address in the
  // fields, and its mode in the box ("1" checks it, "0" clears it, any other text leaves it);
  // no logo file is chosen yet.
  void OpenStation(int N, const TStationFile& station);
  // Shows station N's own logo in the preview: what a save without a chosen file keeps.
  void PreviewStationLogo(int N);

  // What a save changed, for the windows that show the station: its name (every save), and
  // a new logo in place (a save with a chosen file), read from `path` with the extension its
  // copy in the station folder has.
  std::function<void(int N, const std::string& name)> OnNameSaved;
  std::function<void(int N, std::unique_ptr<TGraphic> logo, const std::string& path,
                     const std::string& extension)>
      OnLogoSaved;

 private:
  void DropChoicePreview();
  void ReplaceStationLogo(int N, const std::string& chosen);

  // The preview shows a chosen file rather than the station's logo.
  bool previewShowsChoice_ = false;
};

extern TForm2* Form2;

// Full path of the picture chosen in the edit window; empty when none.
extern std::string ChosenLogoFile;

// A chosen file as the station's logo is read from it; a file the station cannot take (not a
// JPEG, PNG or GIF, damaged, missing, or larger than the logos read) raises EPictureError
// with a message in the user's words.
std::unique_ptr<TGraphic> ReadChosenLogo(const std::string& chosen);
