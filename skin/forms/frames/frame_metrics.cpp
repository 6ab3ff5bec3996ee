/*
 * Works out frame widths from the loaded skin or the window style, and binds dwmapi.dll late so
 * that DwmSetWindowAttribute is called only where the system has it. The module and the function
 * pointer are kept in function statics once found.
 */
#include "skin/forms/frames/frame_metrics.h"

#include "skin/engine/manager/extended_borders.h"
#include "skin/engine/manager/skin_lookups.h"
#include "skin/engine/manager/skin_manager.h"

namespace {

// Loaded at first use; a failed load is tried again next time.
HMODULE DwmApi() {
  static HMODULE module = nullptr;
  // A failed load leaves module null, so the next call tries LoadLibraryW again. A loaded module
  // is never freed.
  if (!module) module = LoadLibraryW(L"dwmapi.dll");
  return module;
}

template <class Function>
Function DwmFunction(const char* name) {
  HMODULE module = DwmApi();
  // Gives nullptr both when the library is missing and when the named export is.
  return module ? reinterpret_cast<Function>(GetProcAddress(module, name)) : nullptr;
}

}  // namespace

int ExtBorderWidth(const TacBorderFormInfo* borderForm) {
  return borderForm && borderForm->Manager ? borderForm->Manager->LoadedSkin.BorderWidth : 0;
}

int ExtTitleHeight(const TacBorderFormInfo* borderForm) {
  return borderForm && borderForm->Manager ? borderForm->Manager->LoadedSkin.TitleHeight : 0;
}

int FrameBorderWidth(HWND window, const TacBorderFormInfo* borderForm, bool useExt) {
  // An extended width of 0 (no border window, no manager, or a skin width of 0) falls back to the
  // style.
  if (useExt && ExtBorderWidth(borderForm) != 0) return ExtBorderWidth(borderForm);
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  // WS_THICKFRAME is tested first, so a sizable window that also has WS_BORDER gets SM_CXFRAME.
  if (style & WS_THICKFRAME) return GetSystemMetrics(SM_CXFRAME);
  if (style & WS_BORDER) return GetSystemMetrics(SM_CXDLGFRAME);
  return 0;
}

int FrameTopBorderWidth(HWND window, const TacBorderFormInfo* borderForm, bool useExt) {
  // Any border window gives 0, even when useExt is false. Without one, the nullptr info makes the
  // extended width 0, so only the style counts.
  return borderForm ? 0 : FrameBorderWidth(window, nullptr, useExt);
}

HRESULT DwmSetWindowAttributeBound(HWND window, DWORD attribute, const void* value, DWORD size) {
  using Call = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
  static Call call = nullptr;
  // A missing export leaves call null, and it is looked up again on the next call.
  if (!call) call = DwmFunction<Call>("DwmSetWindowAttribute");
  return call ? call(window, attribute, value, size) : E_NOTIMPL;
}

void SetDwmTransitions(HWND window, bool disabled) {
  // Nothing is set while composition is off.
  if (!DwmCompositionEnabled()) return;
  const DWORD value = disabled ? 1 : 0;
  DwmSetWindowAttributeBound(window, 3 /* DWMWA_TRANSITIONS_FORCEDISABLED */, &value, sizeof value);
}

bool MaskMissingOrSingle(int index, const TsSkinManager* manager) {
  if (index < 0) return true;
  // A non-negative index whose mask is not valid is neither missing nor single, so the result is
  // false.
  return MaskIndexValid(manager, index) && manager->Masks[static_cast<size_t>(index)].ImageCount == 1;
}
