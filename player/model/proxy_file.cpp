#include "player/model/proxy_file.h"

#include <string_view>

#include "framework/core/convert.h"
#include "framework/core/failure_text.h"
#include "framework/core/text_file.h"
#include "player/model/player_state.h"

namespace {

bool IsHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         c == '.' || c == '-' || c == '_';
}

// "host:port" or "[address]:port", the port 1..65535.
bool IsServerAndPort(std::string_view text) {
  const size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) return false;
  std::string_view host = text.substr(0, colon);
  const std::string_view port = text.substr(colon + 1);
  int number = 0;
  if (port.empty() || port.size() > 5 ||
      port.find_first_not_of("0123456789") != std::string_view::npos ||
      !efir::TryStrToInt(port, number) || number < 1 || number > 65535)
    return false;
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
    return host.find_first_not_of("0123456789abcdefABCDEF:.") == std::string_view::npos;
  }
  if (host.empty()) return false;
  for (char c : host)
    if (!IsHostCharacter(c)) return false;
  return true;
}

}  // namespace

std::string ProxyFault(const std::string& line) {
  // The audio library is given the proxy in a buffer of this size, with its ending zero.
  if (line.size() >= kNetTextSize)
    return QuotedText(line) + " — длиннее " + efir::IntToStr(kNetTextSize - 1) + " знаков";
  std::string_view text = line;
  if (text.starts_with("http://")) text.remove_prefix(7);
  // The user and password may hold any printable character but the blank.
  for (char c : text)
    if (static_cast<unsigned char>(c) <= ' ') return QuotedText(line) + " — не адрес вида сервер:порт";
  const size_t at = text.rfind('@');
  if (at != std::string_view::npos) text.remove_prefix(at + 1);
  if (!IsServerAndPort(text)) return QuotedText(line) + " — не адрес вида сервер:порт";
  return {};
}

std::string ReadProxyFile(const std::string& path, std::string& fault) {
  TTextFile file;
  file.Reset(path);
  // One byte past what the buffer holds tells a line too long; the rest is never held.
  std::string proxy = file.ReadLine(kNetTextSize);
  file.Close();
  fault.clear();
  const size_t first = proxy.find_first_not_of(" \t");
  proxy.erase(0, first == std::string::npos ? proxy.size() : first);
  proxy.erase(proxy.find_last_not_of(" \t") + 1);
  if (proxy.empty() || proxy.starts_with(".")) return ".";
  fault = ProxyFault(proxy);
  return fault.empty() ? proxy : ".";
}
