// Window, text drawing and events on SDL2 with SDL_ttf. Drawing is
// immediate: each text goes into the off-screen image and only the
// rectangle it changed is sent to the screen.
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/sdl/key_map.h"
#include "platform/sdl/screen_text.h"

namespace pelora {
namespace {

constexpr SDL_Color black{0, 0, 0, 255};
constexpr SDL_Color white{255, 255, 255, 255};

bool intersects(const SDL_Rect& a, const SDL_Rect& b) {
    return SDL_HasIntersection(&a, &b) == SDL_TRUE;
}

// True when the rows of src equal the pixels of dst at rect (same format).
bool same_pixels(const SDL_Surface* src, const SDL_Surface* dst, const SDL_Rect& rect) {
    int bpp = dst->format->BytesPerPixel;
    auto row_bytes = static_cast<std::size_t>(rect.w * bpp);
    for (int row = 0; row < rect.h; ++row) {
        const auto* a = static_cast<const Uint8*>(src->pixels) + row * src->pitch;
        const auto* b = static_cast<const Uint8*>(dst->pixels) + (rect.y + row) * dst->pitch +
                        rect.x * bpp;
        if (std::memcmp(a, b, row_bytes) != 0) return false;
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

    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    Uint32 format = screen ? screen->format->format : Uint32{SDL_PIXELFORMAT_RGB888};
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    image_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!image_) {
        close();
        return false;
    }
    SDL_FillRect(image_, nullptr, SDL_MapRGB(image_->format, white.r, white.g, white.b));
    show(SDL_Rect{0, 0, w, h});
    timer_event_ = SDL_RegisterEvents(1);
    return true;
}

void SdlWindow::close() {
    if (!window_) return;
    stop_timer();
    fonts_.clear();
    drawn_.clear();
    cells_.clear();
    if (image_) SDL_FreeSurface(image_);
    image_ = nullptr;
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// ---------------------------------------------------------------- drawing

int SdlWindow::draw_text(int x, int y, const FontSpec& font, std::string_view text) {
    if (!image_) return 0;
    std::string utf8 = screen_text(text);
    if (utf8.empty()) return 0;
    for (const DrawnText& d : drawn_)
        if (d.x == x && d.y == y && d.font == font && d.text == utf8) return d.rect.w;

    TTF_Font* ttf = fonts_.get(font);
    if (!ttf) return 0;
    SDL_Surface* rendered = TTF_RenderUTF8_Shaded(ttf, utf8.c_str(), black, white);
    if (!rendered) return 0;
    int width = rendered->w;
    SDL_Surface* cell = SDL_ConvertSurface(rendered, image_->format, 0);
    SDL_FreeSurface(rendered);
    if (!cell) return 0;

    SDL_Rect full{x, y, cell->w, cell->h};
    SDL_Rect bounds{0, 0, image_->w, image_->h};
    // What changes on screen: the text, and what an earlier, wider text
    // drawn from the same corner leaves uncovered.
    SDL_Rect changed{0, 0, 0, 0};
    for (const CellRect& r : cells_.replace({x, y, cell->w, cell->h})) {
        SDL_Rect rest{r.x, r.y, r.w, r.h}, visible_rest;
        if (SDL_IntersectRect(&rest, &bounds, &visible_rest) != SDL_TRUE) continue;
        SDL_FillRect(image_, &visible_rest, SDL_MapRGB(image_->format, white.r, white.g, white.b));
        forget_drawn(visible_rest);
        SDL_UnionRect(&changed, &visible_rest, &changed);
    }
    SDL_Rect visible;
    if (SDL_IntersectRect(&full, &bounds, &visible) == SDL_TRUE) {
        SDL_Rect from{visible.x - x, visible.y - y, visible.w, visible.h};
        SDL_Surface* part = SDL_CreateRGBSurfaceWithFormat(0, visible.w, visible.h, 32,
                                                           image_->format->format);
        if (part) {
            SDL_SetSurfaceBlendMode(cell, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(cell, &from, part, nullptr);
            // Redrawing what is already there (the panel repeats its
            // frequency line every other tick) sends nothing to the screen.
            if (!same_pixels(part, image_, visible)) {
                SDL_Rect to = visible;
                SDL_BlitSurface(part, nullptr, image_, &to);
                SDL_UnionRect(&changed, &visible, &changed);
            }
            SDL_FreeSurface(part);
            forget_drawn(visible);
            drawn_.push_back({x, y, font, utf8, full});
        }
    }
    SDL_FreeSurface(cell);
    if (!SDL_RectEmpty(&changed)) show(changed);
    return width;
}

void SdlWindow::forget_drawn(const SDL_Rect& rect) {
    drawn_.erase(std::remove_if(drawn_.begin(), drawn_.end(),
                                [&](const DrawnText& d) { return intersects(d.rect, rect); }),
                 drawn_.end());
}

void SdlWindow::show(const SDL_Rect& rect) {
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen || !image_) return;
    SDL_Rect from = rect, to = rect;
    SDL_SetSurfaceBlendMode(image_, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(image_, &from, screen, &to);
    SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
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
    SDL_Event ev;
    // Events the panel does not use (mouse, focus) do not end the wait.
    while (out.empty()) {
        if (SDL_WaitEvent(&ev) == 0) return out;
        translate(ev, out);
        while (SDL_PollEvent(&ev)) translate(ev, out);
    }
    return out;
}

bool SdlWindow::translate(const SDL_Event& ev, std::vector<WindowEvent>& out) {
    auto close_request = [&] {
        // A click on the close box gives a window close and then a quit.
        if (out.empty() || out.back().kind != EventKind::close_request)
            out.push_back({EventKind::close_request, 0});
        return true;
    };
    if (ev.type == timer_event_ && timer_event_ != 0) {
        gate_.take();
        out.push_back({EventKind::timer, 0});
        return true;
    }
    switch (ev.type) {
    case SDL_QUIT:
        return close_request();
    case SDL_WINDOWEVENT:
        if (ev.window.event == SDL_WINDOWEVENT_CLOSE) return close_request();
        if (ev.window.event == SDL_WINDOWEVENT_EXPOSED ||
            ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            ev.window.event == SDL_WINDOWEVENT_RESTORED) {
            if (image_) show(SDL_Rect{0, 0, image_->w, image_->h});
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
    stop_timer();
    if (!window_ || timer_event_ == 0) return;
    timer_stop_ = false;
    ticks_due_ = 0;
    timer_thread_ = std::thread(&SdlWindow::run_timer, this, std::max(interval_ms, 1));
}

void SdlWindow::stop_timer() {
    if (timer_thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(timer_mutex_);
            timer_stop_ = true;
        }
        timer_wake_.notify_all();
        timer_thread_.join();
    }
    // A tick queued before the stop is dropped.
    if (timer_event_ != 0 && SDL_WasInit(SDL_INIT_EVENTS)) SDL_FlushEvent(timer_event_);
    gate_.take();
}

void SdlWindow::run_timer(int interval_ms) {
    using clock = std::chrono::steady_clock;
    const auto period = std::chrono::milliseconds(interval_ms);
    auto next = clock::now() + period;
    std::unique_lock<std::mutex> lock(timer_mutex_);
    while (!timer_wake_.wait_until(lock, next, [this] { return timer_stop_; })) {
        ++ticks_due_;
        if (gate_.raise()) {
            SDL_Event ev{};
            ev.type = timer_event_;
            if (SDL_PushEvent(&ev) != 1) gate_.take();
        }
        // Periods missed while this thread was held up are not made up.
        next += period;
        auto now = clock::now();
        if (next < now) next = now + period;
    }
}

std::unique_ptr<Window> make_window() { return std::make_unique<SdlWindow>(); }

}  // namespace pelora
