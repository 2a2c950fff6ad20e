// Naming and playing one clip file, shared by the panel and the finder.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace pelora {

// A clip's name as the code writes it. Tables of clip names are declared
// with this type, so the vocabulary check finds every name in the code.
using ClipName = std::string_view;

// The file a clip name denotes: the clip directory followed directly by the
// name, with ".wav" added when the name carries no extension. Names come
// from radio answers and memory records too, so a name that could reach
// outside the clip directory (a path separator, a drive colon, "..", a
// control character) denotes no file: the result is empty.
std::string clip_file_path(std::string_view clip_dir, std::string_view name);

// Plays the clip to its end; a clip without a file returns at once.
void play_clip_file(AudioPlayer* audio, std::string_view clip_dir, std::string_view name);
// Starts the clip in the background; the next clip cuts it off.
void play_clip_file_async(AudioPlayer* audio, std::string_view clip_dir, std::string_view name);

}  // namespace pelora
