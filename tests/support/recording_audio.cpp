#include "support/recording_audio.h"

#include <fstream>
#include <sstream>

namespace pelora::testing {

namespace {

std::string file_name_of(const std::string& path) {
    auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string file_of_name(const std::string& name) {
    auto dot = name.rfind('.');
    bool extension = dot != std::string::npos && dot > 0 && dot + 1 < name.size();
    return extension ? name : name + ".wav";
}

}  // namespace

std::vector<std::string> vocabulary_names() {
    std::vector<std::string> names;
    std::ifstream table(PELORA_VOCABULARY_FILE);
    std::string line;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        auto tab = line.find('\t');
        names.push_back(line.substr(0, tab));
    }
    return names;
}

std::set<std::string> clip_set_files() {
    std::set<std::string> files;
    for (const std::string& name : vocabulary_names()) files.insert(file_of_name(name));
    return files;
}

RecordingAudio::RecordingAudio(SimClock& clock) : files(clip_set_files()), clock_(clock) {}

bool RecordingAudio::has_file(const Clip& clip) const {
    // The panel forms "wave\" + the file name; an empty path names no file.
    if (no_folder || clip.path.rfind("wave\\", 0) != 0) return false;
    return files.count(file_name_of(clip.path)) > 0;
}

int RecordingAudio::length_of(const Clip& clip) const {
    auto it = length_ms.find(file_name_of(clip.path));
    if (it == length_ms.end()) it = length_ms.find(clip.name);
    return it != length_ms.end() ? it->second : clip_ms;
}

void RecordingAudio::note(bool found) {
    fault_ = AudioFault::none;
    if (no_folder)
        fault_ = AudioFault::missing_folder;
    else if (!found)
        fault_ = AudioFault::missing_file;
    else if (no_device)
        fault_ = AudioFault::no_device;
}

void RecordingAudio::play(const Clip& clip) {
    bool found = has_file(clip);
    note(found);
    bool heard = found && !no_device;
    played_.push_back({clip.name, heard, false, clock_.now_ms});
    // Without a device a clip still takes its playing time.
    if (found) clock_.advance(length_of(clip));
}

void RecordingAudio::play_async(const Clip& clip) {
    bool found = has_file(clip);
    note(found);
    played_.push_back({clip.name, found && !no_device, true, clock_.now_ms});
}

std::vector<std::string> RecordingAudio::spoken() const {
    std::vector<std::string> names;
    for (const PlayedClip& c : played_)
        if (c.heard) names.push_back(c.name);
    return names;
}

std::vector<std::string> RecordingAudio::words() const {
    std::vector<std::string> names;
    for (const std::string& name : spoken())
        if (name != "delay") names.push_back(name);
    return names;
}

}  // namespace pelora::testing
