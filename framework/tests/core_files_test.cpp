/*
 * Tests the file helpers against scratch folders: existence checks, copy, rename and delete
 * results, folder listings, path splitting, the program and current folders, ANSI names for
 * folders whose names Windows-1251 cannot spell, and the safe-write family. Safe writes go through
 * a temporary file named after the target with ".new" appended. The tests check that a finished
 * write leaves no such file and that a failed or stopped one leaves the old content.
 * RemoveUnfinishedWrite and IsUnfinishedWrite deal with those leftovers. SafeWriteInterruption is
 * shared global state, so the test that sets it resets it to nullptr before going on.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/core/exceptions.h"
#include "framework/core/files.h"
#include "framework/core/text_encoding.h"
#include "framework/tests/core_test_files.h"

namespace efir {
namespace {

using test::readBytes;
using test::writeBytes;

TEST(FilesTest, ExistsDeleteRenameAndCopy) {
  test::ScratchFolder dir("core_files_ops");
  const std::string a = dir / "a.txt", b = dir / "b.txt";
  writeBytes(a, "one");
  EXPECT_TRUE(FileExists(a));
  // "." names a folder, and FileExists answers true only for files, so a directory counts as
  // absent here.
  EXPECT_FALSE(FileExists(dir / "."));
  // The scratch folder lies in the current directory, so its bare name is enough for
  // DirectoryExists.
  EXPECT_TRUE(DirectoryExists("core_files_ops"));
  EXPECT_FALSE(DirectoryExists(a));

  // The third argument is fail-if-exists; b does not exist yet, so this first copy succeeds.
  EXPECT_TRUE(CopyFile(a, b, true));
  writeBytes(a, "two");
  EXPECT_FALSE(CopyFile(a, b, true));  // fail-if-exists keeps the target
  EXPECT_EQ(readBytes(b), "one");
  // With fail-if-exists off, the copy overwrites b, which then holds a's newer bytes.
  EXPECT_TRUE(CopyFile(a, b, false));
  EXPECT_EQ(readBytes(b), "two");

  EXPECT_FALSE(RenameFile(a, b));      // the target exists
  EXPECT_TRUE(DeleteFile(b));
  // Deleting a file that is already gone reports false instead of throwing.
  EXPECT_FALSE(DeleteFile(b));
  // Once b is gone, the same rename that failed above succeeds.
  EXPECT_TRUE(RenameFile(a, b));
  EXPECT_FALSE(FileExists(a));
  EXPECT_EQ(readBytes(b), "two");
}

TEST(FilesTest, FindFilesListsEveryEntryWithAttributesAndSize) {
  test::ScratchFolder dir("core_files_find");
  writeBytes(dir / "1.jpg", "12345");
  writeBytes(dir / "hidden.txt", "");
  // The hidden flag is set so the test can see that FindFiles reports attribute bits as well as
  // names.
  SetFileAttributesA((dir / "hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN);
  CreateDirectoryA((dir / "sub").c_str(), nullptr);

  std::vector<TSearchRec> entries = FindFiles(dir / "*.*");
  auto find = [&](const std::string& name) {
    return std::find_if(entries.begin(), entries.end(), [&](const TSearchRec& e) { return e.Name == name; });
  };
  ASSERT_NE(find("1.jpg"), entries.end());
  EXPECT_EQ(find("1.jpg")->Size, 5);
  ASSERT_NE(find("hidden.txt"), entries.end());
  EXPECT_TRUE(find("hidden.txt")->Attr & FILE_ATTRIBUTE_HIDDEN);
  ASSERT_NE(find("sub"), entries.end());
  EXPECT_TRUE(find("sub")->Attr & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_NE(find("."), entries.end());
  // The five entries are the two files, the subfolder, and the "." and ".." entries that a
  // non-root folder lists.
  EXPECT_EQ(entries.size(), 5u);

  // A pattern with no match and a pattern inside a missing folder both give an empty list, not an
  // error.
  EXPECT_TRUE(FindFiles(dir / "*.gif").empty());
  EXPECT_TRUE(FindFiles(dir / "missing\\*.*").empty());
}

TEST(FilesTest, PathPartsSplitAtTheLastSeparatorAndDot) {
  struct Case {
    const char *path, *folder, *name, *ext;
  };
  // The split happens at the last "\\", "/" or ":". The folder part keeps that separator. The
  // extension starts at the last dot only when the dot follows the last separator, so
  // "c:\\a.b\\name" has no extension.
  const Case cases[] = {
      {"C:\\Stations\\12.JPG", "C:\\Stations\\", "12.JPG", ".JPG"},
      {"c:\\a.b\\name", "c:\\a.b\\", "name", ""},
      {"c:file.tar.gz", "c:", "file.tar.gz", ".gz"},
      {"skin/Options.dat", "skin/", "Options.dat", ".dat"},
      {"noext", "", "noext", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExtractFilePath(c.path), c.folder) << c.path;
    EXPECT_EQ(ExtractFileName(c.path), c.name) << c.path;
    EXPECT_EQ(ExtractFileExt(c.path), c.ext) << c.path;
  }
}

TEST(FilesTest, ProgramAndCurrentFolders) {
  std::string program = ProgramFolder();
  ASSERT_FALSE(program.empty());
  // ProgramFolder ends with a separator, ready for a name to be appended, while GetCurrentDir does
  // not, as the later check shows.
  EXPECT_EQ(program.back(), '\\');
  // This check holds only while the test program is built as framework_tests.exe.
  EXPECT_TRUE(FileExists(program + "framework_tests.exe"));

  std::string current = GetCurrentDir();
  EXPECT_TRUE(DirectoryExists(current));
  EXPECT_NE(current.back(), '\\');
}

// A folder named with characters Windows-1251 lacks is named by its short form, through
// which its files open; names the code page keeps stay as they are.
TEST(FilesTest, AnsiPathNamesEveryFolderSoThatItsFilesOpen) {
  // The current folder is widened so that names 1251 cannot hold can be appended to it.
  const std::wstring here = text::fromAnsi(GetCurrentDir());
  // Every character of this name is in 1251, so AnsiPath gives back the plain ANSI text unchanged.
  EXPECT_EQ(AnsiPath(here + L"\\Радио"), GetCurrentDir() + "\\Радио");
  // The name is built from characters 1251 lacks, one of them outside the basic plane.
  const std::wstring folder = here + L"\\\u7535\u53F0\U0001F3B5";
  CreateDirectoryW(folder.c_str(), nullptr);
  const std::wstring file = folder + L"\\play1.txt";
  // The file is made with the wide API so the ANSI name has something to reach.
  HANDLE h = CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  const std::string named = AnsiPath(folder);
  ASSERT_FALSE(named.empty());
  // A '?' would mark a character lost in conversion; the name AnsiPath gives contains none.
  EXPECT_EQ(named.find('?'), std::string::npos) << named;
  EXPECT_TRUE(FileExists(named + "\\play1.txt")) << named;
  EXPECT_TRUE(DirectoryExists(named));
  ::DeleteFileW(file.c_str());
  RemoveDirectoryW(folder.c_str());
}

TEST(FilesTest, SafeWriteReplacesTheWholeFile) {
  test::ScratchFolder dir("core_files_safe");
  const std::string path = dir / "config.txt";
  WriteFileSafely(path, "first\r\n");
  EXPECT_EQ(readBytes(path), "first\r\n");
  WriteFileSafely(path, "second\r\n");
  EXPECT_EQ(readBytes(path), "second\r\n");
  // Empty content is written as an empty file, not skipped.
  WriteFileSafely(path, "");
  EXPECT_EQ(readBytes(path), "");
  // A leftover ".new" file does not block the next write, and the listing at the end shows it is
  // gone afterwards.
  writeBytes(path + ".new", "left by a crash");
  WriteFileSafely(path, "third");
  EXPECT_EQ(readBytes(path), "third");
  EXPECT_EQ(FindFiles(dir / "*.new").size(), 0u);
}

TEST(FilesTest, FailedSafeWriteLeavesTheOldFileAndNoTemporaryFile) {
  test::ScratchFolder dir("core_files_safe_fail");
  const std::string path = dir / "config.txt";
  writeBytes(path, "old settings\r\n");
  // Held open without delete sharing, the file cannot be replaced.
  HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_THROW(WriteFileSafely(path, "new"), EInOutError);
  CloseHandle(held);
  EXPECT_EQ(readBytes(path), "old settings\r\n");
  EXPECT_EQ(FindFiles(dir / "*.*").size(), 3u);  // ".", ".." and the file

  try {
    // The target's folder does not exist, so the write fails. The message carries the path so the
    // caller can see which file failed.
    WriteFileSafely(dir / "missing\\config.txt", "x");
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_NE(e.Message().find("missing\\config.txt"), std::string::npos) << e.Message();
  }
}

// A safe copy puts the whole copy in place or leaves the old file; stopped before the
// rename, as a kill stops it, it leaves the old file and the temporary file that folder
// scans know to pass over.
TEST(FilesTest, SafeCopyReplacesTheWholeFileOrNothing) {
  test::ScratchFolder dir("core_files_safe_copy");
  const std::string source = dir / "new.jpg", target = dir / "3.jpg";
  writeBytes(source, "new picture");
  writeBytes(target, "old picture");
  // The source is made read-only so the later attribute check can show that the copy does not take
  // that flag along.
  ASSERT_TRUE(SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_READONLY));
  // The hook receives a path and throws, which stands for the process stopping after the ".new"
  // copy is written but before it is renamed over the target.
  SafeWriteInterruption = [](const std::string&) { throw EInOutError("stopped"); };
  EXPECT_THROW(CopyFileSafely(source, target), EInOutError);
  SafeWriteInterruption = nullptr;
  EXPECT_EQ(readBytes(target), "old picture");
  EXPECT_EQ(readBytes(target + ".new"), "new picture");
  // IsUnfinishedWrite judges a bare file name, as a folder scan would see it.
  EXPECT_TRUE(IsUnfinishedWrite("3.jpg.new"));
  EXPECT_FALSE(IsUnfinishedWrite("3.jpg"));

  // With the hook cleared, the same copy finishes: the target is replaced and the ".new" file is
  // gone.
  CopyFileSafely(source, target);
  EXPECT_EQ(readBytes(target), "new picture");
  EXPECT_EQ(GetFileAttributesA(target.c_str()) & FILE_ATTRIBUTE_READONLY, 0u) << "the copy can be changed again";
  EXPECT_EQ(FindFiles(dir / "*.new").size(), 0u);
  SetFileAttributesA(source.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(FilesTest, SafeWriteLeavesAReadOnlyFileAsItIs) {
  test::ScratchFolder dir("core_files_safe_readonly");
  const std::string path = dir / "config.txt";
  writeBytes(path, "kept\r\n");
  ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
  try {
    WriteFileSafely(path, "new");
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    // A read-only target fails with ERROR_ACCESS_DENIED, and both its bytes and its read-only flag
    // survive, as the checks below show.
    EXPECT_EQ(e.ErrorCode(), ERROR_ACCESS_DENIED);
    EXPECT_NE(e.Message().find("config.txt"), std::string::npos) << e.Message();
  }
  EXPECT_EQ(readBytes(path), "kept\r\n");
  EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY,
            static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(FindFiles(dir / "*.new").size(), 0u);
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(FilesTest, AnUnfinishedSafeWriteIsRemovedAndTheFileKept) {
  test::ScratchFolder dir("core_files_unfinished");
  const std::string path = dir / "favs.txt";
  writeBytes(path, "3\r\n");
  // The ".new" file holds longer content, yet RemoveUnfinishedWrite only deletes it; it never puts
  // it in place of the file.
  writeBytes(path + ".new", "3\r\n4");
  RemoveUnfinishedWrite(path);
  EXPECT_FALSE(FileExists(path + ".new"));
  EXPECT_EQ(readBytes(path), "3\r\n");
  RemoveUnfinishedWrite(path);  // none left: nothing to do
  EXPECT_TRUE(FileExists(path));
}

}  // namespace
}  // namespace efir
