// A scratch directory for the Windows tests, removed with its files at the
// end of the test.
#pragma once

#include <string>

#include <windows.h>

namespace pelora::test {

// Makes a uniquely named directory under the system's temporary path and removes it when the
// object goes. The constructor reports no error: an empty path() means that no directory was made,
// and the destructor then does nothing. Reads, writes and existence checks build their paths
// through file(). Clean-up deletes plain files but does not descend into subdirectories.
class WinTempDir {
public:
    WinTempDir() {
        char base[MAX_PATH];
        DWORD n = GetTempPathA(MAX_PATH, base);
        if (n == 0 || n >= MAX_PATH) return;
        for (unsigned i = 0; i < 1000 && path_.empty(); ++i) {
            std::string candidate = std::string(base) + "pelora-" +
                                    std::to_string(GetCurrentProcessId()) + "-" + std::to_string(i);
            // Creating the directory also tests the name: it fails if the name exists, and the
            // next number is tried.
            if (CreateDirectoryA(candidate.c_str(), nullptr)) path_ = candidate;
        }
    }
    // A copy would remove the directory while the other object still used it.
    WinTempDir(const WinTempDir&) = delete;
    WinTempDir& operator=(const WinTempDir&) = delete;
    ~WinTempDir() {
        if (path_.empty()) return;
        WIN32_FIND_DATAA found;
        HANDLE h = FindFirstFileA((path_ + "\\*").c_str(), &found);
        if (h != INVALID_HANDLE_VALUE) {
            do {
                // This also passes over the "." and ".." entries.
                if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                    DeleteFileA(file(found.cFileName).c_str());
            } while (FindNextFileA(h, &found));
            // An open search would keep the directory from being removed.
            FindClose(h);
        }
        RemoveDirectoryA(path_.c_str());
    }

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "\\" + name; }

    bool write(const std::string& name, const std::string& bytes) const {
        HANDLE h = CreateFileA(file(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return false;
        DWORD written = 0;
        // A short write counts as a failure.
        bool ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                  written == bytes.size();
        CloseHandle(h);
        return ok;
    }

    // The file's bytes; "" when it cannot be read.
    std::string read(const std::string& name) const {
        HANDLE h = CreateFileA(file(name).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return "";
        std::string out;
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(h, buffer, sizeof buffer, &got, nullptr) && got > 0) out.append(buffer, got);
        CloseHandle(h);
        return out;
    }

    bool exists(const std::string& name) const {
        return GetFileAttributesA(file(name).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

private:
    std::string path_;
};

}  // namespace pelora::test
