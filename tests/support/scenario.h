// The scenario runner: the real panel core, driven through window events
// on simulated time, against the simulated radio on port 3, a recording
// window and a recording audio sink, in a temporary working directory.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "radio.h"
#include "core/panel.h"
#include "support/fuzz_script.h"
#include "support/fake_network.h"
#include "support/recording_audio.h"
#include "support/recording_speech.h"
#include "support/recording_window.h"
#include "support/sim_clock.h"
#include "support/sim_serial.h"

namespace pelora::testing {

// The eight configuration lines of a panel on port 3 at 9600 baud,
// 100 W, no SWR speech, tuner mode 0, top band 70 cm, no power
// switching, no debug log.
std::vector<std::string> default_config();
// The same with named settings after lines 9 and 10 ("voice=system").
std::vector<std::string> config_with(std::initializer_list<std::string> settings);

// A key-down and a key-up for each character (upper case), as typed.
std::vector<WindowEvent> typed(std::string_view letters);

// Where the working directory's files live: a temporary directory with the
// real file service, or the file service in memory (no directory at all).
enum class FileStore { disk, memory };

class Scenario {
public:
    static constexpr int kRadioPort = 3;
    static constexpr int kTickMs = 50;

    explicit Scenario(int radio_model = 21, FileStore store = FileStore::disk);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Files of the working directory.
    void write_file(const std::string& name, const std::string& content);
    std::string read_file(const std::string& name) const;
    bool file_exists(const std::string& name) const;
    void write_config(const std::vector<std::string>& lines);  // CR LF lines
    const std::filesystem::path& dir() const { return dir_; }  // empty with FileStore::memory

    // Start-up as the program runs it; false when the configuration file
    // was missing. Writes the default configuration first unless one exists
    // or write_default is false.
    bool start(bool write_default = true);
    // Ticks until first contact has been handled and the next frequency
    // answer shown (at most 6 s).
    void connect();
    // start() then connect(), then forgets what was sent and spoken so far.
    void start_connected();
    void shutdown();

    void key(int code);  // key-down then key-up
    void key_down(int code);
    void key_up(int code);
    void keys(std::string_view letters);  // each character a key (upper case)
    void close_request();
    // Events that queued up while the panel was busy, handed over in one
    // batch as the event loop does.
    void events(const std::vector<WindowEvent>& batch);
    void tick();  // one timer event, now
    void network_event();  // the window's wait saw socket activity
    // Sends one request line and returns what the panel answered at once.
    std::string ask(FakeClient& client, std::string_view line);
    // Runs for ms of simulated time: a timer event every 50 ms; one that
    // falls due while the panel is busy comes once, late. Happenings due
    // meanwhile run at their time, each followed by a network event.
    void run_for(int ms);

    // Speech as the real back ends play it: clips are queued, the radio's
    // line and the next event wait for them, and the panel's speech-wait
    // hook hears of the happenings due while it waits (platform/speech_wait.h).
    void queue_speech();
    // Something that happens at a simulated time, such as a client sending:
    // while the panel waits for speech it is network activity for the hook,
    // otherwise run_for runs it and hands the panel a network event.
    void at(std::int64_t ms, std::function<void()> happening);
    // A key pressed and released at a simulated time: the panel's hook hears
    // of it while it waits for speech, and the next event is the key.
    void press_at(std::int64_t ms, int code);

    // Commands the radio received, with their ";", since the last clear.
    std::vector<std::string> sent() const;
    std::vector<std::string> spoken() const { return audio.spoken(); }
    std::vector<std::string> words() const { return audio.words(); }
    void clear();  // forget what was sent and spoken
    // The lines written to standard error so far, without their line ends.
    std::vector<std::string> error_lines() const;

    SimClock clock;
    radiosim::Radio radio;
    RecordingAudio audio{clock};
    RecordingSpeech speech;
    RecordingWindow window;
    SimSerial port{clock};
    FixedClock local_clock;
    std::unique_ptr<FileSystem> files;  // the real one, or MemoryFiles
    std::ostringstream errors;                               // standard error
    FakeTcpListener network;
    Panel panel;

private:
    void record_event(const WindowEvent& event);
    // As the window's wait does before it returns events.
    void before_event();
    WhileSpeaking run_happenings(std::int64_t now_ms);

    FileStore store_;
    std::filesystem::path dir_;
    std::int64_t next_tick_ms_ = 0;
    std::multimap<std::int64_t, std::function<void()>> happenings_;
    std::vector<int> keys_pressed_;  // by press_at, not yet handed to the panel
    // The session as fuzz scripts, while seeds are recorded: with the
    // radio's answers left to the radio, and with every byte written out.
    ScriptWriter keys_script_, answers_script_;
};

}  // namespace pelora::testing
