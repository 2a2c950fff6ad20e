// The Win32 file service: disk files only, bounded reads, replaces that
// keep the old file's attributes and leave read-only files alone, and
// files written piece by piece.
#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "win_temp_dir.h"

namespace pelora {
namespace {

using test::WinTempDir;

TEST(Win32Files, ReadsDiskFilesOnlyAndWithinTheBound) {
    WinTempDir dir;
    ASSERT_TRUE(dir.write("plain", "twelve bytes"));
    ASSERT_TRUE(CreateDirectoryA(dir.file("sub").c_str(), nullptr));
    // The bound is inclusive: "plain" holds 12 bytes, so a limit of 12 is ok. A limit of 6 reports
    // too_large but still hands over the first six bytes, "twelve".
    struct Case {
        std::string path;
        std::size_t max;
        FileStatus status;
        const char* content;
    } cases[] = {
        {dir.file("plain"), 12, FileStatus::ok, "twelve bytes"},
        {dir.file("plain"), 6, FileStatus::too_large, "twelve"},
        {dir.file("absent"), 100, FileStatus::missing, ""},
        {dir.file("sub"), 100, FileStatus::not_regular, ""},
        {"NUL", 100, FileStatus::not_regular, ""},
    };
    auto files = make_file_system();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Starts with text in it to show that a failed read clears the caller's string instead of
        // leaving the old content there.
        std::string content = "old";
        EXPECT_EQ(files->read(c.path, c.max, content).status, c.status);
        EXPECT_EQ(content, c.content);
    }
    RemoveDirectoryA(dir.file("sub").c_str());
}

TEST(Win32Files, ReplaceKeepsAttributesAndLeavesReadOnlyFiles) {
    WinTempDir dir;
    auto files = make_file_system();
    // No such file exists yet: replace also creates.
    ASSERT_TRUE(files->replace(dir.file("fresh"), "made").ok());
    EXPECT_EQ(dir.read("fresh"), "made");

    ASSERT_TRUE(dir.write("hidden", "old"));
    // A replacement written as a new file would start with default attributes, so the hidden flag
    // survives only if it is carried over.
    SetFileAttributesA(dir.file("hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(files->replace(dir.file("hidden"), "new").ok());
    EXPECT_EQ(dir.read("hidden"), "new");
    EXPECT_TRUE(GetFileAttributesA(dir.file("hidden").c_str()) & FILE_ATTRIBUTE_HIDDEN);

    ASSERT_TRUE(dir.write("locked", "old"));
    SetFileAttributesA(dir.file("locked").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(files->replace(dir.file("locked"), "new").status, FileStatus::read_only);
    EXPECT_EQ(dir.read("locked"), "old");
    // Windows refuses to delete a read-only file, so the attribute is taken off once the check is
    // done.
    SetFileAttributesA(dir.file("locked").c_str(), FILE_ATTRIBUTE_NORMAL);

    // The programs name their files without a directory.
    char before[MAX_PATH];
    // The current directory belongs to the whole process. It is restored straight after the call,
    // before the result is checked, so a failure here cannot disturb later tests.
    GetCurrentDirectoryA(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryA(dir.path().c_str()));
    FileResult relative = files->replace("fresh", "again");
    SetCurrentDirectoryA(before);
    EXPECT_TRUE(relative.ok()) << relative.reason;
    EXPECT_EQ(dir.read("fresh"), "again");

    // No file with ".new" added to its name may stay behind, neither after a successful replace
    // nor after the refused one.
    EXPECT_FALSE(dir.exists("fresh.new") || dir.exists("hidden.new") || dir.exists("locked.new"));
    SetFileAttributesA(dir.file("hidden").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(Win32Files, CreateEmptiesDiskFilesOnlyAndWritesEachPiece) {
    WinTempDir dir;
    // These 20 characters are longer than the 10 bytes written below, so a file that was not
    // emptied would show a leftover tail.
    ASSERT_TRUE(dir.write("old", "a longer old content"));
    ASSERT_TRUE(dir.write("locked", "kept"));
    SetFileAttributesA(dir.file("locked").c_str(), FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(CreateDirectoryA(dir.file("sub").c_str(), nullptr));
    struct Case {
        std::string path;
        FileStatus status;
    } cases[] = {{dir.file("fresh"), FileStatus::ok},
                 {dir.file("old"), FileStatus::ok},
                 {dir.file("locked"), FileStatus::read_only},
                 {dir.file("sub"), FileStatus::not_regular},
                 {"NUL", FileStatus::not_regular}};
    auto files = make_file_system();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<OutputFile> file;
        EXPECT_EQ(files->create(c.path, file).status, c.status);
        // A file object comes back exactly when the status is ok; the refused cases have nothing
        // to write to and go on to the next.
        EXPECT_EQ(file != nullptr, c.status == FileStatus::ok);
        if (!file) continue;
        ASSERT_TRUE(file->write("one\r\n"));
        ASSERT_TRUE(file->write("two\r\n"));
        // Destroying the object ends the writing before the contents are read back below.
        file.reset();
    }
    EXPECT_EQ(dir.read("fresh"), "one\r\ntwo\r\n");
    EXPECT_EQ(dir.read("old"), "one\r\ntwo\r\n");
    EXPECT_EQ(dir.read("locked"), "kept");
    SetFileAttributesA(dir.file("locked").c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryA(dir.file("sub").c_str());
}

// Names are UTF-8 inside the programs: a folder outside the ANSI code page
// (a user name in Cyrillic, a folder in Japanese) holds the files like any
// other, under exactly that name.
TEST(Win32Files, NamesOutsideTheAnsiCodePageWork) {
    WinTempDir dir;
    auto files = make_file_system();
    for (const char* folder : {u8"\u041f\u0435\u043b\u043e\u0440\u0430", u8"\u30da\u30ed\u30fc\u30e9"}) {
        SCOPED_TRACE(folder);
        const std::string sub = dir.path() + "\\" + folder;
        // The wide Windows call makes the folder under its real UTF-16 name, independently of the
        // file service being tested. A service that went through the ANSI code page would not find
        // it.
        ASSERT_TRUE(CreateDirectoryW(wide(sub).c_str(), nullptr));
        const std::string file = sub + "\\savmem.dat";
        ASSERT_TRUE(files->replace(file, "first").ok());
        // The first replace had to create the file; this one goes over an existing file, again
        // under a name outside the code page.
        ASSERT_TRUE(files->replace(file, "second").ok());
        std::string content;
        ASSERT_TRUE(files->read(file, 100, content).ok());
        EXPECT_EQ(content, "second");
        std::unique_ptr<OutputFile> log;
        ASSERT_TRUE(files->create(sub + "\\debug.dat", log).ok());
        EXPECT_TRUE(log->write("line\r\n"));
        // The log is let go before the rename, since Windows can refuse to rename a file that is
        // still open.
        log.reset();
        EXPECT_TRUE(files->rename(sub + "\\debug.dat", sub + "\\debug.old").ok());
        EXPECT_NE(GetFileAttributesW(wide(sub + "\\debug.old").c_str()), INVALID_FILE_ATTRIBUTES);
        EXPECT_TRUE(files->remove(sub + "\\debug.old"));
        EXPECT_TRUE(files->remove(file));
        // Succeeds only on an empty folder, so it also shows that the replaces and the rename left
        // nothing behind.
        EXPECT_TRUE(RemoveDirectoryW(wide(sub).c_str()));
    }
}

TEST(Win32Wide, Utf8AndUtf16RoundTrip) {
    // Mixes characters of one, two and three UTF-8 bytes. The round trip alone would miss an error
    // that both directions share, so the next check compares one character with its known UTF-16
    // form.
    const std::string text = u8"COM3 \u041f\u0435\u043b\u043e\u0440\u0430 \u30da\u30ed\u30fc\u30e9";
    EXPECT_EQ(utf8(wide(text)), text);
    EXPECT_EQ(wide(u8"\u30da"), std::wstring(L"\u30da"));
    // Empty text gives an empty string, with no terminator counted as a character.
    EXPECT_EQ(wide(""), std::wstring());
}

}  // namespace
}  // namespace pelora
