// A window that records what was drawn where. Text lands on a grid of
// character cells, each as wide as half its font's height, so drawing over
// a text (blanks included) replaces the cells it covers, as on the screen.
#pragma once

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace pelora::testing {

struct DrawnText {
    int x = 0, y = 0;
    FontSpec font;
    std::string text;
};

class RecordingWindow : public Window {
public:
    bool open(const WindowSpec& spec) override;
    std::vector<WindowEvent> wait_events() override;
    void start_timer(int interval_ms) override { timer_ms = interval_ms; }
    void stop_timer() override { timer_ms = 0; }
    int draw_text(int x, int y, const FontSpec& font, std::string_view text) override;
    int pixels_per_inch() override { return 96; }
    void close() override { closed = true; }

    // The text that stands from (x, y) on, cell after touching cell.
    std::string text_at(int x, int y) const;
    // The font of the cell at (x, y); an empty face when nothing is there.
    FontSpec font_at(int x, int y) const;
    // Every text on the line y, left to right, joined with " | " between
    // texts that do not touch.
    std::string line(int y) const;
    const std::vector<DrawnText>& draws() const { return draws_; }
    void clear_draws() { draws_.clear(); }

    // Events handed out by wait_events, in order; when none are left it
    // hands out a close request, so a loop under test always ends.
    std::deque<WindowEvent> queued;

    WindowSpec spec;
    bool no_display = false;  // open fails, as with no display to show it on
    bool opened = false;
    bool closed = false;
    int timer_ms = 0;

private:
    struct Cell {
        char c;
        int width;
        FontSpec font;
    };
    std::map<int, std::map<int, Cell>> rows_;  // y -> x -> cell
    std::vector<DrawnText> draws_;
};

int cell_width(const FontSpec& font);

}  // namespace pelora::testing
