// The installed clip set on Windows: the wave folder beside the .exe, as
// the zip unpacks it.
#include <windows.h>

#include "platform/clip_folder.h"

namespace pelora {

std::vector<std::string> installed_clip_folders() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // n == MAX_PATH: the path was cut short and names no real folder.
    if (n == 0 || n >= MAX_PATH) return {};
    std::string folder(path, n);
    auto slash = folder.find_last_of("\\/");
    if (slash == std::string::npos) return {};
    folder.resize(slash + 1);
    return {folder + "wave"};
}

std::string clip_file(std::string_view clip_path) {
    static const std::string folder = choose_clip_folder("", installed_clip_folders());
    return clip_path_in(clip_path, folder, '\\');
}

}  // namespace pelora
