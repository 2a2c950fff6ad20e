// Window, text and events on Win32. Text goes into the off-screen image
// and only its rectangle is repainted, at once. Events are translated by
// the window procedure, because Windows sends some of them (the close
// request) straight to it instead of through the queue.
#include "platform/win32/win32_window.h"

#include <algorithm>
#include <chrono>

#include <mmsystem.h>

#include "platform/speech_wait.h"
#include "platform/win32/network_event.h"
#include "platform/win32/wide.h"

namespace pelora {
namespace {

constexpr wchar_t window_class[] = L"PeloraPanel";
constexpr UINT_PTR timer_id = 1;
constexpr DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

bool register_class(HINSTANCE instance, WNDPROC proc) {
    WNDCLASSW known{};
    if (GetClassInfoW(instance, window_class, &known)) return true;
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = window_class;
    return RegisterClassW(&wc) != 0;
}

}  // namespace

bool Win32Window::open(const WindowSpec& spec) {
    close();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    if (!register_class(instance, window_proc)) return false;

    hwnd_ = CreateWindowExW(0, window_class, wide(spec.caption).c_str(), window_style, spec.x, spec.y,
                            spec.width, spec.height, nullptr, nullptr, instance, this);
    if (!hwnd_) {
        close();
        return false;
    }
    // The image is as large as the client area, which cannot change size
    // (no sizing frame, no maximise box): a screen-sized one would hold
    // several megabytes that are never shown.
    RECT client{};
    GetClientRect(hwnd_, &client);
    int width = std::max<int>(client.right - client.left, 1);
    int height = std::max<int>(client.bottom - client.top, 1);
    HDC screen = GetDC(hwnd_);
    if (!screen) {
        close();
        return false;
    }
    image_dc_ = CreateCompatibleDC(screen);
    image_bitmap_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(hwnd_, screen);
    if (!image_dc_ || !image_bitmap_) {
        close();
        return false;
    }
    old_bitmap_ = SelectObject(image_dc_, image_bitmap_);
    old_font_ = GetCurrentObject(image_dc_, OBJ_FONT);
    RECT all{0, 0, width, height};
    FillRect(image_dc_, &all, GetSysColorBrush(COLOR_WINDOW));

    set_speech_watch([this](SpeechClock::time_point until) { return watch_while_speaking(until); });
    ShowWindow(hwnd_, SW_SHOWNORMAL);
    UpdateWindow(hwnd_);
    return true;
}

void Win32Window::close() {
    if (hwnd_) {
        set_speech_watch({});
        KillTimer(hwnd_, timer_id);
        DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
    if (image_dc_) {
        if (old_font_) SelectObject(image_dc_, old_font_);
        if (old_bitmap_) SelectObject(image_dc_, old_bitmap_);
        DeleteDC(image_dc_);
    }
    if (image_bitmap_) DeleteObject(image_bitmap_);
    image_dc_ = nullptr;
    image_bitmap_ = nullptr;
    old_bitmap_ = old_font_ = nullptr;
    for (const CachedFont& f : fonts_)
        if (f.owned) DeleteObject(f.font);
    fonts_.clear();
    pending_.clear();
    cells_.clear();
}

// ---------------------------------------------------------------- drawing

HFONT Win32Window::font_for(const FontSpec& spec) {
    // The default font has one size; the requested height does not matter.
    FontSpec key = spec.face.empty() ? FontSpec{"", 0, 400} : spec;
    for (const CachedFont& f : fonts_)
        if (f.spec == key) return f.font;

    HFONT font = nullptr;
    bool owned = false;
    if (key.face.empty()) {
        font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    } else {
        // A negative height asks for the character height (the em), not
        // the cell height. Windows substitutes a face it does not have.
        font = CreateFontW(-std::max(key.height_px, 1), 0, 0, 0, std::clamp(key.weight, 0, 1000),
                           FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DRAFT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                           wide(key.face).c_str());
        owned = true;
    }
    if (!font) return nullptr;
    fonts_.push_back({key, font, owned});
    return font;
}

int Win32Window::draw_text(int x, int y, const FontSpec& spec, std::string_view text) {
    if (!image_dc_) return 0;
    // A line end is not drawn and causes no line break.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (text.empty()) return 0;
    HFONT font = font_for(spec);
    if (!font) return 0;

    SelectObject(image_dc_, font);
    SetBkMode(image_dc_, OPAQUE);
    SetBkColor(image_dc_, RGB(255, 255, 255));
    SetTextColor(image_dc_, RGB(0, 0, 0));
    SetTextAlign(image_dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    const std::wstring shown = wide(text);
    int length = static_cast<int>(shown.size());
    SIZE size{};
    if (!GetTextExtentPoint32W(image_dc_, shown.data(), length, &size)) return 0;
    RECT changed{x, y, x + size.cx, y + size.cy};
    // What an earlier, wider text drawn from the same corner left uncovered.
    for (const CellRect& r : cells_.replace({x, y, size.cx, size.cy})) {
        RECT rest{r.x, r.y, r.x + r.w, r.y + r.h};
        FillRect(image_dc_, &rest, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        UnionRect(&changed, &changed, &rest);
    }
    TextOutW(image_dc_, x, y, shown.data(), length);

    if (hwnd_) {
        InvalidateRect(hwnd_, &changed, FALSE);
        UpdateWindow(hwnd_);  // now, not when the event loop next runs
    }
    return size.cx;
}

int Win32Window::pixels_per_inch() {
    HDC screen = GetDC(nullptr);
    if (!screen) return 96;
    int ppi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return ppi > 0 ? ppi : 96;
}

void Win32Window::paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    if (dc && image_dc_) {
        const RECT& r = ps.rcPaint;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, image_dc_, r.left, r.top,
               SRCCOPY);
    }
    EndPaint(hwnd, &ps);
}

// ---------------------------------------------------------------- events

// Key presses stay in the queue for the next wait_events; a peek marks
// them seen, so that the same press is told of once.
WhileSpeaking Win32Window::watch_while_speaking(SpeechClock::time_point until) {
    WhileSpeaking what;
    auto left = std::chrono::ceil<std::chrono::milliseconds>(until - SpeechClock::now()).count();
    if (left <= 0) return what;
    HANDLE sockets = network_event();
    DWORD count = sockets ? 1 : 0;
    timeBeginPeriod(1);
    DWORD woke = MsgWaitForMultipleObjectsEx(count, sockets ? &sockets : nullptr, static_cast<DWORD>(left), QS_KEY, 0);
    timeEndPeriod(1);
    if (sockets && woke == WAIT_OBJECT_0) {
        ResetEvent(sockets);
        what.network = true;
    } else if (woke == WAIT_OBJECT_0 + count) {
        MSG msg;
        // Bit 30: the key was down already, the auto-repeat of a held key.
        what.key_pressed = PeekMessageA(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE) != 0 &&
                           (msg.lParam & (1L << 30)) == 0;
    }
    return what;
}

std::vector<WindowEvent> Win32Window::wait_events() {
    std::vector<WindowEvent> out;
    if (!hwnd_) return out;
    wait_for_speech();
    // Messages the panel does not use (paint, mouse, focus) are handled
    // here and do not end the wait.
    while (pending_.empty()) {
        MSG msg;
        bool quit = false;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // WM_QUIT: nothing more will come.
            if (msg.message == WM_QUIT) {
                quit = true;
                break;
            }
            DispatchMessageW(&msg);
        }
        if (quit) {
            pending_.push_back({EventKind::close_request, 0});
            break;
        }
        if (!pending_.empty()) break;
        HANDLE sockets = network_event();
        DWORD count = sockets ? 1 : 0;
        // MWMO_INPUTAVAILABLE: also messages that arrived before the wait
        // began end it, not only new ones.
        DWORD woke = MsgWaitForMultipleObjectsEx(count, sockets ? &sockets : nullptr, INFINITE,
                                                 QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woke == WAIT_FAILED) {
            pending_.push_back({EventKind::close_request, 0});
            break;
        }
        if (sockets && woke == WAIT_OBJECT_0) {
            // Reset before the panel serves the sockets: anything that
            // arrives meanwhile signals the event again.
            ResetEvent(sockets);
            pending_.push_back({EventKind::network, 0});
        }
    }
    out.swap(pending_);
    return out;
}

LRESULT CALLBACK Win32Window::window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
    return self->handle_message(hwnd, msg, wp, lp);
}

LRESULT Win32Window::handle_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_KEYDOWN:
        // Auto-repeats (bit 30 of lp) are key-downs like any other.
        pending_.push_back({EventKind::key_down, static_cast<int>(wp)});
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // A system key-up is not passed on: on a bare Alt or F10 Windows
        // would enter the system menu, where the panel's keys stop working
        // with nothing to say so.
        pending_.push_back({EventKind::key_up, static_cast<int>(wp)});
        return 0;
    case WM_TIMER:
        if (wp != timer_id) break;
        pending_.push_back({EventKind::timer, 0});
        return 0;
    case WM_CLOSE:
        // The window stays until close(); the panel shuts down first.
        if (pending_.empty() || pending_.back().kind != EventKind::close_request)
            pending_.push_back({EventKind::close_request, 0});
        return 0;
    case WM_ERASEBKGND:
        return 1;  // the paint covers every pixel from the image
    case WM_PAINT:
        paint(hwnd);
        return 0;
    default:
        // WM_SYSKEYDOWN (Alt combinations, F10) included: never the panel's
        // keys, and Alt+F4 still becomes a close request.
        break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// ---------------------------------------------------------------- timer

// Windows coalesces WM_TIMER: a tick that falls due while one is waiting
// in the queue is not queued again, so a busy panel gets one late tick.
void Win32Window::start_timer(int interval_ms) {
    if (!hwnd_) return;
    SetTimer(hwnd_, timer_id, static_cast<UINT>(std::max(interval_ms, 1)), nullptr);
}

void Win32Window::stop_timer() {
    if (!hwnd_) return;
    KillTimer(hwnd_, timer_id);
    // A tick already queued before the stop is dropped.
    MSG msg;
    while (PeekMessageW(&msg, hwnd_, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [](const WindowEvent& e) { return e.kind == EventKind::timer; }),
                   pending_.end());
}

std::unique_ptr<Window> make_window() { return std::make_unique<Win32Window>(); }

}  // namespace pelora
