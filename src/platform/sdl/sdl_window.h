// The panel's window on SDL2: text drawn straight into the window's own
// image (in memory shared with the X server, or SDL's window surface on
// other video drivers; either outlives exposes), keys as Windows
// virtual-key codes, and a coalescing periodic timer kept as a deadline of
// the event wait. No menus, mouse input or resizing.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/drawn_cells.h"
#include "platform/platform.h"
#include "platform/posix/quit_signals.h"
#include "platform/posix/wait_set.h"
#include "platform/sdl/font_cache.h"
#include "platform/sdl/text_cells.h"
#include "platform/sdl/ticker.h"
#include "platform/sdl/x11_link.h"
#include "platform/speech_wait.h"

namespace pelora {

class SdlWindow : public Window {
public:
    // The wait sleeps on `waits` as well as on the display.
    explicit SdlWindow(WaitSet& waits = main_wait_set()) : waits_(waits) {}
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() override { close(); }

    bool open(const WindowSpec& spec) override;
    // Sleeps in one poll() on the X connection, the wait set and the next
    // tick's deadline; the X connection is read once per wake, and only
    // when it has something. Keys that arrived while the program was busy
    // come before the tick that fell due meanwhile, as on Windows, whose
    // timer message is the queue's last. A ready TCP socket ends the wait as one network event;
    // returns no event when another wait-set handler asked to end the wait.
    // SIGHUP and a lost display each come as a close request with their
    // reason; after the display is lost, the window never touches it again.
    std::vector<WindowEvent> wait_events() override;
    void start_timer(int interval_ms) override;
    void stop_timer() override;
    int draw_text(int x, int y, const FontSpec& font, std::string_view text) override;
    int pixels_per_inch() override;
    void close() override;

    // What the window shows, for tests; nullptr while closed.
    const SDL_Surface* image() const { return surface_; }
    // How many times pixels were sent to the screen.
    int screen_updates() const { return screen_updates_; }
    // How many timer periods have elapsed since start_timer.
    long ticks_due() const { return ticker_.periods_elapsed(Ticker::Clock::now()); }
    // Texts rendered since the window opened (cached cells are not counted).
    int texts_rendered() const { return cells_.rendered(); }
    SDL_Window* native() const { return window_; }
    // True when the wait sleeps on the X connection itself.
    bool waits_on_display() const { return x11_.fd >= 0; }
    // True when the image is shared with the X server.
    bool shares_image() const { return shared_.surface() != nullptr; }
    bool display_lost() const { return display_lost_; }

private:
    // A text on screen, kept so that the window can paint itself again
    // when the system replaces its image, and so that drawing the same
    // text at the same place again costs nothing.
    struct DrawnText {
        int x, y;
        FontSpec font;
        std::string text;
        SDL_Rect rect;
    };

    SDL_Surface* cell_for(const FontSpec& font, const std::string& utf8);
    struct Wake {
        bool display = false;      // the X connection has something to read
        bool woken = false;        // a wait-set handler asked to end the wait
    };
    Wake look(Ticker::Clock::time_point now);
    Wake sleep_until_something(std::optional<Ticker::Clock::time_point> until);
    void take_queued(std::vector<WindowEvent>& out);
    bool translate(const SDL_Event& ev, std::vector<WindowEvent>& out);
    static void close_request(std::vector<WindowEvent>& out, CloseReason reason = CloseReason::close_box);
    static int note_queued(void* self, SDL_Event* event);
    // While the program waits for speech (speech_wait.h): sleeps until
    // `until`, a socket is ready or a key comes.
    WhileSpeaking watch_while_speaking(Ticker::Clock::time_point until);
    // The window's image; when the system made a new one, paints it again.
    SDL_Surface* current_surface();
    void make_image();
    void paint_all();
    bool put_text(SDL_Surface* surface, SDL_Surface* cell, const SDL_Rect& at, bool only_when_changed,
                  SDL_Rect& visible);
    void show(const SDL_Rect& rect);
    void keep_drawn(DrawnText drawn);

    WaitSet& waits_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    X11Link x11_;
    bool display_lost_ = false;  // set by Xlib when the connection broke
    X11Image shared_;
    FontCache fonts_;
    TextCells cells_;
    DrawnCells corners_;
    std::vector<DrawnText> drawn_;
    int screen_updates_ = 0;
    Ticker ticker_;
    QuitSignals quit_signals_;
    bool unflushed_ = true;  // SDL may have X requests not yet sent
    bool xlib_read_ = true;  // Xlib may have read events from the connection
    std::atomic<bool> sdl_queued_{true};  // an event may wait in SDL's queue
    std::atomic<int> keys_queued_{0};     // key presses that reached SDL's queue
    int keys_told_ = 0;                   // of those, the ones handed out or told of
};

}  // namespace pelora
