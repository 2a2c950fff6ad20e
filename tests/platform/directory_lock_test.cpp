// One panel per working directory on POSIX: flock() on the directory.
#include "platform/posix/directory_lock.h"

#include <memory>

#include <gtest/gtest.h>

#include "test_files.h"

namespace pelora {
namespace {

TEST(PosixDirectoryLock, ASecondClaimOfTheSameDirectoryFailsUntilTheFirstEnds) {
    test::TempDir dir;
    auto first = std::make_unique<PosixDirectoryLock>();
    ASSERT_TRUE(first->claim(dir.path()));
    // flock() locks belong to an open file, so a second open conflicts even within one process.
    // The three spellings reach the same directory, so comparing path text would not be enough.
    for (const std::string& spelling : {dir.path(), dir.path() + "/", dir.path() + "/."}) {
        PosixDirectoryLock second;
        EXPECT_FALSE(second.claim(spelling)) << spelling;
    }
    test::TempDir other;
    PosixDirectoryLock elsewhere;
    EXPECT_TRUE(elsewhere.claim(other.path()));
    // Destroying the holder is what gives up the claim.
    first.reset();
    PosixDirectoryLock again;
    EXPECT_TRUE(again.claim(dir.path()));
}

}  // namespace
}  // namespace pelora
