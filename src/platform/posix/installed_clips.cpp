// The installed clip set on Linux: <prefix>/share/pelora/wave, with the
// prefix taken from the program's own path (<prefix>/bin/pelora), then the
// prefix the program was built for.
#include <filesystem>
#include <system_error>

#include "platform/clip_folder.h"

namespace pelora {

std::vector<std::string> installed_clip_folders() {
    std::vector<std::string> folders;
    std::error_code error;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && program.has_parent_path())
        folders.push_back((program.parent_path().parent_path() / "share/pelora/wave").string());
    folders.push_back(PELORA_INSTALLED_CLIP_DIR);
    return folders;
}

std::string clip_file(std::string_view clip_path) {
    static const std::string folder = choose_clip_folder("", installed_clip_folders());
    return clip_path_in(clip_path, folder, '/');
}

}  // namespace pelora
