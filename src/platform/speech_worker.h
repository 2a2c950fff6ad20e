// The system's speech service on a thread of its own: the panel's thread
// only queues sentences and reads the state, so a service that is slow to
// start (speech-dispatcher spawned: about 2 s), refuses, or hangs (a
// server that accepts and never answers) never holds the panel. A call
// into the service that takes longer than its bound makes the service
// failed; the thread stuck in it is left behind.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace pelora {

// The service's own calls (libspeechd, SAPI), made on the worker's thread
// only: the engine is made there too.
class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // Connects; false, with the reason, when the service cannot be used.
    virtual bool open(std::string& error) = 0;
    // Queues one sentence behind those before it.
    virtual bool say(const std::string& sentence, std::string& error) = 0;
    // Cuts what is being said and what waits.
    virtual bool cancel(std::string& error) = 0;
};

struct SpeechBounds {
    int open_ms = 8000;  // a spawned speech-dispatcher starts in about 2 s
    int call_ms = 2000;  // a sentence queued in about 1 ms
};

using SpeechEngineMaker = std::function<std::unique_ptr<SpeechEngine>()>;
// Milliseconds of a steady clock; tests give their own.
using SteadyMs = std::function<std::int64_t()>;

std::unique_ptr<SpeechService> make_threaded_speech(SpeechEngineMaker make_engine, SpeechBounds bounds = {},
                                                    SteadyMs now_ms = {});

}  // namespace pelora
