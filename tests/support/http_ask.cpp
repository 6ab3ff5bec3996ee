/*
 * Sends one HTTP/1.0 GET to the loopback server on a connection of its own and gathers everything
 * that comes back; Winsock is started and cleaned up within each call, and a failed connect or
 * partial send leaves the answer empty.
 */
#include "tests/support/http_ask.h"

#include <winsock2.h>

#include "tests/support/paths.h"

namespace efir::test {

std::string askHttpServer(const std::string& path) {
  WSADATA data;
  if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return {};
  std::string answer;
  SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(httpPort()));
  if (connection != INVALID_SOCKET &&
      connect(connection, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) {
    const std::string request = "GET /" + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
    if (send(connection, request.data(), static_cast<int>(request.size()), 0) ==
        static_cast<int>(request.size())) {
      char buffer[4096];
      // Under HTTP/1.0 the server closes the connection after its answer, so reading until recv
      // returns 0 (closed) or less (error) collects the whole reply.
      int got = 0;
      while ((got = recv(connection, buffer, sizeof(buffer), 0)) > 0) answer.append(buffer, got);
    }
  }
  if (connection != INVALID_SOCKET) closesocket(connection);
  WSACleanup();
  return answer;
}

}  // namespace efir::test
