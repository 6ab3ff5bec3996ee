#include "editor/editor_frame.h"

#include "framework/core/files.h"
#include "framework/core/text_encoding.h"

TLogoExtensions LogoExtensions;
int SelectedStation = 0;

namespace {

std::string testFolder;

// Below this a title would be harder to read than cut.
constexpr int kSmallestTitle = 10;
// What a whole title keeps clear at its right: a glyph's overhang, and air.
constexpr int kTitleRightMargin = 3;

int TextWidthIn(TFont& font, const std::string& text) {
  const std::wstring wide = efir::text::fromAnsi(text);
  HDC screen = GetDC(nullptr);
  HGDIOBJ before = SelectObject(screen, font.Handle());
  SIZE size{};
  GetTextExtentPoint32W(screen, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(screen, before);
  ReleaseDC(nullptr, screen);
  return size.cx;
}

}  // namespace

std::string EditorFolder() { return testFolder.empty() ? efir::ProgramFolder() : testFolder; }

void SetEditorFolderForTests(const std::string& folder) { testFolder = folder; }

void LoadPicture(TImage* image, const std::string& fileName) {
  const std::string path = EditorFolder() + fileName;
  if (efir::FileExists(path)) image->Picture().LoadFromFile(path);
}

void SetTitleFont(TsLabel* title, int pixels) {
  TFont& font = title->Font();
  font.SetName("Arial");
  font.SetStyle(fsBold);
  font.SetColor(kEditorText);
  const int room = title->Width() - kTitleRightMargin;
  for (int height = pixels;; --height) {
    font.SetHeight(-height);
    if (height <= kSmallestTitle || TextWidthIn(font, title->Caption()) <= room) return;
  }
}

TEditorWindow::TEditorWindow(TComponent* AOwner, int width, int height,
                             const std::string& background)
    : TForm(AOwner) {
  SetBorderStyle(bsNone);
  SetClientWidth(width);
  SetClientHeight(height);
  SetColor(kEditorNavy);
  SetTransparentColor(true);
  SetTransparentColorValue(clLime);
  Image1 = Place(new TImage(this), this, 0, 0, width, height);
  LoadPicture(Image1, background);
  Image1->OnMouseDown = DragHandler();
}

// Only the left button moves the window: the system's move ends when the left button is
// released, so a move begun by another button never ends.
void TEditorWindow::Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState, int,
                                    int) {
  if (Button != mbLeft) return;
  efir::StartMoving(dynamic_cast<TControl*>(Sender));
}

TMouseEvent TEditorWindow::DragHandler() {
  return [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
    Image1MouseDown(s, b, sh, x, y);
  };
}
