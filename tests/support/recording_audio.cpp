/*
 * Plays clips by noting them and moving the simulated clock. With queues_speech off, play()
 * advances the clock by the clip's length before it returns. With it on, play() only moves
 * speech_until_ms_ on, and wait_until_spoken() later lets the time pass, running the events due
 * meanwhile and asking the program's hook whether to stop. Background clips take no time in either
 * case.
 */
#include "support/recording_audio.h"

#include <fstream>
#include <sstream>

#include "platform/speech_wait.h"

namespace pelora::testing {

namespace {

std::string file_name_of(const std::string& path) {
    auto slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The clip's file name: "on" gives "on.wav", and "on.wav" stays. A dot at the very start or end
// does not count as an extension, so "on." gives "on..wav".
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
    // Read once: the fuzz targets make a sink thousands of times a second.
    static const std::set<std::string> files = [] {
        std::set<std::string> set;
        for (const std::string& name : vocabulary_names()) set.insert(file_of_name(name));
        return set;
    }();
    return files;
}

RecordingAudio::RecordingAudio(SimClock& clock) : files(clip_set_files()), clock_(clock) {}

bool RecordingAudio::has_file(const Clip& clip) const {
    // The panel forms "wave\" + the file name; an empty path names no file.
    if (no_folder || clip.path.rfind("wave\\", 0) != 0) return false;
    return files.count(file_name_of(clip.path)) > 0;
}

int RecordingAudio::length_of(const Clip& clip) const {
    // The file name is tried first, then the clip's own name, which is how the "delay" entry
    // matches a clip whose file has an extension.
    auto it = length_ms.find(file_name_of(clip.path));
    if (it == length_ms.end()) it = length_ms.find(clip.name);
    return it != length_ms.end() ? it->second : clip_ms;
}

// One fault is kept for each clip, the widest cause first: a missing folder hides a missing file,
// and either hides a missing device.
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
    if (queues_speech) {
        // A clip starts when the speech before it ends, or now if that is over. With the clock at
        // 1000 and speech until 1200, a 300 ms clip starts at 1200 and moves the end to 1500.
        std::int64_t start = std::max(clock_.now_ms, speech_until_ms_);
        played_.push_back({clip.name, heard, false, start});
        if (found) speech_until_ms_ = start + length_of(clip);
        return;
    }
    played_.push_back({clip.name, heard, false, clock_.now_ms});
    // Without a device a clip still takes its playing time.
    if (found) clock_.advance(length_of(clip));
}

void RecordingAudio::wait_until_spoken() {
    if (clock_.now_ms >= speech_until_ms_) return;
    // The hook is asked once with nothing reported, before time passes, so it can end the speech
    // at the outset.
    if (tell_speech_wait_hook({}) == SpeechWaitAction::end_speech) return end_speech();
    while (clock_.now_ms < speech_until_ms_) {
        std::optional<std::int64_t> next = next_happening ? next_happening() : std::nullopt;
        // With nothing due before the speech ends, the clock jumps to the end. An event due
        // exactly then is left to the caller.
        if (!next || *next >= speech_until_ms_) {
            clock_.now_ms = speech_until_ms_;
            return;
        }
        clock_.now_ms = std::max(clock_.now_ms, *next);
        WhileSpeaking what = during_speech ? during_speech(clock_.now_ms) : WhileSpeaking{};
        if ((what.network || what.key_pressed) && tell_speech_wait_hook(what) == SpeechWaitAction::end_speech)
            return end_speech();
    }
}

void RecordingAudio::end_speech() {
    // A clip that began before now stays as heard; one starting now or later is cut. At 1250, a
    // clip begun at 1000 stays and one queued for 1300 is cut.
    for (PlayedClip& c : played_)
        if (!c.background && c.at_ms >= clock_.now_ms) c.cut = true;
    speech_until_ms_ = clock_.now_ms;
}

void RecordingAudio::play_async(const Clip& clip) {
    bool found = has_file(clip);
    note(found);
    played_.push_back({clip.name, found && !no_device, true, clock_.now_ms});
}

std::vector<std::string> RecordingAudio::spoken() const {
    std::vector<std::string> names;
    for (const PlayedClip& c : played_)
        if (c.heard && !c.cut) names.push_back(c.name);
    return names;
}

std::vector<std::string> RecordingAudio::words() const {
    std::vector<std::string> names;
    for (const std::string& name : spoken())
        if (name != "delay") names.push_back(name);
    return names;
}

}  // namespace pelora::testing
