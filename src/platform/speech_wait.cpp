#include "platform/speech_wait.h"

namespace pelora {
namespace {

std::function<void()>& installed_wait() {
    static std::function<void()> wait;
    return wait;
}

}  // namespace

void set_speech_wait(std::function<void()> wait) { installed_wait() = std::move(wait); }

void wait_for_speech() {
    if (installed_wait()) installed_wait()();
}

}  // namespace pelora
