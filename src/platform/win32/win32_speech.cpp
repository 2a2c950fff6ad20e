// SAPI's SpVoice: the voice, rate and language chosen in the Windows
// settings. Sentences are spoken asynchronously in order; a cut purges
// what is being said and what waits. Runs on the speech worker's thread,
// in a COM apartment of its own. A failed HRESULT from any call (Wine's
// SAPI answers E_NOTIMPL to Speak) makes the service failed.
#include <windows.h>
#include <sapi.h>

#include <cstdio>

#include "platform/speech_worker.h"

namespace pelora {
namespace {

std::string hresult_text(const char* what, HRESULT hr) {
    char text[96];
    std::snprintf(text, sizeof text, "SAPI %s failed (0x%08lx)", what, static_cast<unsigned long>(hr));
    return text;
}

std::wstring wide(const std::string& utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &w[0], n);
    return w;
}

class Sapi : public SpeechEngine {
public:
    Sapi() { com_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)); }
    ~Sapi() override {
        if (voice_) voice_->Release();
        if (com_) CoUninitialize();
    }

    bool open(std::string& error) override {
        HRESULT hr = CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                                      reinterpret_cast<void**>(&voice_));
        if (FAILED(hr)) {
            voice_ = nullptr;
            error = hresult_text("voice", hr);
            return false;
        }
        return true;
    }

    bool say(const std::string& sentence, std::string& error) override {
        return speak(wide(sentence).c_str(), SPF_ASYNC | SPF_IS_NOT_XML, "Speak", error);
    }

    bool cancel(std::string& error) override {
        return speak(nullptr, SPF_ASYNC | SPF_PURGEBEFORESPEAK, "purge", error);
    }

private:
    bool speak(const wchar_t* text, DWORD flags, const char* what, std::string& error) {
        HRESULT hr = voice_->Speak(text, flags, nullptr);
        if (SUCCEEDED(hr)) return true;
        error = hresult_text(what, hr);
        return false;
    }

    bool com_ = false;
    ISpVoice* voice_ = nullptr;
};

}  // namespace

std::unique_ptr<SpeechService> make_speech_service() {
    return make_threaded_speech([] { return std::make_unique<Sapi>(); });
}

}  // namespace pelora
