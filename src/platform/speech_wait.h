// Clips play while the program goes on: a clip played synchronously is
// queued behind the words before it and the call returns, so the words of
// a sentence follow each other without gaps. Whatever the program does next
// that the outside world notices (a byte to the radio or a read of its
// answer, the next window event, console input) first waits here until the
// speech has ended. Speech and radio traffic therefore keep the order and
// the spacing they would have if every clip held the thread to its end.
//
// While it waits, the program need not stand still. The window's back end
// keeps watching the window's events and the TCP sockets, and the program's
// hook hears of what comes: it may act at once (serve a client, release the
// transmitter) and may end the speech early (a new key that cuts the phrase
// short). Everything the hook writes meanwhile goes out at once: inside the
// hook, wait_for_speech returns without waiting. All of it runs on the one
// thread that waits.
#pragma once

#include <chrono>
#include <functional>

#include "platform/platform.h"

namespace pelora {

// Installs how to wait for the process's audio player; an empty function
// removes it.
void set_speech_wait(std::function<void()> wait);

// The program's side (wait_for_speech and the hook) is in platform.h.

// ---------------------------------------------------------------- for the back ends

using SpeechClock = std::chrono::steady_clock;

// The window's watch: sleeps until `until` or until something the hook
// should hear of comes, and says what came (nothing: the time came). Without
// one, the wait only sleeps. An empty function removes it.
using SpeechWatch = std::function<WhileSpeaking(SpeechClock::time_point until)>;
void set_speech_watch(SpeechWatch watch);

// The audio back ends' waits call these. The first hands the hook what
// came (nothing: the wait begins) and returns its answer; inside the hook
// it does nothing. The second passes the time until `until`, handing what
// comes meanwhile to the hook; true when the hook ended the speech.
SpeechWaitAction tell_speech_wait_hook(const WhileSpeaking& what);
bool watch_through_speech(SpeechClock::time_point until);
// An audio back end's wait: the hook told that the wait begins, then the
// time to `spoken_until` watched, following it while the hook queues more
// speech. True when the hook ended the speech.
bool watch_until_spoken(const SpeechClock::time_point& spoken_until);

}  // namespace pelora
