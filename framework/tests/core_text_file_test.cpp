#include <gtest/gtest.h>

#include "framework/core/exceptions.h"
#include "framework/tests/core_test_files.h"
#include "framework/core/text_file.h"

namespace efir {
namespace {

using test::readBytes;
using test::writeBytes;

std::vector<std::string> readAllLines(const std::string& path) {
  TTextFile f;
  f.Reset(path);
  std::vector<std::string> lines;
  while (!f.Eof()) lines.push_back(f.ReadLine());
  f.Close();
  return lines;
}

TEST(TextFileTest, LinesFollowTheLineRules) {
  test::ScratchFolder dir("core_text_rules");
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\nb", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\rb\r\nc", {"a", "b", "c"}},        // a CR alone ends a line too
      {"a\rb\rc\r", {"a", "b", "c"}},        // as an editor with CR-only ends saves
      {"a\r\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r", {"a"}},
      {"\n", {""}},
      {"a\x1A" "b\r\nc", {"a"}},            // 0x1A ends the file
      {"\x1A", {}},
      {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
      {"\xC0\xE1\xE2\xFF\r\n", {"\xC0\xE1\xE2\xFF"}},  // 1251 bytes pass unchanged
      // The UTF-8 mark: passed over, and each line turned into 1251 ("Ёлка", a character
      // 1251 lacks); only at the file's start does it mark anything.
      {"\xEF\xBB\xBF" "a\r\n\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0\r\xE2\x98\xBA", {"a", "\xA8\xEB\xEA\xE0", "?"}},
      {"\xEF\xBB\xBF", {}},
      {"\xEF\xBB\xBF\xEF\xBB\xBF" "1", {"?1"}},  // a second mark is a character 1251 lacks
      {"a\r\n\xEF\xBB\xBF" "b", {"a", "\xEF\xBB\xBF" "b"}},
  };
  for (const Case& c : cases) {
    writeBytes(dir / "t.txt", c.bytes);
    EXPECT_EQ(readAllLines(dir / "t.txt"), c.lines) << testing::PrintToString(c.bytes);
  }
  // A line longer than the read buffer, and a CR LF split between two of its reads.
  const std::string longLine(70000, 'x');
  writeBytes(dir / "t.txt", longLine + "\r\ny");
  EXPECT_EQ(readAllLines(dir / "t.txt"), (std::vector<std::string>{longLine, "y"}));
  const std::string filling(64 * 1024 - 1, 'x');
  writeBytes(dir / "t.txt", filling + "\r\ny");
  EXPECT_EQ(readAllLines(dir / "t.txt"), (std::vector<std::string>{filling, "y"}));
}

// A bounded read holds the line's first bytes whatever its length, passes over the rest to
// the line's end (any end) and says it did; the next line is read whole.
TEST(TextFileTest, ABoundedReadCutsALineAndGoesOnAtTheNext) {
  test::ScratchFolder dir("core_text_bounded");
  struct Case {
    std::string bytes;
    std::vector<std::pair<std::string, bool>> lines;  // each line read with a bound of 3
  };
  const Case cases[] = {
      {"abc\r\nd", {{"abc", false}, {"d", false}}},
      {"abcd\r\ne", {{"abc", true}, {"e", false}}},
      {"abcdefgh\rij\n", {{"abc", true}, {"ij", false}}},
      {std::string(200000, '7') + "\n" + "12", {{"777", true}, {"12", false}}},
      {"abcd\x1A" "efg", {{"abc", true}}},
      // The bound counts the file's bytes: "Ёлка" in UTF-8 is cut after its first and a half.
      {"\xEF\xBB\xBF\xD0\x81\xD0\xBB\xD0\xBA\xD0\xB0\n1", {{"\xA8?", true}, {"1", false}}},
  };
  for (const Case& c : cases) {
    writeBytes(dir / "t.txt", c.bytes);
    TTextFile f;
    f.Reset(dir / "t.txt");
    std::vector<std::pair<std::string, bool>> lines;
    while (!f.Eof()) {
      std::string line = f.ReadLine(3);
      lines.emplace_back(line, f.LineCut());
    }
    f.Close();
    EXPECT_EQ(lines, c.lines) << testing::PrintToString(c.bytes.substr(0, 20));
  }
}

TEST(TextFileTest, ReadingPastTheEndGivesEmptyLinesAndTheEndByte) {
  test::ScratchFolder dir("core_text_end");
  writeBytes(dir / "t.txt", "GIF");
  TTextFile f;
  f.Reset(dir / "t.txt");
  EXPECT_EQ(f.ReadChar(), 'G');
  EXPECT_EQ(f.ReadLine(), "IF");
  EXPECT_TRUE(f.Eof());
  EXPECT_EQ(f.ReadLine(), "");
  EXPECT_EQ(f.ReadLine(), "");
  EXPECT_EQ(f.ReadChar(), 26);

  writeBytes(dir / "empty", "");
  f.Reset(dir / "empty");
  EXPECT_EQ(f.ReadChar(), 26);
  writeBytes(dir / "png", "\x89PNG");
  f.Reset(dir / "png");
  EXPECT_EQ(static_cast<unsigned char>(f.ReadChar()), 137);
}

TEST(TextFileTest, WritesEndLinesWithCrLfAndAppendAddsAtTheEnd) {
  test::ScratchFolder dir("core_text_write");
  const std::string path = dir / "favs.txt";
  TTextFile f;
  f.Rewrite(path);
  f.WriteLine("12");
  f.Write("3");
  f.WriteLine("4");
  f.Close();
  EXPECT_EQ(readBytes(path), "12\r\n34\r\n");

  f.Append(path);
  f.WriteLine("5");
  f.Close();
  EXPECT_EQ(readBytes(path), "12\r\n34\r\n5\r\n");

  f.Rewrite(path);  // empties
  f.Write("7");
  f.Close();
  EXPECT_EQ(readBytes(path), "7");

  // Appended text must not hide behind an end-of-file byte.
  writeBytes(path, "a\r\n\x1A");
  f.Append(path);
  f.WriteLine("b");
  f.Close();
  EXPECT_EQ(readBytes(path), "a\r\nb\r\n");
}

TEST(TextFileTest, FailuresRaiseInOutErrorsNamingTheFile) {
  test::ScratchFolder dir("core_text_errors");
  const std::string missing = dir / "missing.txt";
  auto messageOf = [](const std::function<void()>& f) -> std::string {
    try {
      f();
    } catch (const EInOutError& e) {
      return e.Message();
    }
    return "(no error)";
  };
  TTextFile f;
  EXPECT_NE(messageOf([&] { f.Reset(missing); }).find("Не удаётся открыть файл \"" + missing + "\""), std::string::npos);
  EXPECT_NE(messageOf([&] { f.Append(missing); }).find(missing), std::string::npos);
  EXPECT_NE(messageOf([&] { f.Rewrite(dir / "no\\such\\folder.txt"); }).find("Не удаётся создать файл"), std::string::npos);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(messageOf([&] { f.ReadLine(); }), "File not open");

  f.Rewrite(dir / "out.txt");
  EXPECT_NE(messageOf([&] { f.ReadLine(); }).find("File not open for input"), std::string::npos);
  f.Close();
  writeBytes(dir / "in.txt", "x");
  f.Reset(dir / "in.txt");
  EXPECT_NE(messageOf([&] { f.WriteLine("y"); }).find("File not open for output"), std::string::npos);
  f.Close();

  // A file open elsewhere without sharing cannot be rewritten.
  HANDLE held = CreateFileA((dir / "held.txt").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  EXPECT_THROW(f.Rewrite(dir / "held.txt"), EInOutError);
  CloseHandle(held);
}

}  // namespace
}  // namespace efir
