// What a program tells the user when a step fails: what was not done, then why in the
// user's words (the system's text for a file error, «x» — не число for a number that is not
// one), instead of the framework's English message.
//
//   Application.ShowException(FailureText("Настройки не сохранены", e));
//   Application.ShowNotice(BadValuesText("Не удалось прочитать ..., непрочитанные взяты по "
//                                        "умолчанию", {"buffer («x» — не число)"}));
//   RaisingAs("Избранное не сохранено: не удалось записать файл favs.txt", [&] { Write(); });
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/core/exceptions.h"

// The most characters of a user's text a notice quotes: a line of a file can be megabytes,
// and a box as wide as its quote leaves the screen.
inline constexpr size_t kLongestQuote = 40;

// «text», or «its first kLongestQuote characters...» when it is longer; a line end or other
// control character inside shows as a blank, so the quote stays on one line.
std::string QuotedText(std::string_view text);

// `text` as a message box shows it: a box is as wide as its longest word, so a run of more than
// kLongestBoxWord characters with no blank (a path deep in the disk) is broken across lines,
// after a folder's '\' or '/' where it holds one, else where it reaches that length.
inline constexpr size_t kLongestBoxWord = 64;
std::wstring BoxText(std::wstring_view text);

// "<what>: <reason>." — or "<what>." when no reason is known.
std::string FailureText(const std::string& what, const Exception& failure);

// "<what>: <bad 1>, <bad 2>." — a file read value by value naming the values it passed over.
std::string BadValuesText(const std::string& what, const std::vector<std::string>& bad);

// Runs `body`; an Exception out of it is raised again with FailureText(what, it) as its
// message (a file error keeps its class and code).
template <class F>
void RaisingAs(const std::string& what, F&& body) {
  try {
    body();
  } catch (const EInOutError& e) {
    throw EInOutError(FailureText(what, e), e.ErrorCode());
  } catch (const Exception& e) {
    throw Exception(FailureText(what, e));
  }
}
