#include "core/voice.h"

#include "core/clip_file.h"
#include "core/faults.h"

namespace pelora {

namespace {

// Names of the vocabulary: letters, digits, "." and "_". Spoken texts ask
// for clips that do not exist on purpose (the blanks before the megahertz,
// a minus sign): their silence is no fault.
bool vocabulary_like(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
              c == '_'))
            return false;
    return true;
}

// Each way of not being heard is said once a run; every missing clip is
// named once, its clip heard the first time only.
void note_audio_fault(Panel& p, std::string_view name) {
    if (!p.services.audio) return;
    switch (p.services.audio->fault()) {
    case AudioFault::none:
        return;
    case AudioFault::no_device:
        if (!p.faults.no_audio_said) {
            p.faults.no_audio_said = true;
            write_fault_line(p, Fault::no_audio_device);
        }
        return;
    case AudioFault::missing_folder:
        if (!p.faults.no_clips_said) {
            p.faults.no_clips_said = true;
            write_fault_line(p, Fault::no_clip_folder);
        }
        return;
    case AudioFault::missing_file:
    case AudioFault::bad_file:
        if (!vocabulary_like(name) || !p.faults.clips_said_missing.insert(std::string(name)).second) return;
        if (!p.faults.missing_clip_heard) {
            p.faults.missing_clip_heard = true;
            report_fault(p, Fault::clip_missing, name);
        } else {
            write_fault_line(p, Fault::clip_missing, name);
        }
        return;
    }
}

}  // namespace

void play_clip(Panel& p, std::string_view name) {
    play_clip_file(p.services.audio, p.config.clip_dir, name);
    note_audio_fault(p, name);
}

void play_clip_async(Panel& p, std::string_view name) {
    play_clip_file_async(p.services.audio, p.config.clip_dir, name);
    note_audio_fault(p, name);
}

}  // namespace pelora
