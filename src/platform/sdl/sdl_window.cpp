// Window, text drawing and events on SDL2 with SDL_ttf. Drawing is
// immediate: each text goes into the window's image and only the rectangle
// it changed is sent to the screen. On X11 the event wait is a poll() of
// the X connection; other video drivers wait inside SDL.
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/posix/network_activity.h"
#include "platform/speech_wait.h"
#include "platform/sdl/key_map.h"
#include "platform/sdl/screen_text.h"
#include "platform/sdl/session_bus.h"

namespace pelora {
namespace {

// Texts kept for painting the window again; beyond this many the oldest
// (long drawn over in part) are forgotten.
constexpr std::size_t max_drawn_texts = 128;

bool intersects(const SDL_Rect& a, const SDL_Rect& b) {
    return SDL_HasIntersection(&a, &b) == SDL_TRUE;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// True when the 8-bit cell's pixels at `from` already stand in the 32-bit
// surface at `to` (same size).
bool cell_shown(const SDL_Surface* cell, const SDL_Rect& from, const SDL_Surface* surface,
                const SDL_Rect& to) {
    if (cell->format->BytesPerPixel != 1 || !cell->format->palette || surface->format->BytesPerPixel != 4)
        return false;
    Uint32 colour[256];
    const SDL_Palette* palette = cell->format->palette;
    for (int i = 0; i < 256; ++i) {
        SDL_Color c = i < palette->ncolors ? palette->colors[i] : SDL_Color{0, 0, 0, 255};
        colour[i] = SDL_MapRGB(surface->format, c.r, c.g, c.b);
    }
    for (int row = 0; row < to.h; ++row) {
        const auto* in = static_cast<const Uint8*>(cell->pixels) + (from.y + row) * cell->pitch + from.x;
        const auto* out = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                          (to.y + row) * surface->pitch) + to.x;
        for (int col = 0; col < to.w; ++col)
            if (out[col] != colour[in[col]]) return false;
    }
    return true;
}

}  // namespace

bool SdlWindow::open(const WindowSpec& request) {
    close();
    // SDL would pass the window's pixels through an OpenGL texture; without
    // a GPU that is a software renderer with threads of its own, and it
    // triples the idle cost of a panel that updates a few text cells.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The panel shows text and plays sound: nothing to keep the screen
    // saver or the display's power saving from, on a laptop by the radio.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The panel takes keys, never text: Xlib's input method would parse
    // the 0.5 MB Compose table at start (7 ms, 470 KB kept) for nothing.
    setenv("XCOMPOSEFILE", "/dev/null", 1);
    no_session_bus_autolaunch();
    // SIGINT and SIGTERM are handled here (quit_signals.h), not by SDL.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    fonts_.warm_up();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
    // When the display cannot be reached, SDL falls back to drivers that
    // draw nowhere and get no keys: a panel nobody can type into must not
    // start, unless SDL_VIDEODRIVER asked for such a driver.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    bool headless = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (headless && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    if (TTF_Init() != 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    int width = std::max(request.width, 1), height = std::max(request.height, 1);
    window_ = SDL_CreateWindow(screen_text(request.caption).c_str(), request.x, request.y, width, height,
                               SDL_WINDOW_SHOWN);
    if (!window_) {
        TTF_Quit();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return false;
    }
    // SDL places and sizes the client area; the request is for the outer frame.
    // A window manager reports its frame only once the window is mapped,
    // and with none (a bare X server) there is no frame at all.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0 &&
        (top | left | bottom | right) != 0) {
        SDL_SetWindowSize(window_, std::max(width - left - right, 1),
                          std::max(height - top - bottom, 1));
        SDL_SetWindowPosition(window_, request.x + left, request.y + top);
    }
    SDL_StopTextInput();  // keys only; no input method in between

    x11_ = x11_link(window_);
    display_lost_ = false;
    x11_survive_lost_display(x11_, &display_lost_);
    make_image();
    if (!surface_) {
        close();
        return false;
    }
    quit_signals_.install(waits_);
    // Events reach SDL's queue from its readings of the display and from
    // other threads; the queue is looked at only when one came.
    sdl_queued_ = true;
    SDL_AddEventWatch(&SdlWindow::note_queued, this);
    keys_told_ = keys_queued_;
    set_speech_watch([this](SpeechClock::time_point until) { return watch_while_speaking(until); });
    return true;
}

int SdlWindow::note_queued(void* self, SDL_Event* event) {
    auto* window = static_cast<SdlWindow*>(self);
    window->sdl_queued_ = true;
    // The auto-repeat of a held key is no new key.
    if (event->type == SDL_KEYDOWN && !event->key.repeat) ++window->keys_queued_;
    return 0;
}

// The display is read as the event wait reads it; the keys it brings stay
// in SDL's queue for the next wait_events.
WhileSpeaking SdlWindow::watch_while_speaking(Ticker::Clock::time_point until) {
    WhileSpeaking what;
    while (!display_lost_) {
        what.network = take_network_activity();
        int keys = keys_queued_;
        what.key_pressed = keys != keys_told_;
        keys_told_ = keys;
        if (what.network || what.key_pressed || Ticker::Clock::now() >= until) return what;
        Wake wake = sleep_until_something(until);
        if ((wake.display || x11_.fd < 0) && !display_lost_) {
            SDL_PumpEvents();
            unflushed_ = true;
            xlib_read_ = true;
        }
    }
    std::this_thread::sleep_until(until);
    return what;
}

// The window's image: shared with the X server where it can be, else
// SDL's; painted from the texts on screen.
void SdlWindow::make_image() {
    surface_ = nullptr;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (x11_.fd >= 0 && shared_.create(x11_, w, h)) surface_ = shared_.surface();
    else surface_ = SDL_GetWindowSurface(window_);
    paint_all();
}

void SdlWindow::close() {
    if (!window_) return;
    set_speech_watch({});
    stop_timer();
    SDL_DelEventWatch(&SdlWindow::note_queued, this);
    quit_signals_.remove();
    cells_.clear();
    fonts_.clear();
    drawn_.clear();
    corners_.clear();
    surface_ = nullptr;
    // SDL notes the unmap when it reads it, and then has nothing to hide.
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_SHOWN) && x11_withdraw(x11_, &display_lost_, 1000) &&
        !display_lost_)
        SDL_PumpEvents();
    x11_ = X11Link{};
    // Without its display, the clean-up would talk to it: the window and
    // the connection are left to the end of the process.
    if (display_lost_) {
        window_ = nullptr;
        return;
    }
    shared_.destroy();
    SDL_DestroyWindow(window_);  // frees SDL's window image too
    window_ = nullptr;
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// ---------------------------------------------------------------- drawing

int SdlWindow::draw_text(int x, int y, const FontSpec& font, std::string_view text) {
    if (display_lost_) return 0;
    SDL_Surface* surface = current_surface();
    if (!surface) return 0;
    std::string utf8 = screen_text(text);
    if (utf8.empty()) return 0;
    // The same text at the same place, with nothing drawn over it since:
    // the panel repeats its frequency line every other tick.
    for (std::size_t i = drawn_.size(); i-- > 0;) {
        const DrawnText& d = drawn_[i];
        if (d.x != x || d.y != y || !(d.font == font) || d.text != utf8) continue;
        bool covered = std::any_of(drawn_.begin() + static_cast<std::ptrdiff_t>(i) + 1, drawn_.end(),
                                   [&](const DrawnText& later) { return intersects(later.rect, d.rect); });
        if (!covered) return d.rect.w;
        break;
    }
    SDL_Surface* cell = cell_for(font, utf8);
    if (!cell) return 0;
    DrawnText drawn{x, y, font, std::move(utf8), SDL_Rect{x, y, cell->w, cell->h}};
    // What changes on screen: the text, and what an earlier, wider text
    // drawn from the same corner leaves uncovered.
    SDL_Rect changed{0, 0, 0, 0};
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    for (const CellRect& r : corners_.replace({x, y, cell->w, cell->h})) {
        SDL_Rect rest{r.x, r.y, r.w, r.h}, visible_rest;
        if (SDL_IntersectRect(&rest, &bounds, &visible_rest) != SDL_TRUE) continue;
        SDL_FillRect(surface, &visible_rest, SDL_MapRGB(surface->format, 255, 255, 255));
        SDL_UnionRect(&changed, &visible_rest, &changed);
    }
    SDL_Rect visible;
    if (put_text(surface, cell, drawn.rect, true, visible)) SDL_UnionRect(&changed, &visible, &changed);
    if (!SDL_RectEmpty(&changed)) show(changed);
    int width = cell->w;
    keep_drawn(std::move(drawn));
    return width;
}

SDL_Surface* SdlWindow::cell_for(const FontSpec& font, const std::string& utf8) {
    if (SDL_Surface* kept = cells_.find(font, utf8)) return kept;
    return cells_.render(fonts_.get(font), font, utf8);
}

// Puts the cell at `at` (clipped to the image; `visible` is what remains).
// False when nothing changed.
bool SdlWindow::put_text(SDL_Surface* surface, SDL_Surface* cell, const SDL_Rect& at,
                         bool only_when_changed, SDL_Rect& visible) {
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    if (SDL_IntersectRect(&at, &bounds, &visible) != SDL_TRUE) return false;
    SDL_Rect from{visible.x - at.x, visible.y - at.y, visible.w, visible.h};
    // Redrawing what is already there (text drawn over and then restored)
    // sends nothing to the screen.
    if (only_when_changed && cell_shown(cell, from, surface, visible)) return false;
    SDL_SetSurfaceBlendMode(cell, SDL_BLENDMODE_NONE);
    SDL_Rect to = visible;
    return SDL_BlitSurface(cell, &from, surface, &to) == 0;
}

void SdlWindow::keep_drawn(DrawnText drawn) {
    // A text drawn from the same corner replaces the earlier one whole.
    drawn_.erase(std::remove_if(drawn_.begin(), drawn_.end(),
                                [&](const DrawnText& d) {
                                    return contains(drawn.rect, d.rect) || (d.x == drawn.x && d.y == drawn.y);
                                }),
                 drawn_.end());
    if (drawn_.size() >= max_drawn_texts) drawn_.erase(drawn_.begin());
    drawn_.push_back(std::move(drawn));
}

SDL_Surface* SdlWindow::current_surface() {
    if (!window_) return nullptr;
    if (shared_.surface()) return surface_;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface != surface_) {
        surface_ = surface;
        if (surface_) paint_all();
    }
    return surface_;
}

// Paints the whole image from the texts on screen: at the start, and when
// the image was made again (after a size change).
void SdlWindow::paint_all() {
    if (!surface_) return;
    SDL_FillRect(surface_, nullptr, SDL_MapRGB(surface_->format, 255, 255, 255));
    SDL_Rect visible;
    for (const DrawnText& d : drawn_)
        if (SDL_Surface* cell = cell_for(d.font, d.text))
            put_text(surface_, cell, d.rect, false, visible);
    show(SDL_Rect{0, 0, surface_->w, surface_->h});
}

void SdlWindow::show(const SDL_Rect& rect) {
    if (display_lost_) return;
    if (shared_.surface()) shared_.show(rect);
    else SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
    xlib_read_ = true;
    ++screen_updates_;
}

int SdlWindow::pixels_per_inch() {
    int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    float diagonal = 0, horizontal = 0, vertical = 0;
    if (SDL_GetDisplayDPI(std::max(display, 0), &diagonal, &horizontal, &vertical) != 0)
        return 96;
    int ppi = static_cast<int>(std::lround(vertical));
    // X servers often report a size in millimetres that is made up.
    if (ppi < 72 || ppi > 480) return 96;
    return ppi;
}

// ---------------------------------------------------------------- events

std::vector<WindowEvent> SdlWindow::wait_events() {
    std::vector<WindowEvent> out;
    if (!window_) return out;
    wait_for_speech();
    // Reading the X connection costs SDL about ten system calls even when
    // nothing came, so it is read only when it has something: what woke
    // the wait, or, when a tick is already due, keys that came while the
    // program was busy (they go first).
    Wake wake;
    auto entered = Ticker::Clock::now();
    if (ticker_.running() && entered >= ticker_.due() && !display_lost_) wake = look(entered);
    while (true) {
        if ((wake.display || x11_.fd < 0) && !display_lost_) {
            SDL_PumpEvents();
            unflushed_ = true;  // handling events may have made requests
            xlib_read_ = true;
        }
        if (sdl_queued_.exchange(false)) take_queued(out);
        if (auto reason = quit_signals_.take()) close_request(out, *reason);
        if (take_network_activity()) out.push_back({EventKind::network, 0});
        if (display_lost_) {
            close_request(out, CloseReason::display_lost);
            return out;
        }
        // After the keys: a tick that fell due while the program was busy
        // is the last event of its batch.
        if (ticker_.take(Ticker::Clock::now())) out.push_back({EventKind::timer, 0});
        // Events the panel does not use (mouse, focus) do not end the wait.
        if (!out.empty() || wake.woken) return out;
        std::optional<Ticker::Clock::time_point> tick;
        if (ticker_.running()) tick = ticker_.due();
        wake = sleep_until_something(tick);
    }
}

void SdlWindow::take_queued(std::vector<WindowEvent>& out) {
    keys_told_ = keys_queued_;
    SDL_Event events[16];
    int n;
    while ((n = SDL_PeepEvents(events, 16, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT)) > 0)
        for (int i = 0; i < n; ++i) translate(events[i], out);
}

// Whatever is ready at once, without sleeping.
SdlWindow::Wake SdlWindow::look(Ticker::Clock::time_point now) { return sleep_until_something(now); }

SdlWindow::Wake SdlWindow::sleep_until_something(std::optional<Ticker::Clock::time_point> until) {
    Wake wake;
    if (x11_.fd >= 0) {
        // Requests still buffered would leave the server waiting on them
        // while the program sleeps. A flush with nothing to send still
        // costs Xlib two reads of the connection, so it is made only after
        // SDL had its turn; drawing flushes its own requests.
        if (unflushed_) {
            x11_flush(x11_);
            unflushed_ = false;
            xlib_read_ = true;
        }
        // Events Xlib has read already would not wake the poll. It reads
        // only when it is called: pumping, drawing and flushing.
        if (xlib_read_) {
            xlib_read_ = false;
            if (x11_events_buffered(x11_)) {
                wake.display = true;
                return wake;
            }
        }
        WaitSet::Outcome o = waits_.wait(x11_.fd, until);
        wake.display = o.extra_ready;
        wake.woken = o.woken;
        return wake;
    }
    // Other video drivers: SDL's own wait, bounded by the next deadline;
    // watched descriptors are looked at every few milliseconds.
    auto now = Ticker::Clock::now();
    std::optional<Ticker::Clock::time_point> alarm = waits_.next_alarm();
    if (alarm && (!until || *alarm < *until)) until = alarm;
    if (waits_.watching()) until = std::min(until.value_or(now + std::chrono::milliseconds(10)),
                                            now + std::chrono::milliseconds(10));
    int timeout_ms = -1;
    if (until) {
        auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - now).count();
        timeout_ms = static_cast<int>(std::max<long long>(left, 0));
    }
    SDL_WaitEventTimeout(nullptr, timeout_ms);
    wake.woken = waits_.poll_now().woken;
    return wake;
}

// A click on the close box gives a window close and then a quit: one
// request for each reason.
void SdlWindow::close_request(std::vector<WindowEvent>& out, CloseReason reason) {
    for (const WindowEvent& e : out)
        if (e.kind == EventKind::close_request && e.reason == reason) return;
    out.push_back({EventKind::close_request, 0, reason});
}

bool SdlWindow::translate(const SDL_Event& ev, std::vector<WindowEvent>& out) {
    switch (ev.type) {
    case SDL_QUIT:
        close_request(out);
        return true;
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
            close_request(out);
            return true;
        }
        if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            // SDL's image is made anew, empty, even when its address is
            // the old one's; the shared one is made for the new size.
            make_image();
        } else if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
                   ev.window.event == SDL_WINDOWEVENT_RESTORED) {
            if (current_surface()) show(SDL_Rect{0, 0, surface_->w, surface_->h});
        }
        return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const SDL_Keysym& k = ev.key.keysym;
        int vk = virtual_key(k.scancode, (k.mod & KMOD_NUM) != 0, KeyLayout::current());
        if (vk == 0) return false;
        if (ev.type == SDL_KEYUP) {
            out.push_back({EventKind::key_up, vk});
            return true;
        }
        if (is_system_key_down(k.scancode, k.mod)) return false;
        // Auto-repeat key-downs pass as ordinary key-downs, as on Windows.
        out.push_back({EventKind::key_down, vk});
        return true;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------- timer

void SdlWindow::start_timer(int interval_ms) {
    if (!window_) return;
    ticker_.start(interval_ms, Ticker::Clock::now());
}

// A tick not yet handed over is dropped with the timer.
void SdlWindow::stop_timer() { ticker_.stop(); }

std::unique_ptr<Window> make_window() { return std::make_unique<SdlWindow>(); }

}  // namespace pelora
