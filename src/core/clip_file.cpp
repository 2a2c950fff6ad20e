/*
 * Turns a clip name into a path and hands name and path to the audio player, doing nothing when
 * there is no player. A refused name yields an empty path, and the clip is still passed on with
 * it.
 */
#include "core/clip_file.h"

namespace pelora {

namespace {

bool safe_clip_name(std::string_view name) {
    if (name.empty()) return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool has_extension(std::string_view name) {
    // A dot at either end is no extension: ".cq" becomes ".cq.wav".
    auto dot = name.rfind('.');
    return dot != std::string_view::npos && dot > 0 && dot + 1 < name.size();
}

Clip make_clip(std::string_view clip_dir, std::string_view name) {
    return Clip{std::string(name), clip_file_path(clip_dir, name)};
}

}  // namespace

std::string clip_file_path(std::string_view clip_dir, std::string_view name) {
    if (!safe_clip_name(name)) return {};
    // No separator is added, so clip_dir must bring its own: "clips/" and "cq" give
    // "clips/cq.wav".
    std::string path(clip_dir);
    path += name;
    if (!has_extension(name)) path += ".wav";
    return path;
}

void play_clip_file(AudioPlayer* audio, std::string_view clip_dir, std::string_view name) {
    if (audio) audio->play(make_clip(clip_dir, name));
}

void play_clip_file_async(AudioPlayer* audio, std::string_view clip_dir, std::string_view name) {
    if (audio) audio->play_async(make_clip(clip_dir, name));
}

}  // namespace pelora
