// The optional proxy file `proxy.txt` of the program folder: its first line is the proxy the
// audio library connects through, "[user:password@]host:port" (an "http://" before it is taken
// too); a line beginning with "." says there is none, as a file that is not there does.
//
//   std::string fault;
//   Player.SetProxy(ReadProxyFile(PlayerFolder() + "proxy.txt", fault));  // "." for none
//   if (!fault.empty()) Application.ShowNotice("... без прокси: " + fault + ".");
#pragma once

#include <string>

// The proxy of the file, or "." for none. A first line that is no proxy the audio library can
// use (longer than its buffer holds, not a server and a port) is none, and `fault` says why in
// the user's words («...» — не адрес вида сервер:порт): the user must learn why no station
// then plays through it. EInOutError when the file cannot be read.
std::string ReadProxyFile(const std::string& path, std::string& fault);

// Why `line` is no proxy; empty when it is one.
std::string ProxyFault(const std::string& line);
