#include "framework/core/failure_text.h"

#include "framework/core/io_error.h"

namespace {

// Why a step failed, in the words the user reads: the system's text for a file error, the
// offending text for a number that is not one, the same words for every picture that cannot be
// decoded; empty when nothing more is known.
std::string FailureReason(const Exception& failure) {
  if (auto* io = dynamic_cast<const EInOutError*>(&failure); io && io->ErrorCode() != 0)
    return efir::SystemErrorMessage(static_cast<unsigned long>(io->ErrorCode()));
  if (dynamic_cast<const EConvertError*>(&failure)) {
    // "'x' — неверное целое число", or "'x' — <why>" in the user's words
    const std::string& message = failure.Message();
    const size_t open = message.find('\'');
    const size_t close = message.rfind("' — ");
    if (open != std::string::npos && close != std::string::npos && close > open) {
      const std::string why = message.substr(close + 4);
      return QuotedText(std::string_view(message).substr(open + 1, close - open - 1)) + " — " +
             (why.starts_with("неверное") ? std::string("не число") : why);
    }
  }
  // The decoders' own words are English and name the format's inner parts.
  if (dynamic_cast<const EPictureError*>(&failure)) return "содержимое не читается как изображение";
  return {};
}

}  // namespace

std::string QuotedText(std::string_view text) {
  const bool cut = text.size() > kLongestQuote;
  std::string quoted(text.substr(0, kLongestQuote));
  for (char& c : quoted)
    if (static_cast<unsigned char>(c) < ' ') c = ' ';
  return "«" + quoted + (cut ? "...»" : "»");
}

std::wstring BoxText(std::wstring_view text) {
  std::wstring shown;
  size_t word = 0;  // characters since the last blank or break
  for (const wchar_t c : text) {
    shown += c;
    if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n') {
      word = 0;
      continue;
    }
    if (++word <= kLongestBoxWord) continue;
    const size_t start = shown.size() - word;
    const size_t slash = shown.find_last_of(L"\\/", shown.size() - 2);
    const size_t at = slash != std::wstring::npos && slash >= start ? slash + 1 : shown.size() - 1;
    shown.insert(at, 1, L'\n');
    word = shown.size() - at - 1;
  }
  return shown;
}

std::string FailureText(const std::string& what, const Exception& failure) {
  const std::string reason = FailureReason(failure);
  std::string text = reason.empty() ? what : what + ": " + reason;
  if (!text.ends_with('.')) text += '.';
  return text;
}

std::string BadValuesText(const std::string& what, const std::vector<std::string>& bad) {
  std::string text = what + ":";
  for (size_t i = 0; i < bad.size(); ++i) text += (i == 0 ? " " : ", ") + bad[i];
  return text + ".";
}
