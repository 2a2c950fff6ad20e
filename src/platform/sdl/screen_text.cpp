// Latin-1 to UTF-8 for drawing, with the line end left off.
#include "platform/sdl/screen_text.h"

namespace pelora {

std::string screen_text(std::string_view latin1) {
    while (!latin1.empty() && (latin1.back() == '\n' || latin1.back() == '\r'))
        latin1.remove_suffix(1);
    std::string utf8;
    utf8.reserve(latin1.size() * 2);
    for (char ch : latin1) {
        auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            utf8.push_back(static_cast<char>(c));
        } else {
            utf8.push_back(static_cast<char>(0xC0 | (c >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return utf8;
}

}  // namespace pelora
