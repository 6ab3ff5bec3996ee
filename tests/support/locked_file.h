// A file held open without sharing, so that no one else can open it while the holder lives:
// how a test makes a file's write (or copy) fail with the system's own reason. Opening makes
// the file when it does not exist.
//
//   efir::test::LockedFile lock(path);
//   ASSERT_TRUE(lock.Held());
#pragma once

#include <windows.h>

#include <string>

namespace efir::test {

class LockedFile {
 public:
  explicit LockedFile(const std::string& path)
      : handle_(CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_ALWAYS, 0, nullptr)) {}
  ~LockedFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  LockedFile(const LockedFile&) = delete;
  LockedFile& operator=(const LockedFile&) = delete;
  bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

}  // namespace efir::test
