/*
 * Holds one process-wide set of callbacks and runs the wait for speech through them. An audio back
 * end's wait enters at watch_until_spoken, which passes the time in watch_through_speech; that
 * sleeps in the window's watch and hands what came to the program's hook. The in_hook flag keeps
 * the hook from being entered again from inside itself.
 */
#include "platform/speech_wait.h"

#include <thread>

namespace pelora {
namespace {

struct Installed {
    std::function<void()> wait;
    SpeechWaitHook hook;
    SpeechWatch watch;
    bool in_hook = false;
};

Installed& installed() {
    static Installed i;
    return i;
}

}  // namespace

void set_speech_wait(std::function<void()> wait) { installed().wait = std::move(wait); }

void wait_for_speech() {
    Installed& i = installed();
    if (i.in_hook || !i.wait) return;
    i.wait();
}

void set_speech_wait_hook(SpeechWaitHook hook) { installed().hook = std::move(hook); }

void set_speech_watch(SpeechWatch watch) { installed().watch = std::move(watch); }

SpeechWaitAction tell_speech_wait_hook(const WhileSpeaking& what) {
    Installed& i = installed();
    if (i.in_hook || !i.hook) return SpeechWaitAction::keep_waiting;
    i.in_hook = true;
    // A copy: the hook may install another hook.
    SpeechWaitHook hook = i.hook;
    SpeechWaitAction action = hook(what);
    i.in_hook = false;
    return action;
}

bool watch_until_spoken(const SpeechClock::time_point& spoken_until) {
    if (SpeechClock::now() >= spoken_until) return false;
    if (tell_speech_wait_hook({}) == SpeechWaitAction::end_speech) return true;
    // The hook may move spoken_until through the reference: if it goes from 100 ms to 400 ms
    // during the first pass, target differs and a second pass watches to 400.
    for (SpeechClock::time_point target{}; target != spoken_until;) {
        target = spoken_until;
        if (watch_through_speech(target)) return true;
    }
    return false;
}

bool watch_through_speech(SpeechClock::time_point until) {
    Installed& i = installed();
    while (SpeechClock::now() < until) {
        // Inside the hook nothing more is handed to it: the time only passes.
        if (!i.watch || i.in_hook || !i.hook) {
            std::this_thread::sleep_until(until);
            return false;
        }
        SpeechWatch watch = i.watch;
        WhileSpeaking what = watch(until);
        // A watch may return early with nothing to tell; the loop then checks the clock and sleeps
        // again.
        if (!what.network && !what.key_pressed) continue;
        if (tell_speech_wait_hook(what) == SpeechWaitAction::end_speech) return true;
    }
    return false;
}

}  // namespace pelora
