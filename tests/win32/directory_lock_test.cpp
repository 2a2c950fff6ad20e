// One panel per working directory on Windows: a named mutex per full path.
#include "platform/win32/win32_directory_lock.h"

#include <gtest/gtest.h>

#include "win_temp_dir.h"

namespace pelora {
namespace {

TEST(Win32DirectoryLock, ASecondClaimOfTheSameDirectoryFailsUntilTheFirstEnds) {
    test::WinTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // Held by pointer so that reset() can end this claim in the middle of the test.
    auto first = std::make_unique<Win32DirectoryLock>();
    ASSERT_TRUE(first->claim(dir.path()));
    std::string upper = dir.path();
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    // Four spellings of one directory: as given, in capitals, with trailing backslashes, and with
    // a final dot. All must meet the first claim, so the lock cannot depend on the text of the
    // path.
    for (const std::string& spelling : {dir.path(), upper, dir.path() + "\\\\", dir.path() + "\\\\."}) {
        Win32DirectoryLock second;
        EXPECT_FALSE(second.claim(spelling)) << spelling;
    }
    test::WinTempDir other;
    Win32DirectoryLock elsewhere;
    EXPECT_TRUE(elsewhere.claim(other.path()));
    first.reset();
    Win32DirectoryLock again;
    EXPECT_TRUE(again.claim(dir.path()));
}

}  // namespace
}  // namespace pelora
