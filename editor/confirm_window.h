// The editor's confirm window: asks before a station slot is reset to the placeholder.
//
//   if (Form3->ConfirmDelete()) ResetStationSlot(N);
#pragma once

#include "editor/editor_frame.h"
#include "skin/engine/controls/skinned_controls.h"

class TForm3 : public TEditorWindow {
 public:
  explicit TForm3(TComponent* AOwner);

  TsLabel* sLabel1;
  TsLabel* sLabel2;
  TsButton* sButton2;
  TsButton* sButton1;
  TImage* Image2;

  void sButton2Click(TObject* Sender);
  void sButton1Click(TObject* Sender);
  void Image2Click(TObject* Sender);

  // Asks modally; true only when "УДАЛИТЬ" closed the window.
  bool ConfirmDelete();
};

extern TForm3* Form3;

// The answer of the last confirmation: true only after "УДАЛИТЬ".
extern bool DeleteAnswer;
