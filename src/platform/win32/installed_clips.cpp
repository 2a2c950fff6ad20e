// The installed clip set on Windows: the wave folder beside the .exe, as
// the zip unpacks it.
#include "platform/clip_folder.h"
#include "platform/win32/program_folder.h"

namespace pelora {

std::vector<std::string> installed_clip_folders() {
    std::string folder = program_folder();
    if (folder.empty()) return {};
    return {folder + "wave"};
}

std::string clip_file(std::string_view clip_path) {
    static const std::string folder = choose_clip_folder("", installed_clip_folders());
    return clip_path_in(clip_path, folder, '\\');
}

}  // namespace pelora
