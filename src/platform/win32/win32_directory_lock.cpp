#include "platform/win32/win32_directory_lock.h"

#include <cstdint>
#include <cstdio>

#include "platform/win32/wide.h"

namespace pelora {

std::string directory_lock_name(const std::string& full_path) {
    // FNV-1a of the path folded to lower case with "\" separators and no
    // trailing one: mutex names may not hold a "\" and are case-sensitive.
    std::string path;
    for (char c : full_path) {
        if (c == '/') c = '\\';
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        path += c;
    }
    while (path.size() > 3 && path.back() == '\\') path.pop_back();
    std::uint64_t hash = 1469598103934665603ULL;
    for (unsigned char c : path) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    char name[64];
    std::snprintf(name, sizeof name, "Local\\pelora-dir-%016llx", static_cast<unsigned long long>(hash));
    return name;
}

Win32DirectoryLock::~Win32DirectoryLock() {
    if (mutex_) CloseHandle(mutex_);
}

bool Win32DirectoryLock::claim(const std::string& dir) {
    if (mutex_) CloseHandle(mutex_);
    mutex_ = nullptr;
    wchar_t full[MAX_PATH * 2];
    DWORD n = GetFullPathNameW(wide(dir.empty() ? "." : dir).c_str(), MAX_PATH * 2, full, nullptr);
    // A path that cannot be resolved is held by nobody we could see.
    if (n == 0 || n >= MAX_PATH * 2) return true;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, wide(directory_lock_name(utf8(std::wstring_view(full, n)))).c_str());
    if (!mutex) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    mutex_ = mutex;
    return true;
}

std::unique_ptr<DirectoryLock> make_directory_lock() { return std::make_unique<Win32DirectoryLock>(); }

}  // namespace pelora
