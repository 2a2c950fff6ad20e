// The window's text drawing model: a current text position and a current
// font; drawing a text puts it at the position, black on white, and moves
// the position to the text's right end.
#pragma once

#include <string_view>

#include "core/panel.h"

namespace pelora {

inline constexpr const char* kDisplayFace = "Ariel";

// Where the display's texts stand, in pixels: the mode name, the S-meter,
// the VFO mark before the frequency, and the frequency.
struct ScreenPoint {
    int x, y;
};
inline constexpr ScreenPoint kModeAt{50, 45}, kSMeterAt{750, 45}, kVfoMarkAt{80, 150}, kFrequencyAt{285, 150};

void move_to(Panel& p, int x, int y);
inline void move_to(Panel& p, ScreenPoint at) { move_to(p, at.x, at.y); }
// Draws at the current position; a CR LF or LF at the end is not drawn.
void draw_text(Panel& p, std::string_view text);
// Selects a font by face, size in points and weight (0..1000).
void select_font(Panel& p, std::string_view face, int points, int weight);
void select_display_font(Panel& p);  // 50 points bold: mode, S-meter, frequency
void select_status_font(Panel& p);   // 20 points: the status line
void draw_start_screen(Panel& p);    // title and help lines, default font
// Draws the mode's name at kModeAt: "LSB ", "CW   ", "RTTY ", "FMN  "...
void draw_mode(Panel& p);
// Redraws the eight status fields at y = 250 in the 20-point font, then
// selects the 50-point display font again.
void draw_status_line(Panel& p);

}  // namespace pelora
