/*
 * Keeps drawn text twice: as a log of calls in draws_, and as cells in rows_ that show what still
 * stands after later drawing. draw_text() fills both, and clear_draws() empties the log alone. The
 * reading methods use the cells and find a text by the exact x and y it was drawn at.
 */
#include "support/recording_window.h"

namespace pelora::testing {

int cell_width(const FontSpec& font) {
    if (font.face.empty()) return 7;  // the system's default font
    // A height of 16 gives 8; a height of 1 would give 0, so the width is held to at least 1,
    // without which cells would fall on one another.
    int w = font.height_px / 2;
    return w > 0 ? w : 1;
}

bool RecordingWindow::open(const WindowSpec& s) {
    spec = s;
    opened = !no_display;
    return opened;
}

std::vector<WindowEvent> RecordingWindow::wait_events() {
    std::vector<WindowEvent> events(queued.begin(), queued.end());
    queued.clear();
    if (events.empty()) events.push_back({EventKind::close_request, 0});
    return events;
}

int RecordingWindow::draw_text(int x, int y, const FontSpec& font, std::string_view text) {
    draws_.push_back({x, y, font, std::string(text)});
    int w = cell_width(font);
    int end = x + w * static_cast<int>(text.size());
    auto& row = rows_[y];
    // Remove every cell the new text covers, also one that starts further left.
    for (auto it = row.begin(); it != row.end();) {
        int left = it->first, right = it->first + it->second.width;
        // Cells that only touch the new text stay. For text covering 10 to 26, a cell from 2 to 10
        // is kept and one from 6 to 14 is erased.
        if (right > x && left < end)
            it = row.erase(it);
        else
            ++it;
    }
    for (std::size_t i = 0; i < text.size(); ++i)
        row[x + w * static_cast<int>(i)] = Cell{text[i], w, font};
    return end - x;
}

std::string RecordingWindow::text_at(int x, int y) const {
    std::string text;
    auto row = rows_.find(y);
    if (row == rows_.end()) return text;
    auto it = row->second.find(x);
    // Stops at the first gap, so x must be the left edge of a cell.
    while (it != row->second.end() && it->first == x) {
        text += it->second.c;
        x += it->second.width;
        ++it;
    }
    return text;
}

FontSpec RecordingWindow::font_at(int x, int y) const {
    auto row = rows_.find(y);
    if (row == rows_.end()) return {};
    auto it = row->second.find(x);
    return it == row->second.end() ? FontSpec{} : it->second.font;
}

std::string RecordingWindow::line(int y) const {
    std::string text;
    auto row = rows_.find(y);
    if (row == rows_.end()) return text;
    int next = -1;
    for (const auto& [x, cell] : row->second) {
        if (next >= 0 && x != next) text += " | ";
        text += cell.c;
        next = x + cell.width;
    }
    return text;
}

}  // namespace pelora::testing
