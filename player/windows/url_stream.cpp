/*
 * Reads an address's body through WinInet into a stream, in one-megabyte blocks, until the server
 * sends no more.
 */
#include "player/windows/url_stream.h"

#include <vector>

#include "download/inet_handle.h"
#include "framework/core/exceptions.h"
#include "framework/core/text_encoding.h"

namespace {

constexpr DWORD kBlockSize = 1024 * 1024;

}  // namespace

void DownloadToStream(const std::string& Address, TStream& Stream) {
  efir::InetHandle session(InternetOpenW(L"", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  if (!session) throw Exception("Не удалось запустить сетевую библиотеку");
  Stream.SetPosition(0);
  // INTERNET_FLAG_RELOAD makes WinInet fetch from the network rather than from its cache.
  efir::InetHandle request(InternetOpenUrlW(session.get(), efir::text::fromAnsi(Address).c_str(),
                                            nullptr, 0, INTERNET_FLAG_RELOAD, 0));
  if (!request) throw Exception("Не удалось открыть " + Address);
  std::vector<char> block(kBlockSize);
  DWORD read = 0;
  // The loop ends on a failed read or on a zero-byte read, which marks the end of the body; a
  // failed read throws nothing.
  while (InternetReadFile(request.get(), block.data(), kBlockSize, &read) && read > 0)
    Stream.WriteBuffer(block.data(), read);
}
