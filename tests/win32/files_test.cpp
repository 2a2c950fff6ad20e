// The Win32 file service: disk files only, bounded reads, and replaces
// that keep the old file's attributes and leave read-only files alone.
#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "win_temp_dir.h"

namespace pelora {
namespace {

using test::WinTempDir;

TEST(Win32Files, ReadsDiskFilesOnlyAndWithinTheBound) {
    WinTempDir dir;
    ASSERT_TRUE(dir.write("plain", "twelve bytes"));
    ASSERT_TRUE(CreateDirectoryA(dir.file("sub").c_str(), nullptr));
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
        std::string content = "old";
        EXPECT_EQ(files->read(c.path, c.max, content).status, c.status);
        EXPECT_EQ(content, c.content);
    }
    RemoveDirectoryA(dir.file("sub").c_str());
}

TEST(Win32Files, ReplaceKeepsAttributesAndLeavesReadOnlyFiles) {
    WinTempDir dir;
    auto files = make_file_system();
    ASSERT_TRUE(files->replace(dir.file("fresh"), "made").ok());
    EXPECT_EQ(dir.read("fresh"), "made");

    ASSERT_TRUE(dir.write("hidden", "old"));
    SetFileAttributesA(dir.file("hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(files->replace(dir.file("hidden"), "new").ok());
    EXPECT_EQ(dir.read("hidden"), "new");
    EXPECT_TRUE(GetFileAttributesA(dir.file("hidden").c_str()) & FILE_ATTRIBUTE_HIDDEN);

    ASSERT_TRUE(dir.write("locked", "old"));
    SetFileAttributesA(dir.file("locked").c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(files->replace(dir.file("locked"), "new").status, FileStatus::read_only);
    EXPECT_EQ(dir.read("locked"), "old");
    SetFileAttributesA(dir.file("locked").c_str(), FILE_ATTRIBUTE_NORMAL);

    // The programs name their files without a directory.
    char before[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, before);
    ASSERT_TRUE(SetCurrentDirectoryA(dir.path().c_str()));
    FileResult relative = files->replace("fresh", "again");
    SetCurrentDirectoryA(before);
    EXPECT_TRUE(relative.ok()) << relative.reason;
    EXPECT_EQ(dir.read("fresh"), "again");

    EXPECT_FALSE(dir.exists("fresh.new") || dir.exists("hidden.new") || dir.exists("locked.new"));
    SetFileAttributesA(dir.file("hidden").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace pelora
