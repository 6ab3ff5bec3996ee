/*
 * Execute converts the ANSI settings to wide strings, fills an OPENFILENAMEW and hands it to the
 * virtual Run, which TSaveDialog overrides to show the save dialog instead. Only when Run reports
 * a choice does it store the Unicode path, an ANSI file name and the picked filter index.
 */
#include "framework/controls/dialogs.h"

#include "framework/controls/application.h"
#include "framework/core/files.h"
#include "framework/core/text_encoding.h"

#include <commdlg.h>

#include <vector>

TOpenDialog::TOpenDialog(TComponent* AOwner) : TComponent(AOwner) {}

bool TOpenDialog::Execute() {
  std::wstring filter = efir::text::fromAnsi(filter_);
  // The "|"-separated filter becomes the NUL-separated list the dialog reads, which must end in
  // two NULs: "A|*.a" becomes "A\0*.a\0\0".
  std::replace(filter.begin(), filter.end(), L'|', L'\0');
  filter.append(2, L'\0');
  std::wstring initialDir = efir::text::fromAnsi(initialDir_);
  std::wstring defaultExt = efir::text::fromAnsi(defaultExt_);
  std::wstring title = efir::text::fromAnsi(title_);
  std::vector<wchar_t> file(32768, L'\0');
  std::wstring name = efir::text::fromAnsi(fileName_);
  // The preset name fills the 32768-character buffer but always leaves a terminating NUL at its
  // end.
  name.copy(file.data(), std::min(name.size(), file.size() - 1));

  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = Application.BoxOwner();
  dialog.lpstrFilter = filter_.empty() ? nullptr : filter.c_str();
  dialog.nFilterIndex = static_cast<DWORD>(filterIndex_);
  dialog.lpstrFile = file.data();
  dialog.nMaxFile = static_cast<DWORD>(file.size());
  dialog.lpstrInitialDir = initialDir.empty() ? nullptr : initialDir.c_str();
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.lpstrDefExt = defaultExt.empty() ? nullptr : defaultExt.c_str();
  dialog.Flags = OFN_HIDEREADONLY | OFN_ENABLESIZING | OFN_EXPLORER | OFN_NOCHANGEDIR;
  // On cancel or failure, FileName, WideFileName and FilterIndex keep their earlier values.
  if (!Run(dialog)) return false;
  wideFileName_ = file.data();
  // A file in a folder named outside the code page keeps a name that opens it.
  const std::string named = efir::AnsiPath(wideFileName_);
  fileName_ = named.empty() ? efir::text::toAnsi(file.data()) : named;
  filterIndex_ = static_cast<int>(dialog.nFilterIndex);
  return true;
}
