/*
 * Builds the address of a QR image at an outside chart service and fetches it for TForm7.
 * QrImageAddress joins QrService(), which tests may redirect, the size, the level letter from
 * QrLevel and the text percent-encoded by EncodeQueryText; FetchQrImage downloads that address
 * into a stream. The dialog's button puts the station's stream address into the hidden memo,
 * fetches its code at the combo box's level and decodes the PNG into Image1, reporting any failure
 * in a message box.
 */
#include "player/windows/qr_dialog.h"

#include <cctype>
#include <iterator>

#include "download/web_download.h"
#include "framework/controls/application.h"
#include "framework/core/failure_text.h"
#include "framework/core/convert.h"
#include "framework/graphics/picture_png.h"
#include "framework/core/text_encoding.h"
#include "player/model/player_state.h"
#include "player/windows/layout.h"
#include "player/windows/message_box.h"
#include "player/windows/url_stream.h"

TForm7* Form7 = nullptr;

namespace {

constexpr const char* kLevels[] = {"L", "M", "Q", "H"};
constexpr int kCodeSize = 90;

// Empty unless a test set it; QrService then falls back to kQrService.
std::string testService;

}  // namespace

std::string QrService() { return testService.empty() ? kQrService : testService; }

void SetQrServiceForTests(const std::string& address) { testService = address; }

std::string QrLevel(int LevelIndex) {
  // Index 2 gives "Q"; -1, as a combo box with nothing selected reports, gives "L".
  return LevelIndex >= 0 && LevelIndex < static_cast<int>(std::size(kLevels)) ? kLevels[LevelIndex]
                                                                             : kLevels[0];
}

std::string EncodeQueryText(const std::string& Text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : Text) {
    unsigned char b = static_cast<unsigned char>(c);
    // Bytes from 128 up never reach isalnum and are always percent-encoded.
    if ((b < 128 && std::isalnum(b)) || b == '-' || b == '_' || b == '.' || b == '~') {
      out += c;
    } else if (b == ' ') {
      out += '+';
    } else {
      out += '%';
      // High nibble then low: '/' (0x2F) gives 2 and 15, so "%2F".
      out += kHex[b >> 4];
      out += kHex[b & 15];
    }
  }
  return out;
}

std::string QrImageAddress(int Width, int Height, int LevelIndex, const std::string& Text) {
  // Example: 90, 90, 1, "ab c" gives the service followed by
  // "chart?chs=90x90&cht=qr&chld=M&chl=ab+c".
  return QrService() + efir::Format("chart?chs=%dx%d&cht=qr&chld=%s&chl=%s", Width, Height,
                                    QrLevel(LevelIndex).c_str(), EncodeQueryText(Text).c_str());
}

void FetchQrImage(int Width, int Height, int LevelIndex, TStream& Stream, const std::string& Text) {
  DownloadToStream(QrImageAddress(Width, Height, LevelIndex, Text), Stream);
}

TForm7::TForm7(TComponent* AOwner) : TForm(AOwner) {
  SetBorderStyle(bsSizeToolWin);
  SetCaption("Радио в QR");
  SetBounds(0, 0, 170, 234);
  SetVisible(false);
  Image1 = layout::Place(new TImage(this), this, 36, 8, kCodeSize, kCodeSize);
  Image1->SetCenter(true);
  Memo1 = layout::Place(new TMemo(this), this, 8, 104, 146, 20);
  Memo1->SetVisible(false);
  ComboBox1 = layout::Place(new TComboBox(this), this, 8, 132, 146, 21);
  ComboBox1->SetStyle(csDropDownList);
  // The items follow kLevels' order, so the item index is what QrLevel takes.
  for (const char* level : {"L - 7%", "M - 15%", "Q - 25%", "H - 30%"})
    ComboBox1->Items().Add(level);
  ComboBox1->SetItemIndex(0);
  Button1 = layout::Place(new TButton(this), this, 8, 162, 146, 25);
  Button1->SetCaption("Button1");
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button1->SetDefault(true);
}

void TForm7::Button1Click(TObject*) {
  try {
    const std::string address =
        QrService() + efir::Format("chart?chs=%dx%d&cht=qr&chld=l&chl=test", kCodeSize, kCodeSize);
    WebMultiDownload1->DownloadUrlToFile(efir::text::fromAnsi(address));
    Memo1->SetText(Player.StationUrl());
    // Cleared first, so a failed or empty fetch leaves no earlier code showing.
    Image1->Picture().Assign(nullptr);
    TMemoryStream stream;
    TPngImage png;
    FetchQrImage(kCodeSize, kCodeSize, ComboBox1->ItemIndex(), stream, Memo1->Text());
    if (stream.Size() > 0) {
      png.LoadFromMemory(stream.Memory(), static_cast<size_t>(stream.Size()));
      Image1->Picture().Assign(&png);
    }
  } catch (const EPictureError& e) {
    // The decoder's own words are English; the dialog goes on, so a notice.
    ShowMessage(FailureText("Не удалось показать QR-код", e));
  } catch (...) {
    ShowMessage(efir::CurrentExceptionMessage());
  }
}
