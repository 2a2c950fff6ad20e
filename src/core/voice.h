// The panel's voice. Words are clips; the words said together make a
// phrase, which ends before a command goes out to the radio, before a
// pause and at the end of each event (a key, a tick). With the clips each
// word is played as it comes; with the system's speech service
// (`voice=system`) each phrase is said as one sentence in the clips' own
// words, and the clips take over, said once, when the service fails. A
// clip that cannot be heard is a fault said once a run (no audio device,
// no clip folder, each missing clip), so every layer may speak.
#pragma once

#include <string_view>

#include "core/panel.h"
#include "platform/platform.h"

namespace pelora {

// Says a clip's words: with the clips, plays `clip_dir` + name to its end
// (a missing clip is silent and instant). A pause ("delay") ends the
// phrase and is waited for with either voice.
void play_clip(Panel& p, std::string_view name);
// Starts a clip in the background (the help); the next words cut it off.
void play_clip_async(Panel& p, std::string_view name);
// Ends the phrase being said: the system's service is handed it now.
void end_phrase(Panel& p);
// At the end of each window event: the phrase ends, and what the event
// said becomes what the repeat key says again.
void end_event(Panel& p);

// At start, before the configuration is read: the words wait.
void hold_voice(Panel& p);
// Once the configuration is known (or cannot be): the voice it asks for
// starts, and the words held are said in it.
void choose_voice(Panel& p);

// The repeat key: the last thing said, whole.
void say_again(Panel& p);
// Cuts the phrase being said (interrupt=1, a new key).
void cut_speech(Panel& p);
// The panel's answer while it waits for its clips to end (the platform's
// speech-wait hook): with interrupt=1 a key pressed meanwhile ends them.
SpeechWaitAction while_speaking(Panel& p, const WhileSpeaking& what);

}  // namespace pelora
