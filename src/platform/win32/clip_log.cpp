// The file is opened for each line and shared for reading, writing and
// deleting, so that a test may read, truncate or remove it at any time.
#include "platform/clip_log.h"

#include <windows.h>

#include "platform/win32/wide.h"

namespace pelora {

ClipLog ClipLog::from_environment() {
    wchar_t buffer[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"PELORA_CLIP_LOG", buffer, MAX_PATH);
    // 0: not set; MAX_PATH or more: too long to be a usable path.
    if (n == 0 || n >= MAX_PATH) return ClipLog("");
    return ClipLog(utf8(std::wstring_view(buffer, n)));
}

void ClipLog::record(std::string_view clip_name) const {
    if (file_.empty()) return;
    HANDLE f = CreateFileW(wide(file_).c_str(), FILE_APPEND_DATA,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return;
    std::string line(clip_name);
    line += '\n';
    DWORD written = 0;
    WriteFile(f, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(f);
}

}  // namespace pelora
