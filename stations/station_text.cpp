/*
 * Joins every typed text into one string, asks the text layer which of its characters the ANSI
 * code page cannot hold, and asks the user only when some exist.
 */
#include "stations/station_text.h"

#include "framework/controls/application.h"
#include "framework/core/text_encoding.h"

bool AcceptStationTextLoss(HWND owner, const std::vector<std::wstring>& typed) {
  std::wstring all;
  for (const std::wstring& text : typed) all += text;
  const std::wstring lost = efir::text::notInAnsi(all);
  // When nothing would be lost, no box is shown and saving goes ahead.
  if (lost.empty()) return true;
  const std::wstring question = efir::text::fromAnsi("Эти символы нельзя сохранить в файле радиостанции: ") + lost +
                                efir::text::fromAnsi("\nВместо них будут записаны другие знаки. Сохранить всё равно?");
  // "No" is the default: Enter pressed out of habit changes nothing.
  return Application.ShowBox(owner, question, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}
