/*
 * Runs a panel against a simulated radio, clock, window, audio, speech and network. The
 * constructor wires these into the panel; start() then starts it, and key, timer and network
 * events go to the panel's own event handlers. run_for() plays the event loop: it moves the
 * simulated clock from one due thing to the next. When seeds are recorded, the session is also
 * written as two scripts, which the destructor saves.
 */
#include "support/scenario.h"

#include <fstream>
#include <random>
#include <sstream>

#include "platform/speech_wait.h"
#include "shell/startup.h"
#include "shell/window_events.h"
#include "support/memory_files.h"
#include "support/seed_recorder.h"

namespace pelora::testing {

namespace fs = std::filesystem;

std::vector<std::string> default_config() {
    return {"com=3", "speed=9600", "power=100", "swr=0", "tun=0", "topband=7", "switch=0", "debug=0"};
}

std::vector<std::string> config_with(std::initializer_list<std::string> settings) {
    std::vector<std::string> lines = default_config();
    lines.push_back("rigctl=0");
    lines.push_back("rigctladdr=");
    lines.insert(lines.end(), settings.begin(), settings.end());
    return lines;
}

Scenario::Scenario(int radio_model, FileStore store) : radio(radio_model), store_(store) {
    if (store == FileStore::disk) {
        std::random_device rd;
        // Two random numbers in the name keep test runs side by side out of each other's folder.
        dir_ = fs::temp_directory_path() / ("pelora-test-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_);
        panel.services.file_dir = dir_.string() + "/";
        files = make_file_system();
    } else {
        files = std::make_unique<MemoryFiles>();
    }
    panel.main_window.native = &window;
    panel.services.port = &port;
    panel.services.audio = &audio;
    panel.services.speech = &speech;
    panel.services.clock = &local_clock;
    panel.services.files = files.get();
    panel.services.errors = &errors;
    panel.services.rigctl_listener = &network;
    port.attach(kRadioPort, SimLine{&radio, 20});
    if (recording_seeds()) {
        port.on_incoming = [this](std::int64_t due_ms, std::string_view bytes, bool from_radio) {
            // Bytes that arrive before start() has begun the scripts are not recorded.
            if (!answers_script_.begun()) return;
            for (ScriptWriter* w : {&keys_script_, &answers_script_}) {
                // The radio's own bytes go into the answers script alone; the keys script holds
                // what came from elsewhere.
                if (from_radio && w == &keys_script_) continue;
                w->time_to(clock.now_ms);
                w->bytes(bytes, due_ms - clock.now_ms);
            }
        };
    }
}

Scenario::~Scenario() {
    set_speech_wait_hook({});
    // The speech wait set by queue_speech() captures this scenario, so it must not stay set after
    // the scenario is gone.
    if (audio.queues_speech) set_speech_wait({});
    // Closed while the store still exists: a file in memory refers to the store, and on disk the
    // folder is removed below.
    panel.debug.file.reset();
    if (answers_script_.begun()) {
        // Adds the time since the last recorded event, so that a replay runs on as long as the
        // session did.
        keys_script_.time_to(clock.now_ms);
        answers_script_.time_to(clock.now_ms);
        record_seed("keys", keys_script_.script());
        record_seed("answers", answers_script_.script());
    }
    if (store_ == FileStore::disk) {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
}

void Scenario::write_file(const std::string& name, const std::string& content) {
    if (name == "pelora.cfg") record_seed("config", content);
    if (name == "savmem.dat") record_seed("memory_file", content);
    if (store_ == FileStore::memory) {
        static_cast<MemoryFiles&>(*files).put(name, content);
        return;
    }
    std::ofstream out(dir_ / name, std::ios::binary | std::ios::trunc);
    out << content;
}

std::string Scenario::read_file(const std::string& name) const {
    if (store_ == FileStore::memory) return static_cast<const MemoryFiles&>(*files).content(name);
    std::ifstream in(dir_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool Scenario::file_exists(const std::string& name) const {
    if (store_ == FileStore::memory) return static_cast<const MemoryFiles&>(*files).exists(name);
    return fs::exists(dir_ / name);
}

void Scenario::write_config(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    write_file("pelora.cfg", text);
}

bool Scenario::start(bool write_default) {
    // A configuration the test wrote beforehand is kept.
    if (write_default && !file_exists("pelora.cfg")) write_config(default_config());
    bool started = start_panel(panel) == Start::started;
    panel.main_window.running = 1;
    // The first tick comes one period after the start, not at once.
    next_tick_ms_ = clock.now_ms + kTickMs;
    if (started && recording_seeds()) {
        // Begun only after the start, since the settings byte is taken from the panel's
        // configuration.
        keys_script_.begin(panel, radio.state().model_id);
        answers_script_.begin(panel, radio.state().model_id);
    }
    return started;
}

void Scenario::connect() {
    // Gives up after 100 ticks, so a radio that does not answer cannot hang the test; the caller
    // has to check for contact itself.
    for (int i = 0; i < 100 && !panel.link.connected; ++i) run_for(kTickMs);
    // Until the first frequency answer after contact has been shown.
    for (int i = 0; i < 20 && !panel.link.last_frequency_reply; ++i) run_for(kTickMs);
}

void Scenario::start_connected() {
    start();
    connect();
    // Drops what the connecting left in the logs, so the test sees only what follows.
    clear();
}

void Scenario::shutdown() { shutdown_panel(panel); }

void Scenario::record_event(const WindowEvent& event) {
    if (!answers_script_.begun()) return;
    for (ScriptWriter* w : {&keys_script_, &answers_script_}) {
        // The time is written first, because an event in a script happens at the time the script
        // has reached.
        w->time_to(clock.now_ms);
        w->event(event);
    }
}

void Scenario::before_event() { wait_for_speech(); }

void Scenario::queue_speech() {
    audio.queues_speech = true;
    set_speech_wait([this] { audio.wait_until_spoken(); });
    audio.next_happening = [this]() -> std::optional<std::int64_t> {
        if (happenings_.empty()) return std::nullopt;
        return happenings_.begin()->first;
    };
    audio.during_speech = [this](std::int64_t now_ms) { return run_happenings(now_ms); };
}

void Scenario::at(std::int64_t ms, std::function<void()> happening) { happenings_.emplace(ms, std::move(happening)); }

void Scenario::press_at(std::int64_t ms, int code) {
    at(ms, [this, code] { keys_pressed_.push_back(code); });
}

// Runs what is due by now_ms and sorts it: a happening that added to keys_pressed_ counts as a key
// press, any other as network. Pressed keys are only collected here; run_for() hands them to the
// panel.
WhileSpeaking Scenario::run_happenings(std::int64_t now_ms) {
    WhileSpeaking what;
    while (!happenings_.empty() && happenings_.begin()->first <= now_ms) {
        // Taken out of the queue before it runs, so a happening may itself schedule others; one
        // already due runs in this same loop.
        auto happening = std::move(happenings_.begin()->second);
        happenings_.erase(happenings_.begin());
        std::size_t keys = keys_pressed_.size();
        happening();
        (keys_pressed_.size() > keys ? what.key_pressed : what.network) = true;
    }
    return what;
}

void Scenario::key_down(int code) {
    before_event();
    record_event({EventKind::key_down, code});
    handle_window_event(panel, {EventKind::key_down, code});
}

void Scenario::key_up(int code) {
    before_event();
    record_event({EventKind::key_up, code});
    handle_window_event(panel, {EventKind::key_up, code});
}

void Scenario::key(int code) {
    key_down(code);
    key_up(code);
}

void Scenario::keys(std::string_view letters) {
    // The cast keeps characters above 127 from becoming negative key codes.
    for (char c : letters) key(static_cast<unsigned char>(c));
}

std::vector<WindowEvent> typed(std::string_view letters) {
    std::vector<WindowEvent> events;
    for (char c : letters) {
        int code = static_cast<unsigned char>(c);
        events.push_back({EventKind::key_down, code});
        events.push_back({EventKind::key_up, code});
    }
    return events;
}

void Scenario::events(const std::vector<WindowEvent>& batch) {
    before_event();
    // The whole batch is recorded before any of it is handled, so its events share one time in the
    // scripts even if handling them moves the clock.
    for (const WindowEvent& event : batch) record_event(event);
    handle_window_events(panel, batch);
}

void Scenario::close_request() {
    before_event();
    record_event({EventKind::close_request, 0});
    handle_window_event(panel, {EventKind::close_request, 0});
}

void Scenario::tick() {
    before_event();
    handle_window_event(panel, {EventKind::timer, 0});
}

void Scenario::network_event() {
    before_event();
    handle_window_event(panel, {EventKind::network, 0});
}

std::string Scenario::ask(FakeClient& client, std::string_view line) {
    client.send(std::string(line) + "\n");
    // The client's line is read when the panel handles this event, so the reply can be taken
    // straight after.
    network_event();
    return client.take();
}

// Each turn does one thing and starts over, in this order: wait for speech, hand over pressed
// keys, run happenings that are due, then tick. Starting over matters because any of these can
// move the clock or bring new keys and happenings.
void Scenario::run_for(int ms) {
    std::int64_t end = clock.now_ms + ms;
    while (true) {
        // The event loop's wait: the speech first, with what happens meanwhile.
        before_event();
        if (!keys_pressed_.empty()) {
            // Moved out first, since key() waits for speech again and new presses may be added to
            // keys_pressed_ during the loop.
            std::vector<int> keys = std::move(keys_pressed_);
            keys_pressed_.clear();
            for (int code : keys) key(code);
            continue;
        }
        // A happening due at the same time as a tick goes before it.
        if (!happenings_.empty() && happenings_.begin()->first <= std::min(end, next_tick_ms_)) {
            // One that fell due while the clock was carried past it runs late; the clock is not
            // set back.
            clock.now_ms = std::max(clock.now_ms, happenings_.begin()->first);
            // Key presses need no event here: the next turn finds them in keys_pressed_.
            if (run_happenings(clock.now_ms).network) network_event();
            continue;
        }
        // A tick due exactly at the end still runs.
        if (next_tick_ms_ > end) {
            // A clip that holds the thread may already have carried the clock beyond the end, so
            // the run can last longer than ms.
            clock.now_ms = std::max(clock.now_ms, end);
            return;
        }
        clock.now_ms = std::max(clock.now_ms, next_tick_ms_);
        tick();
        // Ticks that fell due while the tick was handled come as one, late.
        next_tick_ms_ = std::max(next_tick_ms_ + kTickMs, clock.now_ms);
    }
}

std::vector<std::string> Scenario::sent() const { return radio.commands(); }

std::vector<std::string> Scenario::error_lines() const {
    std::vector<std::string> lines;
    std::istringstream in(errors.str());
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void Scenario::clear() {
    radio.clear_log();
    audio.clear();
    window.clear_draws();
}

}  // namespace pelora::testing
