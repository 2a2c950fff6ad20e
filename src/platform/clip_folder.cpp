#include "platform/clip_folder.h"

#include <filesystem>
#include <system_error>

namespace pelora {

namespace {

constexpr std::string_view kClipDir = "wave";

// Paths are UTF-8 on every platform; u8path says so to the library, which
// on Windows would read a plain string in the ANSI code page.
bool is_folder(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::is_directory(std::filesystem::u8path(path), ignored);
}

}  // namespace

std::string choose_clip_folder(const std::string& working_dir, const std::vector<std::string>& installed) {
    const std::string own(kClipDir);
    if (is_folder(working_dir.empty() ? own : working_dir + "/" + own)) return own;
    for (const std::string& folder : installed)
        if (!folder.empty() && is_folder(folder)) return folder;
    return own;
}

std::string clip_path_in(std::string_view clip_path, const std::string& folder, char separator) {
    std::string file;
    std::string_view rest = clip_path;
    if (clip_path.size() > kClipDir.size() && clip_path.substr(0, kClipDir.size()) == kClipDir &&
        clip_path[kClipDir.size()] == '\\') {
        file = folder;
        rest = clip_path.substr(kClipDir.size());
    }
    for (char c : rest) file += c == '\\' ? separator : c;
    return file;
}

}  // namespace pelora
