// A test's side channel to the loopback HTTP server: one request on a connection of its own,
// from any thread, with none of the code under test in the way (to open a gate the code under
// test waits at, for one).
//
//   efir::test::askHttpServer("open/sent");   // "HTTP/1.0 200 OK\r\n...open\n"
#pragma once

#include <string>

namespace efir::test {

// GETs /PATH from the loopback HTTP server and returns the whole answer as it came (status
// line, headers and body), or "" when the server cannot be reached.
std::string askHttpServer(const std::string& path);

}  // namespace efir::test
