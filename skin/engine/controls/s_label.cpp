/*
 * Skinned labels that take their look from the default skin manager while its skin is active.
 * Painting first sets the font colour from the nearest parent's font section or GLOBALINFO, then
 * from SkinSection if one is named; it then paints that section behind the label and lets the
 * framework draw the text. A disabled label draws its text itself, mixed toward the parent's
 * background. Removing the default skin puts the text back to clWindowText, and TsEditLabel tells
 * its bound label when it goes.
 */
#include "skin/engine/controls/s_label.h"

#include "skin/engine/manager/alpha_blend.h"
#include "skin/engine/manager/background_answers.h"
#include "skin/engine/manager/fills.h"
#include "skin/engine/manager/background_queries.h"
#include "skin/engine/controls/bound_label.h"
#include "skin/engine/paint/item_paint.h"
#include "skin/engine/data/skin_command.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"

namespace {

// Set while a label takes its colours: the font changes it makes then are not news.
bool takingSkinFont = false;

// Null unless a default manager exists and its loaded skin is active.
TsSkinManager* ActiveDefaultManager() {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  return manager && manager->LoadedSkin.Active ? manager : nullptr;
}

// Skips an equal colour, so an unchanged colour causes no font change.
void SetFontColor(TFont& font, TColor color) {
  if (color != font.Color()) font.SetColor(color);
}

}  // namespace

TsCustomLabel::TsCustomLabel(TComponent* AOwner) : TLabel(AOwner) { SetTransparent(true); }

void TsCustomLabel::SetSkinSection(const std::string& value) {
  if (value == skinSection_) return;
  skinSection_ = value;
  Repaint();
}

TFont& TsCustomLabel::GetSkinFont() {
  if (TsSkinManager* manager = ActiveDefaultManager()) {
    // A negative index means no parent section gives the font, so the GLOBALINFO colour is used.
    const int index = ParentFontSectionIndex(this, -1, manager);
    const TColor color = index >= 0 ? manager->GeneralData[static_cast<size_t>(index)].FontColor[0]
                                    : GlobalInfoFontColor(manager);
    // A colour equal to 0xFF00FF leaves the font's colour as it is.
    if (color != static_cast<TColor>(0xFF00FF)) SetFontColor(Font(), color);
  }
  return Font();
}

void TsCustomLabel::TakeSkinFont() {
  // Guards against re-entry; while the flag is set, CM_FONTCHANGED neither resizes nor
  // invalidates, so colouring the font cannot start another paint.
  if (takingSkinFont) return;
  takingSkinFont = true;
  TFont& font = GetSkinFont();
  // GetSkinFont may return Font() itself (TsLabel with UseSkinColor off); assigning would then be
  // pointless.
  if (&font != &Font()) Font().Assign(font);
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  // A named SkinSection's colour overrides the parent's.
  if (!skinSection_.empty() && manager && manager->Active()) {
    const int index = SectionIndexByName(manager, skinSection_);
    if (index >= 0) SetFontColor(Font(), manager->GeneralData[static_cast<size_t>(index)].FontColor[0]);
  }
  takingSkinFont = false;
}

// Section 0 lends its font colour but paints no background.
void TsCustomLabel::PaintSection() {
  TsSkinManager* manager = TsSkinManager::DefaultManager();
  if (skinSection_.empty() || !manager || !manager->Active() || !Parent()) return;
  const int index = SectionIndexByName(manager, skinSection_);
  // A negative index means the name was not found.
  if (index <= 0) return;
  BackgroundInfo info;
  // The parent's background is what the section is blended over, drawn at the label's place in the
  // parent.
  QueryParentBackground(info, Parent(), false);
  CacheSourceInfo behind;
  BackgroundInfoToCacheInfo(info, behind);
  RenderSectionItemToDC(index, skinSection_, behind, true, 0, {0, 0, Width(), Height()}, {Left(), Top()},
                        Canvas().Handle(), manager);
}

void TsCustomLabel::Paint() {
  if (Destroying()) return;
  // The font comes first and the section before the text, so the text lies over the background.
  TakeSkinFont();
  Canvas().Font().Assign(Font());
  PaintSection();
  TLabel::Paint();
}

void TsCustomLabel::DrawLabelText(RECT rect, UINT flags) {
  if (Enabled() || !ActiveDefaultManager() || Destroying()) {
    TLabel::DrawLabelText(rect, flags);
    return;
  }
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(Font());
  // The text colour is mixed 0.4 toward the parent's background colour.
  canvas.Font().SetColor(MixColors(static_cast<TColor>(ColorToRGB(Font().Color())), ControlBackgroundColor(Parent()), 0.4));
  canvas.TextRect(rect, text_, flags);
}

void TsCustomLabel::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case CM_FONTCHANGED:
      if (Destroying()) break;
      if (!takingSkinFont) {
        AdjustBounds();
        Invalidate();
      }
      // Returns, so the framework's own handling never sees the message.
      return;
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      break;  // the framework raises OnMouseEnter and OnMouseLeave
    case SM_ALPHACMD: {
      TLabel::WndProc(Message);
      const WORD subCommand = SkinSubCommand(Message.WParam);
      // Only the default manager's removal resets the colour.
      const bool fromDefault = Message.LParam == reinterpret_cast<LPARAM>(TsSkinManager::DefaultManager());
      if (subCommand == SKC_REMOVESKIN && fromDefault && !Destroying()) SetFontColor(Font(), clWindowText);
      return;
    }
  }
  TLabel::WndProc(Message);
}

TFont& TsLabel::GetSkinFont() {
  if (Destroying() || !useSkinColor_) return Font();
  return TsCustomLabel::GetSkinFont();
}

void TsLabel::WndProc(TMessage& Message) {
  // Handled here without passing on, so a label with UseSkinColor off keeps its colour.
  if (Message.Msg == SM_ALPHACMD && SkinSubCommand(Message.WParam) == SKC_REMOVESKIN) {
    const bool fromDefault = Message.LParam == reinterpret_cast<LPARAM>(TsSkinManager::DefaultManager());
    if (fromDefault && useSkinColor_ && !Destroying()) SetFontColor(Font(), clWindowText);
    return;
  }
  TsCustomLabel::WndProc(Message);
}

TsEditLabel::TsEditLabel(TComponent* AOwner, TsBoundLabel* boundLabel)
    : TsLabel(AOwner), boundLabel_(boundLabel) {}

TsEditLabel::~TsEditLabel() {
  // The bound label is not owned; it is only told of the freeing.
  if (boundLabel_) boundLabel_->LabelFreed();
}
