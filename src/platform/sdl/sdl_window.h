// The panel's window on SDL2: an off-screen image that text is drawn into
// and the window repaints from, keys as Windows virtual-key codes, and a
// coalescing periodic timer. No menus, mouse input or resizing.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>

#include "platform/platform.h"
#include "platform/sdl/font_cache.h"
#include "platform/sdl/tick_gate.h"
#include "platform/text_cells.h"

namespace pelora {

class SdlWindow : public Window {
public:
    SdlWindow() = default;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;
    ~SdlWindow() override { close(); }

    bool open(const WindowSpec& spec) override;
    std::vector<WindowEvent> wait_events() override;
    void start_timer(int interval_ms) override;
    void stop_timer() override;
    int draw_text(int x, int y, const FontSpec& font, std::string_view text) override;
    int pixels_per_inch() override;
    void close() override;

    // What the window shows, for tests; nullptr while closed.
    const SDL_Surface* image() const { return image_; }
    // How many times pixels were sent to the screen.
    int screen_updates() const { return screen_updates_; }
    // How many timer periods have elapsed since start_timer.
    long ticks_due() const { return ticks_due_.load(); }
    // The SDL event type of a timer tick, for tests that feed events.
    Uint32 timer_event_type() const { return timer_event_; }

private:
    // A text known to be on screen, so that drawing it again at the same
    // place costs nothing.
    struct DrawnText {
        int x, y;
        FontSpec font;
        std::string text;
        SDL_Rect rect;
    };

    void run_timer(int interval_ms);
    void show(const SDL_Rect& rect);
    void forget_drawn(const SDL_Rect& rect);
    bool translate(const SDL_Event& ev, std::vector<WindowEvent>& out);

    SDL_Window* window_ = nullptr;
    SDL_Surface* image_ = nullptr;
    FontCache fonts_;
    std::vector<DrawnText> drawn_;
    TextCells cells_;
    int screen_updates_ = 0;

    Uint32 timer_event_ = 0;
    TickGate gate_;
    std::atomic<long> ticks_due_{0};
    std::thread timer_thread_;
    std::mutex timer_mutex_;
    std::condition_variable timer_wake_;
    bool timer_stop_ = false;
};

}  // namespace pelora
