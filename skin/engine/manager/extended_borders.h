// The pictures a manager prepares for the extended border: the soft frame that window
// skinning shows around a form, from the skin's "EXBORDER" picture (GLOBALINFO) or else the
// engine's built-in shadows, with the margins by which it reaches past the form. The manager
// keeps them (PrepareExtendedBorders, skin_manager.h); this makes them from its records.
//
//   TsExtendedBorderPictures made = MakeExtendedBorderPictures(records, DwmCompositionEnabled());
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

class TBitmap;
struct TsSkinRecords;

// The built-in extended-border pictures for an active and an inactive window (32-bit PNG),
// loaded by StartSkinEngine (skin_startup.h); nullptr before it or when the build holds none.
extern std::unique_ptr<TBitmap> ShadowPngActive, ShadowPngInactive;

// Window composition is on (dwmapi, looked up by name; false without it).
bool DwmCompositionEnabled();

// The extended border's pictures for an active and an inactive form, and how far it reaches
// past the form on each side (none: the skin states none and the build holds no shadows).
struct TsExtendedBorderPictures {
  std::unique_ptr<TBitmap> Active, Inactive;
  std::optional<RECT> Margins;
};

// The EXBORDER picture's second and first state (margins from its border widths less
// FormOffset, or FormOffset all round when BorderMode is not 0), or else copies of the
// built-in shadows (margins 11, 7, 11, 11, one more each with composition), or else two empty
// pictures; an EXBORDER that lies in the master bitmap counts as absent.
TsExtendedBorderPictures MakeExtendedBorderPictures(const TsSkinRecords& skin, bool composition);
