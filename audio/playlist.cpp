/*
 * Decides whether a downloaded response is a PLS or M3U playlist rather than sound, and pulls its
 * stream addresses out. isPlaylist tries the content type first, then the address's extension,
 * then the body's first bytes. playlistEntries reads the body line by line and keeps only http and
 * https addresses.
 */
#include "audio/playlist.h"

#include <cctype>

namespace audio {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool endsWith(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

std::string_view trim(std::string_view text) {
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

// A list saved as UTF-8 by a Windows editor begins with the byte order mark.
std::string_view withoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  if (text.starts_with(kMark)) text.remove_prefix(kMark.size());
  return text;
}

bool isStreamAddress(std::string_view text) {
  std::string head = lower(text.substr(0, 8));
  return head.starts_with("http://") || head.starts_with("https://");
}

}  // namespace

bool isPlaylist(std::string_view url, std::string_view contentType, std::string_view body) {
  // Parameters after ';' are dropped, so "Audio/MPEG; charset=x" becomes "audio/mpeg" and returns
  // false even for an address ending in .pls.
  std::string type = lower(contentType.substr(0, contentType.find(';')));
  type = std::string(trim(type));
  if (type == "audio/mpeg" || type == "audio/mp3") return false;
  if (type == "audio/x-scpls" || type == "audio/scpls" || type == "application/pls+xml" ||
      type == "audio/x-mpegurl" || type == "audio/mpegurl" ||
      type == "application/x-mpegurl" || type == "application/vnd.apple.mpegurl")
    return true;
  // The query and fragment are cut off first, so "x.pls?id=1" is tested as "x.pls".
  std::string path = lower(url.substr(0, url.find_first_of("?#")));
  if (endsWith(path, ".pls") || endsWith(path, ".m3u") || endsWith(path, ".m3u8")) return true;
  // Only the first 64 bytes are looked at, after any byte order mark and leading spaces.
  std::string start = lower(trim(withoutByteOrderMark(body).substr(0, 64)));
  return start.starts_with("[playlist]") || start.starts_with("#extm3u");
}

std::vector<std::string> playlistEntries(std::string_view body) {
  std::vector<std::string> entries;
  body = withoutByteOrderMark(body);
  while (!body.empty()) {
    auto end = body.find('\n');
    std::string_view line = trim(body.substr(0, end));
    // A last line without '\n' is taken whole, and then the loop ends.
    body = end == std::string_view::npos ? std::string_view() : body.substr(end + 1);
    if (line.empty() || line.front() == '#') continue;
    // A .pls line "File1=address"; an .m3u line is the address itself.
    if (lower(line.substr(0, 4)) == "file") {
      auto eq = line.find('=');
      if (eq != std::string_view::npos) line = trim(line.substr(eq + 1));
    }
    // Duplicates are kept, in the order they appear.
    if (isStreamAddress(line)) entries.emplace_back(line);
  }
  return entries;
}

}  // namespace audio
