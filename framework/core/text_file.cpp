/*
 * Implements TTextFile over an efir::FileHandle with a 64 KiB buffer each way: reading refills in_
 * through atEnd, which every read and Eof call first, and writing collects text in out_ until it
 * reaches the buffer size or Close writes the rest. mode_ says which side is in use and
 * requireMode checks it on each call; open resets every buffer and flag, so a reused object starts
 * clean.
 */
#include "framework/core/text_file.h"

#include "framework/core/exceptions.h"
#include "framework/core/text_encoding.h"

namespace {

constexpr char kEndOfFile = 0x1A;
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr size_t kBufferSize = 64 * 1024;
// Append looks for an end-of-file byte this far back, where older programs left it.
constexpr int64_t kTailSearch = 128;

}  // namespace

TTextFile::~TTextFile() {
  try {
    Close();
  } catch (const Exception&) {
    // Nobody is left to tell; callers who care call Close themselves.
  }
}

void TTextFile::open(const std::string& path, Mode mode, DWORD disposition) {
  // A file still open is closed first, so its pending output is written before the new file
  // replaces it.
  Close();
  DWORD access = mode == Mode::Input ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
  // Readers let others read and write; writers let others only read.
  DWORD share = mode == Mode::Input ? FILE_SHARE_READ | FILE_SHARE_WRITE : FILE_SHARE_READ;
  file_ = efir::FileHandle::Open(path, access, share, disposition);
  path_ = path;
  mode_ = mode;
  in_.clear();
  inPos_ = 0;
  inEnded_ = false;
  utf8_ = false;
  lineCut_ = false;
  out_.clear();
}

void TTextFile::Rewrite(const std::string& path) { open(path, Mode::Output, CREATE_ALWAYS); }

void TTextFile::Reset(const std::string& path) {
  open(path, Mode::Input, OPEN_EXISTING);
  // The first read holds the whole mark: a file's read gives all it asks for that is there.
  atEnd();
  if (std::string_view(in_.data(), in_.size()).starts_with(kUtf8Mark)) {
    inPos_ = kUtf8Mark.size();
    utf8_ = true;
  }
}

void TTextFile::Append(const std::string& path) {
  open(path, Mode::Output, OPEN_EXISTING);
  // Text after an end-of-file byte would be invisible to readers: write over it.
  int64_t size = file_.Size(path_);
  // Only the last 128 bytes are searched: a 1000-byte file is read from 872, a 50-byte one from 0.
  int64_t from = std::max<int64_t>(0, size - kTailSearch);
  std::string tail(static_cast<size_t>(size - from), '\0');
  file_.Seek(from, FILE_BEGIN, path_);
  tail.resize(file_.Read(tail.data(), tail.size(), path_));
  // The first 0x1A in that tail is where the file is cut, dropping it and everything after.
  size_t mark = tail.find(kEndOfFile);
  if (mark != std::string::npos) {
    file_.Seek(from + static_cast<int64_t>(mark), FILE_BEGIN, path_);
    file_.Truncate(path_);
  } else {
    file_.Seek(0, FILE_END, path_);
  }
}

void TTextFile::Close() {
  if (mode_ == Mode::Closed) return;
  // Closed even when the last write fails, so that the failure is reported once.
  Mode mode = mode_;
  mode_ = Mode::Closed;
  // The handle and pending text move into locals, so the object is closed and empty before the
  // write that may raise.
  efir::FileHandle file = std::move(file_);
  std::string pending;
  pending.swap(out_);
  if (mode == Mode::Output) file.Write(pending.data(), pending.size(), path_);
}

void TTextFile::requireMode(Mode mode) const {
  if (mode_ == mode) return;
  if (mode_ == Mode::Closed) throw EInOutError("File not open", 103);
  throw EInOutError(mode == Mode::Input ? "File not open for input: \"" + path_ + "\""
                                        : "File not open for output: \"" + path_ + "\"",
                    mode == Mode::Input ? 104 : 105);
}

bool TTextFile::atEnd() {
  // A read happens only when the buffer is used up; an empty read sets inEnded_, which stops any
  // further reads.
  if (inPos_ == in_.size()) {
    if (inEnded_) return true;
    in_.resize(kBufferSize);
    in_.resize(file_.Read(in_.data(), in_.size(), path_));
    inPos_ = 0;
    inEnded_ = in_.empty();
    if (inEnded_) return true;
  }
  // A 0x1A byte is not consumed, so every later call stops at it too.
  return in_[inPos_] == kEndOfFile;
}

std::string TTextFile::ReadLine() { return ReadLine(std::string::npos); }

std::string TTextFile::ReadLine(size_t most) {
  requireMode(Mode::Input);
  std::string line;
  lineCut_ = false;
  while (!atEnd()) {
    const char c = in_[inPos_++];
    if (c == '\n') break;
    if (c == '\r') {
      // A CR followed by LF is one break; the look-ahead may refill the buffer first.
      if (!atEnd() && in_[inPos_] == '\n') ++inPos_;
      break;
    }
    // Bytes past most are still consumed, so the next read starts at the following line: with most
    // 3, "abcdef" gives "abc" and sets lineCut_.
    if (line.size() < most)
      line += c;
    else
      lineCut_ = true;
  }
  return utf8_ ? efir::text::utf8ToAnsi(line) : line;
}

char TTextFile::ReadChar() {
  requireMode(Mode::Input);
  // At the end 0x1A is returned without moving, so Eof stays true.
  return atEnd() ? kEndOfFile : in_[inPos_++];
}

bool TTextFile::Eof() {
  requireMode(Mode::Input);
  return atEnd();
}

void TTextFile::Write(std::string_view text) {
  requireMode(Mode::Output);
  out_ += text;
  // Flushes once out_ holds 64 KiB or more; smaller amounts wait for more text or Close.
  if (out_.size() >= kBufferSize) flush();
}

void TTextFile::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TTextFile::flush() {
  std::string pending;
  // out_ is emptied before the write, so a failed write is not tried again by Close.
  pending.swap(out_);
  file_.Write(pending.data(), pending.size(), path_);
}
