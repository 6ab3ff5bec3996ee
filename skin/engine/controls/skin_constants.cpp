/*
 * Start-up values of the engine's shared settings, two of them read from the system's scroll-bar
 * metric.
 */
#include "skin/engine/controls/skin_constants.h"

#include <windows.h>

int DefaultScrollBarWidth = GetSystemMetrics(SM_CXHSCROLL);
int SysScrollArrowWidth = GetSystemMetrics(SM_CXHSCROLL);
TsDisabledKind SharedDisabledKind = dkBlended;
bool ButtonPressedPaint = false;
bool StoredShowHint = true;
bool ShowHintSaved = false;
