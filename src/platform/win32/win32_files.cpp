// Whole-file reads and replaces with Win32 calls: disk files only,
// replaced by ReplaceFile, which keeps the old file's access control list
// and attributes. Directories have no flush of their own on Windows;
// the rename is asked to reach the disk before it returns. Files written
// a piece at a time take one WriteFile per piece.
#include <algorithm>

#include <windows.h>

#include "platform/platform.h"
#include "platform/win32/wide.h"

namespace pelora {
namespace {

// The attributes a replaced file keeps.
constexpr DWORD kKeptAttributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                  FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

FileResult result(FileStatus status, std::string reason = {}) { return {status, std::move(reason)}; }

std::string message_of(DWORD error) { return system_message(error); }

bool is_missing(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

FileResult system_error(DWORD error) {
    return result(is_missing(error) ? FileStatus::missing : FileStatus::failed, message_of(error));
}

// Wine's ReplaceFile refuses a name without a directory.
std::wstring full_path(const std::wstring& path) {
    wchar_t buffer[MAX_PATH * 2];
    DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 2, buffer, nullptr);
    // On success n is the length without the terminator; when the buffer is too small it is the
    // size needed. A path that needs 600 places, against 520 here, is therefore returned as it
    // came.
    return n > 0 && n < MAX_PATH * 2 ? std::wstring(buffer, n) : path;
}

// The file a symbolic link finally names; the path itself otherwise.
std::wstring final_path(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return path;
    wchar_t buffer[MAX_PATH * 2];
    DWORD n = GetFinalPathNameByHandleW(h, buffer, MAX_PATH * 2, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    CloseHandle(h);
    if (n == 0 || n >= MAX_PATH * 2) return path;
    // The UNC form is tested first because it too begins with the four characters "\\?\". Its
    // eight-character prefix is exchanged for "\\", giving "\\server\share\file"; the short prefix
    // is just cut off, giving "C:\dir\file".
    std::wstring out(buffer, n);
    // "\\?\C:\dir\file" and "\\?\UNC\server\share\file".
    if (out.rfind(L"\\\\?\\UNC\\", 0) == 0) return L"\\\\" + out.substr(8);
    if (out.rfind(L"\\\\?\\", 0) == 0) return out.substr(4);
    return out;
}

class Win32OutputFile : public OutputFile {
public:
    explicit Win32OutputFile(HANDLE h) : h_(h) {}
    Win32OutputFile(const Win32OutputFile&) = delete;
    Win32OutputFile& operator=(const Win32OutputFile&) = delete;
    ~Win32OutputFile() override { CloseHandle(h_); }
    bool write(std::string_view bytes) override {
        // Goes on from what each call took, at most 1 MiB at a time, so 2.5 MiB normally needs
        // three calls. Success with no bytes written counts as failure, or the loop would not end.
        // After false, part of the bytes may be in the file.
        while (!bytes.empty()) {
            DWORD chunk = bytes.size() > 1u << 20 ? 1u << 20 : static_cast<DWORD>(bytes.size());
            DWORD written = 0;
            if (!WriteFile(h_, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
            bytes.remove_prefix(written);
        }
        return true;
    }

private:
    HANDLE h_;
};

class Win32FileSystem : public FileSystem {
public:
    // After a failure content is empty, except for too_large, which hands over the first max_bytes
    // bytes.
    FileResult read(const std::string& path, std::size_t max_bytes, std::string& content) override {
        content.clear();
        const std::wstring name = wide(path);
        DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) return system_error(GetLastError());
        // Tested before opening, because CreateFileW without FILE_FLAG_BACKUP_SEMANTICS refuses a
        // directory with a plain access error.
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) return result(FileStatus::not_regular, "a directory");
        HANDLE h = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                               nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return system_error(GetLastError());
        FileResult r = read_open(h, max_bytes, content);
        CloseHandle(h);
        if (!r.ok() && r.status != FileStatus::too_large) content.clear();
        return r;
    }

    // The new content is written in full to a file beside the target and then swapped in, so a
    // write that fails, on a full disk for example, leaves the old file untouched.
    FileResult replace(const std::string& path, std::string_view content) override {
        std::wstring target = full_path(wide(path));
        DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
            // Without this the swap would replace the link and not the file it names. The
            // attributes are read again so that the tests below are about that file.
            target = final_path(target);
            attributes = GetFileAttributesW(target.c_str());
        }
        bool exists = attributes != INVALID_FILE_ATTRIBUTES;
        // GetLastError still belongs to the latest GetFileAttributesW, so no other system call may
        // come between them. A missing target is accepted and made new.
        if (!exists && !is_missing(GetLastError())) return system_error(GetLastError());
        if (exists && (attributes & FILE_ATTRIBUTE_DIRECTORY)) return result(FileStatus::not_regular, "a directory");
        if (exists && (attributes & FILE_ATTRIBUTE_READONLY)) return result(FileStatus::read_only, "read-only attribute");

        // The same directory means the same volume, so the swap is a rename and not a copy.
        std::wstring temp = target + L".new";
        // Clears what a run that was cut short may have left, which would make CREATE_NEW fail.
        DeleteFileW(temp.c_str());
        HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return result(FileStatus::failed, message_of(GetLastError()));
        bool ok = GetFileType(h) == FILE_TYPE_DISK;
        DWORD error = ok ? 0 : ERROR_INVALID_HANDLE;
        std::string_view rest = content;
        while (ok && !rest.empty()) {
            DWORD chunk = rest.size() > 1u << 20 ? 1u << 20 : static_cast<DWORD>(rest.size());
            DWORD written = 0;
            ok = WriteFile(h, rest.data(), chunk, &written, nullptr) && written > 0;
            if (!ok) error = GetLastError();
            rest.remove_prefix(written);
        }
        // The bytes must be on the disk before the name leads to them; otherwise a power loss
        // after the swap could leave the file without its content.
        if (ok && !FlushFileBuffers(h)) {
            ok = false;
            error = GetLastError();
        }
        // The handle was opened without sharing, so it has to be closed before ReplaceFileW or
        // MoveFileExW can work on the file.
        CloseHandle(h);
        if (ok) {
            if (exists) {
                // The flag lets the swap go through even when the old file's attributes or access
                // control list cannot be carried over.
                ok = ReplaceFileW(target.c_str(), temp.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                                  nullptr);
                // Gone since it was looked at: a plain rename then.
                if (!ok && GetLastError() == ERROR_FILE_NOT_FOUND) exists = false;
                // Wine's ReplaceFile drops them.
                if (ok) SetFileAttributesW(target.c_str(), attributes & kKeptAttributes);
            }
            if (!exists)
                ok = MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
            if (!ok) error = GetLastError();
        }
        if (!ok) {
            // error was saved before this, because DeleteFileW may set the last error anew.
            DeleteFileW(temp.c_str());
            return result(FileStatus::failed, message_of(error));
        }
        return {};
    }

    // Unlike replace(), this opens the target itself, so its old content is gone once the call
    // succeeds. file stays null on a failure.
    FileResult create(const std::string& path, std::unique_ptr<OutputFile>& file) override {
        file.reset();
        const std::wstring name = wide(path);
        DWORD attributes = GetFileAttributesW(name.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            if (attributes & FILE_ATTRIBUTE_DIRECTORY) return result(FileStatus::not_regular, "a directory");
            if (attributes & FILE_ATTRIBUTE_READONLY) return result(FileStatus::read_only, "read-only attribute");
        } else if (!is_missing(GetLastError())) {
            return system_error(GetLastError());
        }
        // OPEN_ALWAYS and then an explicit truncation: CREATE_ALWAYS would
        // empty a device or pipe of that name before its type is known.
        HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            DWORD error = GetLastError();
            // The read-only attribute and directories were dealt with above, so a denial here has
            // another cause, such as the access control list; it is reported as read_only too.
            if (error == ERROR_ACCESS_DENIED) return result(FileStatus::read_only, message_of(error));
            return system_error(error);
        }
        if (GetFileType(h) != FILE_TYPE_DISK) {
            CloseHandle(h);
            return result(FileStatus::not_regular, "a device");
        }
        // A newly opened file is positioned at 0, so this cuts it to no length.
        if (!SetEndOfFile(h)) {
            DWORD error = GetLastError();
            CloseHandle(h);
            return result(FileStatus::failed, message_of(error));
        }
        // From here the object closes the handle; the failing returns above close it themselves.
        file = std::make_unique<Win32OutputFile>(h);
        return {};
    }

    // Without MOVEFILE_COPY_ALLOWED a move to another volume fails and is not turned into a copy.
    FileResult rename(const std::string& from, const std::string& to) override {
        if (!MoveFileExW(wide(from).c_str(), wide(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return system_error(GetLastError());
        return {};
    }

    bool remove(const std::string& path) override { return DeleteFileW(wide(path).c_str()) != 0; }

private:
    static FileResult read_open(HANDLE h, std::size_t max_bytes, std::string& content) {
        // Consoles, pipes and devices have names too.
        if (GetFileType(h) != FILE_TYPE_DISK) return result(FileStatus::not_regular, "a device");
        // One byte more than asked for tells a file that is too large. The
        // buffer starts at the file's size, not at the bound (a megabyte
        // for the memory file), and grows when the file grew meanwhile.
        const std::size_t limit = max_bytes + 1;
        LARGE_INTEGER size{};
        // The size is a first guess: when it is unknown or 0, the buffer starts at one byte and
        // grows as data comes.
        std::size_t start = GetFileSizeEx(h, &size) && size.QuadPart > 0 ? static_cast<std::size_t>(size.QuadPart) : 0;
        // The spare byte lets the end show without growing the buffer: for 300 bytes and a bound
        // of 1000 it holds 301, the first read normally brings 300 and the next brings 0.
        content.resize(std::min(start, max_bytes) + 1);
        std::size_t got = 0;
        while (true) {
            if (got == content.size()) {
                if (got >= limit) break;
                // A full buffer doubles up to the limit: with a bound of 1000, 301 becomes 602 and
                // then 1001.
                content.resize(std::min(limit, got * 2));
            }
            std::size_t want = content.size() - got;
            DWORD chunk = want > 1u << 20 ? 1u << 20 : static_cast<DWORD>(want);
            DWORD n = 0;
            if (!ReadFile(h, &content[got], chunk, &n, nullptr)) return result(FileStatus::failed, message_of(GetLastError()));
            if (n == 0) break;
            got += n;
        }
        // With a bound of 1000, a file of 5000 bytes stops at 1001 and is cut to 1000 with
        // too_large, while one of exactly 1000 is read as a success.
        content.resize(got > max_bytes ? max_bytes : got);
        if (got > max_bytes) return result(FileStatus::too_large, "larger than " + std::to_string(max_bytes) + " bytes");
        return {};
    }
};

}  // namespace

std::unique_ptr<FileSystem> make_file_system() { return std::make_unique<Win32FileSystem>(); }

}  // namespace pelora
