/*
 * Builds the buffering status and tells the player's own statuses apart from titles.
 * IsPlayerStatus and IsConnectProgress first strip one recording prefix, then compare with the
 * fixed texts or parse the buffering form. IsNoSignal compares the whole text, prefix included.
 */
#include "player/model/status_texts.h"

#include <algorithm>
#include <cctype>

namespace status_text {

namespace {

constexpr std::string_view kBufferingLead = "Буферизация... ";

// IsPlayerStatus checks against this list, so a fixed status left out of it is taken for a title.
const char* const kFixed[] = {kVersionTitle, kConnecting, kStopped, kNoSignal, kNoSignalProxy,
                              kRecordingEnded};

// Takes the lead, an optional minus, one or more digits and '%': "Буферизация... -5%" passes,
// while "Буферизация... %" and "Буферизация... 4.5%" fail.
bool IsBuffering(std::string_view text) {
  if (!text.starts_with(kBufferingLead) || !text.ends_with('%')) return false;
  std::string_view number = text.substr(kBufferingLead.size());
  number.remove_suffix(1);
  if (number.starts_with('-')) number.remove_prefix(1);
  return !number.empty() && std::all_of(number.begin(), number.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
}

// A status shown while a recording runs stands after the recording's prefix.
std::string_view Unprefixed(std::string_view text) {
  // Only one prefix is removed.
  if (text.starts_with(kRecordingPrefix)) text.remove_prefix(std::string_view(kRecordingPrefix).size());
  return text;
}

}  // namespace

std::string Buffering(int percent) {
  return std::string(kBufferingLead) + std::to_string(percent) + "%";
}

bool IsPlayerStatus(std::string_view text) {
  text = Unprefixed(text);
  return IsBuffering(text) || std::any_of(std::begin(kFixed), std::end(kFixed),
                                          [&](std::string_view status) { return text == status; });
}

bool IsNoSignal(std::string_view text) { return text == kNoSignal || text == kNoSignalProxy; }

bool IsConnectProgress(std::string_view text) {
  text = Unprefixed(text);
  return text == kConnecting || IsBuffering(text);
}

}  // namespace status_text
