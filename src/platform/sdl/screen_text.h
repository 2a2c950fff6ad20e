// The panel's texts are 8-bit Latin-1; SDL_ttf takes UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace pelora {

// The text as UTF-8, without a CR LF, LF or CR at its end: a line end is
// not drawn and causes no line break.
std::string screen_text(std::string_view latin1);

}  // namespace pelora
