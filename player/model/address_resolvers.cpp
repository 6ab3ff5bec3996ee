/*
 * Turns special station addresses into stream addresses by asking the radio service, the video
 * portal or the portal API through the player's HTTP clients. The three service roots live in one
 * `services` value, and the markers and request addresses are rebuilt from it on each call, so the
 * test setters redirect both together. Answers pass through RequireStreamAddress or a hash check,
 * which throw rather than return a page or an error text.
 */
#include "player/model/address_resolvers.h"

#include <cmath>
#include <cstdint>

#include "framework/core/convert.h"
#include "framework/core/text_utils.h"
#include "player/model/player_state.h"

namespace {

constexpr char kStationService[] = "http://stations.example.com";
constexpr char kFlvPortal[] = "http://broadcasts.example.net";
constexpr char kPortalApi[] = "http://portal.example.org";

// The day number of 1970-01-01.
constexpr double kUnixEpochDay = 25569;
constexpr double kSecondsPerDay = 86400;
// The portal's broadcasts start this many seconds after its server time.
constexpr std::int64_t kStartOffset = 10620;
constexpr int kApiSlashPasses = 7;

// Namespace-scope and replaced whole by the test setters; nothing caches a copy of it.
TRadioServices services{kStationService, kFlvPortal, kPortalApi};

// The service's address without its scheme: "host[:port]".
std::string HostOf(const std::string& service) {
  const size_t scheme = service.find("://");
  return scheme == std::string::npos ? service : service.substr(scheme + 3);
}

std::string StationServiceMarker() { return HostOf(services.StationService) + "/"; }
std::string PortalApiMarker() { return HostOf(services.PortalApi) + "/api"; }

[[noreturn]] void NoStreamAddress(const std::string& asked) {
  throw Exception("В ответе " + asked + " нет адреса потока");
}

// A service that answers with a page, an error text or nothing has not named a stream; the
// player must not hand that on as an address.
const std::string& RequireStreamAddress(const std::string& address, const std::string& asked) {
  bool plain = !address.empty();
  // Any byte up to the space, '<' or '"' rejects the answer; "<html>" fails at its first
  // character.
  for (unsigned char c : address) plain = plain && c > ' ' && c != '<' && c != '"';
  if (!plain || address.find("://") == std::string::npos) NoStreamAddress(asked);
  return address;
}

// The answer's body without the line break a service may end it with.
std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  // " abc\r\n" gives first 1, last 3 and so "abc"; text of blanks alone gives an empty string.
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The local clock read as seconds since 1970 (not corrected to universal time): what the
// portal's player sends.
std::int64_t LocalClockSeconds() {
  // Now() counts days, so Now() at 25570.5 gives 1.5 days, or 129600 seconds.
  return std::llround((efir::Now() - kUnixEpochDay) * kSecondsPerDay);
}

}  // namespace

std::string ResolveStationServiceUrl(const std::string& Address) {
  const std::string id = efir::ExtractBetween(StationServiceMarker(), "$", Address);
  efir::Randomize();
  const long double x = efir::Random(1000) * 0.31830988618379067154L;
  const long double product = efir::Random(1000) * x;
  // The query value is the fractional part of a product of random numbers, freshly seeded on each
  // call.
  const std::string rnd =
      efir::FloatToStrFixed(static_cast<double>(product - std::floor(product)), 15, 10);

  efir::HttpClient& http = *Player.IdHTTP2();
  // Cookies from earlier answers are cleared so that this request carries none.
  http.ClearCookies();
  const std::string url =
      services.StationService + "/getStreamUrl.ashx?stationId=" + id + "&rnd=" + rnd;
  return RequireStreamAddress(Trimmed(http.Get(url)), url);
}

std::string ResolvePortalApiUrl(const std::string& Address) {
  const std::string body = Player.IdHTTP1()->Get(Address);
  std::string stream = efir::ExtractBetween("\"urlStream\":\"", "?token", body);
  // Each pass removes one backslash before a slash, so a slash escaped twice, "\\/", needs two
  // passes.
  for (int pass = 0; pass < kApiSlashPasses; ++pass) stream = efir::ReplaceAll(stream, "\\/", "/");
  const std::string token = efir::ExtractBetween("?token=", "\",\"format", body);
  // Only the stream part is checked; the token is appended as extracted, even when empty.
  return RequireStreamAddress(stream, Address) + "?token=" + token;
}

std::string ResolveFlvPortalUrl(const std::string& Address) {
  efir::HttpClient& http = *Player.IdHTTP2();
  const std::string id = efir::ExtractBetween("/stream/", ".mp3@", Address);
  const std::string page = http.Get(services.FlvPortal + "/play/" + id + "/translation");
  const std::string serverTime = efir::ExtractBetween("servertime: '", "'", page);
  const std::int64_t now = LocalClockSeconds();
  const std::string hostPart = efir::ExtractBetween("http://", ".mp3@", Address);
  // A server time of "1000" gives startAt "11620"; a non-numeric one throws here.
  const std::string startAt = std::to_string(efir::StrToInt64(serverTime) + kStartOffset);

  const std::string url = services.FlvPortal + "/player_xml.html?startat=" + startAt +
                          "&type=full&rnd=" + RandomDecimalParam() + "&v=3&time=" +
                          std::to_string(now) + "&station=4000";
  const std::string hash = ExtractStreamHash(http.Get(url));
  if (hash.empty()) NoStreamAddress(url);
  return "http://" + hostPart + "/" + startAt + "?format=flv&hash=" + hash;
}

bool IsPortalApiAddress(const std::string& Address) {
  return Address.find(PortalApiMarker()) != std::string::npos;
}

std::string ExtractStreamHash(const std::string& Text) {
  return efir::ExtractBetween("hash=", "\"", Text);
}

std::string RandomDecimalParam() {
  efir::Randomize();
  std::string param = "0%2E";
  // Each pass appends a number from 1000 to 1998, giving 16 digits after "0%2E".
  for (int i = 0; i < 4; ++i) param += std::to_string(efir::Random(999) + 1000);
  return param;
}

void SetRadioServicesForTests(const TRadioServices& value) { services = value; }

void ResetRadioServicesForTests() { services = {kStationService, kFlvPortal, kPortalApi}; }
