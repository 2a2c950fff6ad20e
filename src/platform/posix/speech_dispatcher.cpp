// speech-dispatcher through libspeechd, loaded when the panel is asked to
// speak with it: the program starts and runs with the clips on a system
// without it. Sentences are queued with the MESSAGE priority, which keeps
// them in order and never cuts one (a cut is spd_cancel, which stops this
// client's speech only). Runs on the speech worker's thread.
#include <dlfcn.h>
#include <signal.h>

#include <cstdlib>

#include "platform/speech_worker.h"

namespace pelora {
namespace {

// The few calls used, as libspeechd.h (0.11) declares them; the connection
// is opaque here.
struct SPDConnection;
enum SpdMode { kSpdModeSingle = 0 };
enum SpdPriority { kSpdMessage = 2 };
using OpenFn = SPDConnection* (*)(const char*, const char*, const char*, int, const void*, int, char**);
using SayFn = int (*)(SPDConnection*, int, const char*);
using CancelFn = int (*)(SPDConnection*);
using CloseFn = void (*)(SPDConnection*);

class SpeechDispatcher : public SpeechEngine {
public:
    SpeechDispatcher() {
        // libspeechd writes to its socket without MSG_NOSIGNAL: a server that
        // died would end the panel with SIGPIPE. Blocked on this thread, the
        // write fails with EPIPE instead.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    }

    ~SpeechDispatcher() override {
        if (connection_) close_(connection_);
        if (library_) dlclose(library_);
    }

    bool open(std::string& error) override {
        library_ = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!library_) {
            error = "libspeechd.so.2 cannot be loaded: install speech-dispatcher";
            return false;
        }
        auto open2 = reinterpret_cast<OpenFn>(dlsym(library_, "spd_open2"));
        say_ = reinterpret_cast<SayFn>(dlsym(library_, "spd_say"));
        cancel_ = reinterpret_cast<CancelFn>(dlsym(library_, "spd_cancel"));
        close_ = reinterpret_cast<CloseFn>(dlsym(library_, "spd_close"));
        if (!open2 || !say_ || !cancel_ || !close_) {
            error = "libspeechd.so.2 lacks spd_open2, spd_say, spd_cancel or spd_close";
            return false;
        }
        // The address is the user's own ($SPEECHD_ADDRESS, else the session's
        // socket); a server not running is started, as spd-say does.
        char* why = nullptr;
        connection_ = open2("pelora", "main", nullptr, kSpdModeSingle, nullptr, 1, &why);
        if (!connection_) {
            error = why ? why : "speech-dispatcher cannot be reached";
            std::free(why);
            return false;
        }
        return true;
    }

    bool say(const std::string& sentence, std::string& error) override {
        if (say_(connection_, kSpdMessage, sentence.c_str()) >= 0) return true;
        error = "speech-dispatcher refused a sentence: it may have stopped";
        return false;
    }

    bool cancel(std::string& error) override {
        if (cancel_(connection_) >= 0) return true;
        error = "speech-dispatcher refused to cut a sentence: it may have stopped";
        return false;
    }

private:
    void* library_ = nullptr;
    SPDConnection* connection_ = nullptr;
    SayFn say_ = nullptr;
    CancelFn cancel_ = nullptr;
    CloseFn close_ = nullptr;
};

}  // namespace

std::unique_ptr<SpeechService> make_speech_service() {
    return make_threaded_speech([] { return std::make_unique<SpeechDispatcher>(); });
}

}  // namespace pelora
