#include "player/windows/settings_dialog.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/controls/application.h"
#include "framework/core/convert.h"
#include "framework/core/failure_text.h"
#include "player/model/player_state.h"
#include "player/windows/message_box.h"
#include "player/windows/web_pages.h"

using namespace layout;

TForm2* Form2 = nullptr;

namespace {

// The background's colour behind the two boxes above the panel.
constexpr TColor kBodyColor = 0x31200E;
constexpr int kDefaultBufferSeconds = 3;
// What the preset box shows while the sliders follow no preset.
constexpr char kPresetBoxText[] = "Эквалайзер";

std::string BufferText(int seconds) { return efir::IntToStr(seconds) + " сек."; }

TsCheckBox* NewCheckBox(TWinControl* parent, int left, int top, int width,
                        const std::string& caption, TColor color, const std::string& hint = "") {
  auto* box = Place(new TsCheckBox(parent->GetParentForm()), parent, left, top, width, 20);
  box->SetCaption(caption);
  box->SetColor(color);
  box->SetParentFont(false);
  box->Font().SetColor(kLightText);
  box->SetHint(hint);
  return box;
}

TRbPanel* NewPanel(TForm* form, TWinControl* parent, int left, int top, int width, int height) {
  auto* panel = Place(new TRbPanel(form), parent, left, top, width, height);
  panel->SetColor(kPanelColor);
  panel->SetCornerRadius(10);
  panel->SetBorderWidth(2);
  return panel;
}

}  // namespace

TForm2::TForm2(TComponent* AOwner)
    : TPlayerDialog(AOwner, "Настройка", 309, 390, "bg_settings.png", "Настройки") {
  Image3 = NewPicture(this, 8, 3, 24, 24, "logo_small.png");
  Image3->OnMouseDown = Image1->OnMouseDown;
  sLabel1->SetLeft(38);
  // No control of the dialog paints from this manager (they follow the main window's, the
  // default one): it reads its skin when the dialog first shows, not at the program's start,
  // where a large skin would cost a second read of every picture.
  sSkinManager1 = new TsSkinManager(this);
  sSkinManager1->SetActive(false);
  sSkinManager1->SetSkinName("EfirNight");
  BuildStartUpBoxes();
  BuildOptionsPanel();
  BuildEqualizerPanel();
  BuildButtons();
  BindHandlers();
}

void TForm2::BuildStartUpBoxes() {
  sCheckBox2 = NewCheckBox(this, 12, 40, 285, "Автоматически проверять обновления", kBodyColor,
                           "Проверка выхода новых версий Эфирушки");
  sCheckBox1 = NewCheckBox(
      this, 12, 62, 285, "Включать последнюю выбранную станцию", kBodyColor,
      "При запуске Эфирушке будет включаться последняя выбранная радиостанция");
}

void TForm2::BuildOptionsPanel() {
  RbPanel1 = NewPanel(this, this, 8, 90, 293, 256);
  sCheckBox3 = NewCheckBox(RbPanel1, 10, 8, 270, "Запускать Эфирушку при старте системы",
                           kPanelColor);
  sCheckBox3->SetVisible(false);
  sCheckBox5 = NewCheckBox(RbPanel1, 10, 8, 270, "Подсказка названий радиостанций", kPanelColor,
                           "Отображать название Радиостанций при наведении мышкой");
  sCheckBox6 = NewCheckBox(RbPanel1, 10, 30, 270, "История композиций", kPanelColor);
  sCheckBox7 = NewCheckBox(RbPanel1, 10, 52, 270, "Использовать горячие клавиши", kPanelColor);

  sLabel2 = NewLabel<TsLabel>(RbPanel1, 10, 86, 44, 16, "Буфер", kLightText);
  sTrackBar1 = Place(new TsTrackBar(this), RbPanel1, 54, 80, 170, 28);
  sTrackBar1->SetParams(kDefaultBufferSeconds, 0, 99);
  sTrackBar1->SetColor(kPanelColor);
  sTrackBar1->SetShowFocus(true);
  RxLabel1 = NewLabel<TRxLabel>(RbPanel1, 228, 86, 56, 16, BufferText(kDefaultBufferSeconds),
                                kLightText);
}

// The preset box with its switch, and under them the band sliders.
void TForm2::BuildEqualizerPanel() {
  sCheckBox4 = NewCheckBox(RbPanel1, 10, 116, 18, "", kPanelColor);
  sComboBox1 = Place(new TsComboBox(this), RbPanel1, 32, 114, 160, 21);
  // A list to choose from, not to type in: a click anywhere on the box opens it.
  sComboBox1->SetStyle(csDropDownList);
  for (const char* preset : {"classical", "club", "dance", "fullbass", "fullbasstremble", "pop",
                             "party", "live", "largehall", "softrock", "reggae", "rock", "ska",
                             "Эквалайзер"})
    sComboBox1->Items().Add(preset);
  ShowNoPreset();
  sComboBox1->SetDropDownCount(14);

  RbPanel2 = NewPanel(this, RbPanel1, 8, 142, 277, 106);
  bandSliders_ = {&sTrackBar2, &sTrackBar3, &sTrackBar4, &sTrackBar5, &sTrackBar6,
                  &sTrackBar7, &sTrackBar8, &sTrackBar9, &sTrackBar10, &sTrackBar11};
  for (size_t i = 0; i < bandSliders_.size(); ++i) {
    auto* slider = new TsTrackBar(this);
    slider->SetOrientation(trVertical);  // before placing: turning a slider swaps its sides
    Place(slider, RbPanel2, 4 + static_cast<int>(i) * 27, 4, 26, 82);
    slider->SetParams(kFlatBandValue, 0, 30);
    slider->SetColor(kPanelColor);
    slider->SetShowFocus(true);  // a Tab stop shows it has the focus
    *bandSliders_[i] = slider;
  }
  // Small enough that the whole row fits under the sliders.
  sLabel3 = NewLabel<TsLabel>(RbPanel2, 2, 88, 273, 14,
                              "60hz 170hz 310hz 600hz 1Khz 3Khz 6 Khz 12Khz 14Khz 16Khz",
                              kMutedText, -8);
  sLabel3->SetAlignment(taCenter);
}

void TForm2::BuildButtons() {
  sBitBtn1 = NewButton<TsBitBtn>(this, 8, 354, 142, 28, "OK");
  sBitBtn1->SetHint("Применить настройки");
  sBitBtn1->SetEnabled(false);
  sBitBtn1->SetDefault(true);  // Enter applies the settings
  sBitBtn2 = NewButton<TsBitBtn>(this, 159, 354, 142, 28, "По умолчанию");
  sButton3 = Place(new TsButton(this), this, 8, 354, 142, 28);
  sButton3->SetCaption("Справка");
  sButton3->SetHint("Справка на сайте");
  sButton3->SetVisible(false);
}

// Bound last: setting the starting positions above must not act on the settings.
void TForm2::BindHandlers() {
  sBitBtn1->OnClick = [this](TObject* s) { sBitBtn1Click(s); };
  sBitBtn2->OnClick = [this](TObject* s) { sBitBtn2Click(s); };
  sButton3->OnClick = [this](TObject* s) { sButton3Click(s); };
  sComboBox1->OnSelect = [this](TObject* s) { sComboBox1Select(s); };
  sCheckBox4->OnClick = [this](TObject* s) { sCheckBox4Click(s); };
  sCheckBox2->OnClick = [this](TObject* s) { sCheckBox2Click(s); };
  sCheckBox3->OnClick = [this](TObject* s) { sCheckBox3Click(s); };
  for (TsCheckBox* box : {sCheckBox1, sCheckBox5, sCheckBox6, sCheckBox7})
    box->OnClick = [this](TObject* s) { sCheckBox1Click(s); };
  sTrackBar1->OnChange = [this](TObject* s) { sTrackBar1Change(s); };
  for (TsTrackBar** slider : bandSliders_)
    (*slider)->OnChange = [this](TObject* s) { sTrackBar2Change(s); };
}

void TForm2::ShowNoPreset() {
  presetShown_ = sComboBox1->Items().IndexOf(kPresetBoxText);
  sComboBox1->SetItemIndex(presetShown_);
}

TsTrackBar* TForm2::BandSlider(int Band) const {
  return *bandSliders_[static_cast<size_t>(Band)];
}

TEqualizerValues TForm2::BandPositions() const {
  TEqualizerValues positions;
  for (int band = 0; band < kBandCount; ++band) positions[band] = BandSlider(band)->Position();
  return positions;
}

void TForm2::ShowOrHide(int left, int top) {
  TForm2& dialog = *this;
  const TPlayerConfig settings = Player.Settings();
  // Boxes of settings that are off keep whatever state the dialog last had.
  const std::pair<TsCheckBox*, bool> boxes[] = {
      {dialog.sCheckBox3, settings.autorun == 1},
      {dialog.sCheckBox2, settings.check_updates == 1},
      {dialog.sCheckBox5, settings.help == 1},
      {dialog.sCheckBox6, settings.log == 1},
      {dialog.sCheckBox7, settings.hotkeys == 1},
      {dialog.sCheckBox1, settings.open_last}};
  for (const auto& [box, on] : boxes)
    if (on) box->SetChecked(true);
  for (int band = 0; band < kBandCount; ++band)
    dialog.BandSlider(band)->SetPosition(Player.EqualizerBands()[static_cast<size_t>(band)]);
  if (settings.equalizer == 1) dialog.sCheckBox4->SetChecked(true);
  dialog.sTrackBar1->SetPosition(settings.buffer / 1000);
  dialog.RxLabel1->SetCaption(BufferText(dialog.sTrackBar1->Position()));

  dialog.PlaceOnWorkArea(left, top);
  if (dialog.Visible()) {
    dialog.Hide();
  } else {
    if (!std::exchange(skinRead_, true)) sSkinManager1->SetActive(true);
    dialog.Show();
  }
  // The boxes and sliders set above asked for it; nothing has been changed yet.
  dialog.sBitBtn1->SetEnabled(false);
}

void TForm2::ShowUpdateAndOpenLastSettings() {
  if (Player.ChecksForUpdates()) sCheckBox2->SetChecked(true);
  if (Player.OpensLastStation()) sCheckBox1->SetChecked(true);
}

bool TForm2::ShowsStationNameHints() const {
  return Player.StationNameHints() || sCheckBox5->Checked();
}

void TForm2::sCheckBox2Click(TObject*) {
  Player.SetChecksForUpdates(sCheckBox2->Checked());
  sBitBtn1->SetEnabled(true);
}

void TForm2::sCheckBox3Click(TObject*) {
  Player.SetAutorun(sCheckBox3->Checked());
  sBitBtn1->SetEnabled(true);
}

void TForm2::sCheckBox1Click(TObject*) { sBitBtn1->SetEnabled(true); }

void TForm2::sTrackBar1Change(TObject*) {
  Player.SetBufferMs(sTrackBar1->Position() * 1000);
  RxLabel1->SetCaption(BufferText(sTrackBar1->Position()));
  sBitBtn1->SetEnabled(true);
}

// A slider that acts on the sound acts on the next station's too, as a preset does: the
// sound must not jump back to the saved bands when the station changes.
void TForm2::sTrackBar2Change(TObject* Sender) {
  for (int band = 0; band < kBandCount; ++band) {
    if (BandSlider(band) != Sender) continue;
    Player.SetEqualizerBand(band, BandSlider(band)->Position());
    if (Player.EqualizerOn()) SetBandGain(band, BandGain(BandSlider(band)->Position()));
  }
  sBitBtn1->SetEnabled(true);
}

void TForm2::sCheckBox4Click(TObject*) {
  const bool on = sCheckBox4->Checked();
  if (on) RbPanel2->SetEnabled(true);
  Player.SetEqualizerOn(on);
  for (int band = 0; band < kBandCount; ++band)
    SetBandGain(band, on ? BandGain(BandSlider(band)->Position()) : 0.0f);
  sBitBtn1->SetEnabled(true);
}

void TForm2::sComboBox1Select(TObject*) {
  // Read before anything changes: a preset that cannot be read leaves bands and sliders
  // alone, and the dialog goes on as it was. A bad band alone is flat and named.
  const std::string path = PlayerFolder() + "Equalizer\\" + sComboBox1->Text() + ".txt";
  TEqualizerValues values;
  std::vector<std::string> bad;
  try {
    values = ReadEqualizerFile(path, bad);
  } catch (const Exception& e) {
    sComboBox1->SetItemIndex(presetShown_);
    Application.ShowNotice(FailureText("Не удалось прочитать предустановку эквалайзера из файла " +
                                           path + ", полосы эквалайзера не изменены",
                                       e));
    return;
  }
  presetShown_ = sComboBox1->ItemIndex();
  Player.SetEqualizerBands(values);
  for (int band = 0; band < kBandCount; ++band)
    BandSlider(band)->SetPosition(values[static_cast<size_t>(band)]);
  if (!bad.empty())
    Application.ShowNotice(BadValuesText(
        "Не удалось прочитать предустановку эквалайзера из файла " + path +
            ", непрочитанные полосы выставлены ровно",
        bad));
}

void TForm2::sBitBtn2Click(TObject*) {
  sBitBtn1->SetEnabled(true);
  for (int band = 0; band < kBandCount; ++band) BandSlider(band)->SetPosition(kFlatBandValue);
  // The flat sliders are no preset's: the box must not name the one chosen before.
  ShowNoPreset();
  sCheckBox2->SetChecked(true);
  for (TsCheckBox* box : {sCheckBox3, sCheckBox1, sCheckBox5, sCheckBox4}) box->SetChecked(false);
  sCheckBox6->SetChecked(true);
  sTrackBar1->SetPosition(kDefaultBufferSeconds);
}

void TForm2::sBitBtn1Click(TObject*) {
  sBitBtn1->SetEnabled(false);
  auto flag = [](TsCheckBox* box) { return box->Checked() ? 1 : 0; };
  TPlayerConfig chosen = Player.Settings();
  chosen.check_updates = flag(sCheckBox2);
  chosen.open_last = sCheckBox1->Checked();
  chosen.autorun = flag(sCheckBox3);
  chosen.buffer = sTrackBar1->Position() * 1000;
  chosen.equalizer = flag(sCheckBox4);
  chosen.help = flag(sCheckBox5);
  chosen.log = flag(sCheckBox6);
  chosen.hotkeys = flag(sCheckBox7);
  Player.SetSettings(chosen);
  TPlayerConfig config = Player.Settings();
  // The dialog never writes "nothing chosen yet" (0): the next start reads -1 as none.
  if (config.LastStation <= 0) config.LastStation = -1;
  RaisingAs("Настройки не сохранены: не удалось записать файл config.txt",
            [&] {
    if (OnSaveConfig) OnSaveConfig(config);
  });
  RaisingAs("Эквалайзер не сохранён: не удалось записать файл equalizer.txt",
            [&] { SaveEqualizerFile(BandPositions()); });
  ShowMessage(Handle(), "Перезапустите Эфирушку для применения настроек", MB_TASKMODAL);
  Close();
}

void TForm2::sButton3Click(TObject*) { OpenWebPage(ProductSite() + "/help.html"); }
