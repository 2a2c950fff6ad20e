// Runs part of a test as the user "nobody" when the tests run as root, who
// reads and writes files whatever their permissions say.
#pragma once

#include <cstdio>
#include <functional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace pelora::testing {

// Runs body in a child process as nobody (uid and gid 65534) when this
// process is root, in this process otherwise. A failed EXPECT in the body
// fails the test. False when the privileges could not be dropped.
inline bool as_unprivileged_user(const std::function<void()>& body) {
    if (geteuid() != 0) {
        body();
        return true;
    }
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
        body();
        std::fflush(nullptr);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the part run as nobody failed";
    return true;
}

}  // namespace pelora::testing
