/*
 * Stands in for the panel's event loop until there is a configuration to start with. The offer is
 * shown and spoken, Enter starts the child program, and timer ticks look for its end; its exit
 * code then leads to configuring the panel or back to the offer. FirstStart carries the state
 * between events, and its step decides what a key or a close request means. The result changes
 * only when configuring is tried, so the other ways to the end leave it as failed.
 */
#include "shell/first_start.h"

#include "core/faults.h"
#include "core/screen.h"
#include "core/voice.h"
#include "keys/vk.h"

namespace pelora {

namespace {

constexpr const char* kFinderProgram = "koravin";
constexpr int kTimerMs = 50;
// Where the window says what is going on, for whoever sees it.
constexpr ScreenPoint kNoticeAt{50, 200};
constexpr std::size_t kNoticeWidth = 80;

void show(Panel& p, std::string_view notice) {
    std::string line(notice);
    // Blanks up to the full width wipe out a longer notice drawn before; an empty notice clears
    // the line.
    line.resize(kNoticeWidth, ' ');
    move_to(p, kNoticeAt);
    draw_text(p, line);
}

// Keys that only change other keys; pressed on their own they ask nothing.
bool is_modifier(int key) {
    constexpr int kModifiers[] = {vk::shift, vk::ctrl, vk::alt, vk::caps_lock, vk::windows, vk::right_windows,
                                  vk::num_lock};
    for (int m : kModifiers)
        if (key == m) return true;
    return key >= 0xA0 && key <= 0xA5;  // left and right Shift, Ctrl, Alt
}

void start_finder(Panel& p, FirstStart& f) {
    // This text is reported when there is no service at all; otherwise start() is handed the
    // string.
    std::string error = "no program service";
    if (!p.services.finder || !p.services.finder->start(kFinderProgram, {}, error)) {
        report_fault(p, Fault::finder_not_started, error);
        f.step = FirstStart::Step::done;
        return;
    }
    show(p, "Koravin is looking for the radio. Q or Escape stops it.");
    f.step = FirstStart::Step::finding;
}

void finder_ended(Panel& p, FirstStart& f, int exit_code) {
    // The user has already asked to end, so the exit code no longer matters, not even 0.
    if (f.step == FirstStart::Step::closing) {
        f.step = FirstStart::Step::done;
        return;
    }
    // Koravin has said what it found; 0: pelora.cfg now names the radio.
    if (exit_code != 0) return offer_to_find_radio(p, f);
    show(p, "");
    // Whatever this returns ends the first start; a failure here does not bring the offer back.
    f.result = configure_panel(p);
    f.step = FirstStart::Step::done;
}

}  // namespace

void offer_to_find_radio(Panel& p, FirstStart& f) {
    f.step = FirstStart::Step::offering;
    show(p, "pelora.cfg not found. Enter: find the radio with Koravin.  Escape: end.");
    play_clip(p, "findoffer");
}

void handle_first_start_event(Panel& p, FirstStart& f, const WindowEvent& event) {
    using Step = FirstStart::Step;
    // Events queued behind the one that ended the run arrive in the same batch and are dropped
    // here.
    if (f.step == Step::done) return;
    // In both steps the child was started, so the finder pointer is set and ticks must go on
    // looking for its end.
    bool finding = f.step == Step::finding || f.step == Step::closing;
    int exit_code = 0;
    switch (event.kind) {
    case EventKind::close_request:
        if (!finding) {
            f.step = Step::done;
            return;
        }
        if (p.services.finder->finished(exit_code)) return finder_ended(p, f, exit_code);
        // Koravin stops at its next look at the keys and puts the port back.
        p.services.finder->send_key('q');
        f.step = Step::closing;
        return;
    case EventKind::key_down:
        if (finding) {
            // The step stays at finding, so a non-zero exit after this key makes the offer again,
            // unlike a close request.
            if (event.key == 'Q' || event.key == vk::escape) p.services.finder->send_key('q');
            return;
        }
        if (event.key == vk::enter) return start_finder(p, f);
        if (event.key == vk::escape) {
            play_clip(p, "quit");
            f.step = Step::done;
            return;
        }
        if (!is_modifier(event.key)) offer_to_find_radio(p, f);
        return;
    case EventKind::timer:
        if (finding && p.services.finder->finished(exit_code)) finder_ended(p, f, exit_code);
        return;
    default:
        return;
    }
}

Start run_first_start(Panel& p) {
    FirstStart f;
    Window* window = p.main_window.native;
    if (!window || !p.main_window.is_open) return Start::no_configuration;
    offer_to_find_radio(p, f);
    window->start_timer(kTimerMs);
    while (f.step != FirstStart::Step::done)
        for (const WindowEvent& event : window->wait_events()) handle_first_start_event(p, f, event);
    // The panel's own event loop starts the timer again for itself.
    window->stop_timer();
    return f.result;
}

}  // namespace pelora
