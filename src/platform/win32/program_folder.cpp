#include "platform/win32/program_folder.h"

#include <vector>

#include "platform/win32/wide.h"

namespace pelora {

std::string program_folder() {
    // Long paths (up to 32767 characters) are allowed; the buffer grows
    // until the whole name fits.
    std::vector<wchar_t> path(MAX_PATH);
    DWORD n = 0;
    while (true) {
        n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return "";
        if (n < path.size()) break;
        if (path.size() >= 32768) return "";
        path.resize(path.size() * 2);
    }
    std::wstring file(path.data(), n);
    std::size_t slash = file.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return "";
    return utf8(std::wstring_view(file).substr(0, slash + 1));
}

}  // namespace pelora
