#include "core/voice.h"

#include "core/clip_file.h"
#include "core/clip_words.h"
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

void play_file(Panel& p, std::string_view name) {
    play_clip_file(p.services.audio, p.config.clip_dir, name);
    note_audio_fault(p, name);
}

// The words go out in the voice in use: played now, or kept for the phrase.
void voice_out(Panel& p, std::string_view name) {
    if (p.voice.holding || p.voice.system) {
        p.voice.phrase.emplace_back(name);
        return;
    }
    play_file(p, name);
}

// The phrase as one sentence: each clip's words, one blank apart. Names
// with no words (the blanks before the megahertz) add nothing.
std::string sentence_of(const ClipList& clips) {
    std::string sentence;
    for (const std::string& name : clips) {
        const ClipWords* w = clip_words(name);
        if (!w || w->pause || !*w->words) continue;
        if (!sentence.empty()) sentence += ' ';
        sentence += w->words;
    }
    return sentence;
}

// The service failed: the clips speak from now on, the failure said once,
// then every word the service never said.
void fall_back_to_clips(Panel& p) {
    SpeechService* service = p.services.speech;
    std::uint64_t taken = service ? service->taken() : 0;
    ClipList lost;
    for (const VoiceState::Sentence& s : p.voice.untaken)
        if (s.number > taken) lost.insert(lost.end(), s.clips.begin(), s.clips.end());
    lost.insert(lost.end(), p.voice.phrase.begin(), p.voice.phrase.end());
    p.voice.untaken.clear();
    p.voice.phrase.clear();
    p.voice.system = false;
    report_fault(p, Fault::speech_service, service ? service->failure() : "no speech service on this system");
    for (const std::string& name : lost) play_file(p, name);
}

void check_speech_service(Panel& p) {
    if (!p.voice.system) return;
    SpeechService* service = p.services.speech;
    if (!service || service->state() == SpeechState::failed) return fall_back_to_clips(p);
    std::uint64_t taken = service->taken();
    while (!p.voice.untaken.empty() && p.voice.untaken.front().number <= taken) p.voice.untaken.pop_front();
}

void hand_to_service(Panel& p, bool background) {
    std::string sentence = sentence_of(p.voice.phrase);
    if (sentence.empty()) {
        p.voice.phrase.clear();
        return;
    }
    std::uint64_t number = p.services.speech->say(sentence, p.voice.background);
    p.voice.background = background;
    p.voice.untaken.push_back({number, std::move(p.voice.phrase)});
    p.voice.phrase.clear();
    check_speech_service(p);
}

void record(Panel& p, std::string_view name, bool background) {
    const ClipWords* w = clip_words(name);
    if (!w || w->pause) return;
    p.voice.said_in_event.emplace_back(name);
    p.voice.event_background = background;
}

}  // namespace

void play_clip(Panel& p, std::string_view name) {
    const ClipWords* w = clip_words(name);
    if (w && w->pause) {
        // A pause is waited for with either voice, after the words before it.
        end_phrase(p);
        play_file(p, name);
        return;
    }
    record(p, name, false);
    voice_out(p, name);
}

void play_clip_async(Panel& p, std::string_view name) {
    end_phrase(p);
    record(p, name, true);
    if (p.voice.system && !p.voice.holding) {
        p.voice.phrase.emplace_back(name);
        hand_to_service(p, true);
        return;
    }
    if (p.voice.holding) {
        p.voice.phrase.emplace_back(name);
        return;
    }
    play_clip_file_async(p.services.audio, p.config.clip_dir, name);
    note_audio_fault(p, name);
}

void end_phrase(Panel& p) {
    if (p.voice.holding || !p.voice.system) return;
    if (!p.services.speech) return fall_back_to_clips(p);
    if (!p.voice.phrase.empty()) hand_to_service(p, false);
}

void end_event(Panel& p) {
    end_phrase(p);
    if (!p.voice.said_in_event.empty()) {
        p.voice.last_said = std::move(p.voice.said_in_event);
        p.voice.last_background = p.voice.event_background;
        p.voice.said_in_event.clear();
        p.voice.event_background = false;
    }
    check_speech_service(p);
}

void hold_voice(Panel& p) { p.voice.holding = true; }

void choose_voice(Panel& p) {
    p.voice.holding = false;
    ClipList held = std::move(p.voice.phrase);
    p.voice.phrase.clear();
    if (p.config.voice == VoiceKind::system) {
        p.voice.system = true;
        if (p.services.speech) p.services.speech->open();
    }
    for (const std::string& name : held) voice_out(p, name);
    end_phrase(p);
}

void say_again(Panel& p) {
    end_phrase(p);
    ClipList again = p.voice.last_said;
    if (p.voice.last_background && again.size() == 1) return play_clip_async(p, again.front());
    for (const std::string& name : again) play_clip(p, name);
}

void cut_speech(Panel& p) {
    p.voice.key_waiting = false;
    if (!p.voice.system || !p.services.speech) return;
    p.voice.phrase.clear();
    p.voice.untaken.clear();
    p.services.speech->cut();
}

SpeechWaitAction while_speaking(Panel& p, const WhileSpeaking& what) {
    if (!p.config.interrupt) return SpeechWaitAction::keep_waiting;
    if (what.key_pressed) p.voice.key_waiting = true;
    // The rest of the event's words go unsaid too: the key waits for them.
    return p.voice.key_waiting ? SpeechWaitAction::end_speech : SpeechWaitAction::keep_waiting;
}

}  // namespace pelora
