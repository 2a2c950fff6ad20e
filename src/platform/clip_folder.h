// Where the clips are read from: the working directory's own "wave" folder
// when it has one, else the clip set installed with the program. The
// installed set is found from the program file's own place and the install
// prefix, never from the environment or the command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelora {

// The file of a clip path as the panel forms it ("wave\on.wav") in this
// run's clip folder, with the platform's separators. The folder is chosen
// at the first call and kept for the run.
std::string clip_file(std::string_view clip_path);

// The choice: "wave" when working_dir holds a wave folder, else the first
// of `installed` that is a folder, else "wave" (whose clips then play as
// missing ones).
std::string choose_clip_folder(const std::string& working_dir, const std::vector<std::string>& installed);

// clip_path with its leading "wave\" replaced by `folder` and every "\"
// made `separator`.
std::string clip_path_in(std::string_view clip_path, const std::string& folder, char separator);

// Each back end: the folders an installed clip set may be in, in order.
std::vector<std::string> installed_clip_folders();

}  // namespace pelora
