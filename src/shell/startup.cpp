#include "shell/startup.h"

#include "control/control_port.h"
#include "core/clip_file.h"
#include "core/config.h"
#include "core/debug_log.h"
#include "core/files.h"
#include "core/faults.h"
#include "core/screen.h"
#include "core/voice.h"
#include "keys/recall.h"
#include "link/exchange.h"
#include "link/transport.h"
#include "memory/band_memory.h"
#include "memory/memory_file.h"
#include "radio/commands.h"
#include "radio/radio_profile.h"
#include "shell/first_start.h"
#include "shell/window_events.h"

namespace pelora {

namespace {

constexpr int kTimerMs = 50;
// The radio's own start-up time after it is switched on, in pauses.
constexpr int kRadioStartPauses = 6;

void send(Panel& p, std::string_view command) {
    p.link.command = command;
    send_command(p);
}

// The start values that are not the parts' own: the default band records,
// and band 4's frequencies as the VFOs' until the radio tells its own.
void set_start_values(Panel& p) {
    for (int b = 1; b <= kBandCount; ++b) {
        Band band = *band_of_index(b);
        p.bands.band_memory[band] = default_band(band);
    }
    p.radio.vfo_a_hz = p.bands.band_memory[Band::m40].vfo_a_hz;
    p.radio.vfo_b_hz = p.bands.band_memory[Band::m40].vfo_b_hz;
}

bool start_up(Panel& p);

// While the panel waits for its speech: the control port's clients are
// served, and with interrupt=1 a key pressed ends the words.
void install_speech_wait_hook(Panel& p) {
    set_speech_wait_hook([&p](const WhileSpeaking& what) {
        serve_while_speaking(p, what);
        return while_speaking(p, what);
    });
}

// Line 1 may name a port on another machine: the link then talks through it.
void choose_radio_port(Panel& p) {
    if (!p.config.network_port || !p.services.make_network_port) return;
    p.services.network_port = p.services.make_network_port(*p.config.network_port);
    p.services.port = p.services.network_port.get();
}

// The window's title as a screen reader reads it: words, no stars. Test
// scripts find the window by "Kenwood TS Front Panel".
std::string window_caption(const Panel& p) { return "Pelora, Kenwood TS Front Panel " + p.config.version.str(); }

}  // namespace

Start start_panel(Panel& p) {
    p.config.version = kVersion;
    p.config.title_text = "*** Pelora V " + p.config.version + " ***";
    p.config.clip_dir = "wave\\";
    // A second panel in the same directory would share its files; it is
    // turned away before its window could take the keyboard from the first.
    bool alone = !p.services.directory_lock || p.services.directory_lock->claim(p.services.file_dir.empty() ? "." : p.services.file_dir);
    if (alone && p.main_window.native)
        p.main_window.is_open =
            p.main_window.native->open({250, 100, 950, 500, window_caption(p)});
    // The program's name and version, in the voice the configuration
    // chooses: the words wait until it has been read.
    hold_voice(p);
    static constexpr ClipName kStartClips[] = {"pel", "2", "point", "9"};
    for (ClipName clip : kStartClips) play_clip(p, clip);
    if (!alone) {
        choose_voice(p);
        report_fault(p, Fault::already_running);
        return Start::failed;
    }
    // Without a window no key can reach the panel: it ends before the
    // radio or any file is touched.
    if (p.main_window.native && !p.main_window.is_open) {
        choose_voice(p);
        report_fault(p, Fault::no_display);
        return Start::failed;
    }
    return configure_panel(p);
}

Start configure_panel(Panel& p) {
    FileResult read = read_configuration(p);
    choose_voice(p);
    install_speech_wait_hook(p);
    if (read.status == FileStatus::missing) {
        report_fault(p, Fault::no_configuration);
        return Start::no_configuration;
    }
    if (!read.ok()) {
        report_fault(p, Fault::configuration_unreadable, file_state(read));
        return Start::failed;
    }
    bool started = initialise_panel(p);
    end_event(p);
    return started ? Start::started : Start::failed;
}

bool initialise_panel(Panel& p) {
    p.main_window.in_event = true;
    bool started = start_up(p);
    p.main_window.in_event = false;
    return started;
}

namespace {

bool start_up(Panel& p) {
    draw_start_screen(p);
    if (p.config.debug_log) open_debug_log(p);
    log_early_faults(p);
    set_start_values(p);
    choose_radio_port(p);
    // A port that another program holds is that program's radio: the
    // panel says so and ends, before its memory file is touched.
    if (!open_port(p) && p.services.port && p.services.port->fault() == PortFault::busy) {
        close_port(p);
        return false;
    }
    load_memory_file(p);
    open_control_port(p);
    // The clients are served while the panel waits for its speech (the
    // hook is in place); start-up is an operation in progress until its end.
    if (p.config.power_switching) {
        // Any text wakes a radio; one that is on already refuses it.
        send(p, radio::wake_up);
        refusal_expected(p.link);
        pause(p);
        send(p, radio::power_on);
        for (int i = 0; i < kRadioStartPauses; ++i) pause(p);
    }
    select_display_font(p);
    move_to(p, kModeAt);
    startup_tune(p);
    return true;
}

}  // namespace

void run_event_loop(Panel& p) {
    Window* window = p.main_window.native;
    // Without a window no key can reach the panel: it shuts down at once.
    if (!window || !p.main_window.is_open) return;
    window->start_timer(kTimerMs);
    p.main_window.running = true;
    while (p.main_window.running) {
        handle_window_events(p, window->wait_events());
    }
    window->stop_timer();
}

void shutdown_panel(Panel& p) {
    end_phrase(p);
    // Nothing is served while the panel shuts down; a key still ends its words.
    set_speech_wait_hook([&p](const WhileSpeaking& what) { return while_speaking(p, what); });
    p.main_window.in_event = true;
    close_control_port(p);
    if (p.link.last_frequency_reply) store_band_memory(p.bands, p.link, p.radio);
    save_memory_file(p);
    if (p.main_window.native) p.main_window.native->close();
    if (p.config.power_switching) send(p, profile(p).power_off);
    pause(p);
    close_port(p);
    close_debug_log(p);
    set_speech_wait_hook({});
}

int run_panel(Panel& p) {
    Start start = start_panel(p);
    if (start == Start::no_configuration && p.services.offer_finder) start = run_first_start(p);
    if (start != Start::started) {
        set_speech_wait_hook({});
        end_event(p);
        if (p.main_window.native) p.main_window.native->close();
        close_debug_log(p);
        return 1;
    }
    run_event_loop(p);
    shutdown_panel(p);
    return 0;
}

}  // namespace pelora
