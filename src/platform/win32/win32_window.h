// The panel's window on Win32 GDI: a fixed frame with system menu, close
// and minimise boxes; an off-screen image as large as the client area that
// all text is drawn into and the window repaints from; keys as they come
// (the core's key codes are Windows virtual-key codes); a window timer.
// No menus, mouse input or resizing.
#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include "platform/platform.h"
#include "platform/speech_wait.h"
#include "platform/drawn_cells.h"

namespace pelora {

class Win32Window : public Window {
public:
    Win32Window() = default;
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;
    ~Win32Window() override { close(); }

    bool open(const WindowSpec& spec) override;
    std::vector<WindowEvent> wait_events() override;
    void start_timer(int interval_ms) override;
    void stop_timer() override;
    int draw_text(int x, int y, const FontSpec& font, std::string_view text) override;
    int pixels_per_inch() override;
    void close() override;

    // For tests: the window (nullptr while closed) and the device context
    // of its off-screen image.
    HWND handle() const { return hwnd_; }
    HDC image() const { return image_dc_; }
    // The font draw_text uses for this request.
    HFONT font_for(const FontSpec& spec);

private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    LRESULT handle_message(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
    void paint(HWND hwnd);
    // While the program waits for speech (speech_wait.h): sleeps until
    // `until`, the sockets' event is set or a key comes.
    WhileSpeaking watch_while_speaking(SpeechClock::time_point until);

    struct CachedFont {
        FontSpec spec;
        HFONT font;
        bool owned;  // false for the system's stock font
    };

    HWND hwnd_ = nullptr;
    HDC image_dc_ = nullptr;
    HBITMAP image_bitmap_ = nullptr;
    HGDIOBJ old_bitmap_ = nullptr;
    HGDIOBJ old_font_ = nullptr;
    std::vector<CachedFont> fonts_;
    DrawnCells cells_;
    std::vector<WindowEvent> pending_;  // translated by the window procedure
};

}  // namespace pelora
