// One run per working directory on Windows: a named mutex made from the
// directory's full path, so no file is made and the claim ends with the
// process however it ends.
#pragma once

#include <string>

#include <windows.h>

#include "platform/platform.h"

namespace pelora {

class Win32DirectoryLock : public DirectoryLock {
public:
    Win32DirectoryLock() = default;
    Win32DirectoryLock(const Win32DirectoryLock&) = delete;
    Win32DirectoryLock& operator=(const Win32DirectoryLock&) = delete;
    ~Win32DirectoryLock() override;

    bool claim(const std::string& dir) override;

private:
    HANDLE mutex_ = nullptr;
};

// The mutex name for a directory: the same for every spelling of its full
// path (case, separators), within the user's session.
std::string directory_lock_name(const std::string& full_path);

}  // namespace pelora
