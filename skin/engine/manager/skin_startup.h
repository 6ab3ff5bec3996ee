// What the skin engine does once when the program starts, before the first window exists:
// notes whether the system is of the Windows NT family, loads the default extended-border
// pictures, runs the start-up units (startup_units.h: OLE among them), and shows its version
// banner when the command line asks for it. (The program's icons come when a frame first
// draws one: skin_broadcast.h.)
//
//   int WINAPI WinMain(...) {
//     StartSkinEngine();                   // first of all
//     ...create the forms, run...
//     StopSkinEngine();                    // frees what the start-up made, in reverse order
//   }
//
// The banner alone can be asked with any parameters and any way of showing it, for tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "skin/engine/manager/extended_borders.h"

// Shows "Skin engine v<version>" once when a parameter is "/skinver" in any case; true when
// shown.
bool ShowVersionBannerIfAsked(const std::vector<std::string>& params,
                              const std::function<void(const std::string& text)>& show);

// Sets OSIsNT (skin_manager.h), loads the pictures (ShadowPngActive, extended_borders.h),
// starts the units, and offers the program's parameters to the banner (a message box).
void StartSkinEngine();
void StopSkinEngine();
