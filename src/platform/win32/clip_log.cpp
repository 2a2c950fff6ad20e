// The file is opened for each line and shared for reading, writing and
// deleting, so that a test may read, truncate or remove it at any time.
#include "platform/clip_log.h"

#include <windows.h>

namespace pelora {

ClipLog ClipLog::from_environment() {
    char buffer[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("PELORA_CLIP_LOG", buffer, sizeof buffer);
    // 0: not set; sizeof buffer or more: too long to be a usable path.
    if (n == 0 || n >= sizeof buffer) return ClipLog("");
    return ClipLog(std::string(buffer, n));
}

void ClipLog::record(std::string_view clip_name) const {
    if (file_.empty()) return;
    HANDLE f = CreateFileA(file_.c_str(), FILE_APPEND_DATA,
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
