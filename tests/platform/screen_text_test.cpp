/*
 * Checks the conversion of Latin-1 text to UTF-8 for the screen, which also drops a line end that
 * closes the text but keeps one inside it.
 */
#include "platform/sdl/screen_text.h"

#include <gtest/gtest.h>

namespace pelora {
namespace {

struct TextCase {
    const char* name;
    std::string latin1;
    std::string utf8;
};

// A byte from 0x80 up becomes two: 0xE9 gives 0xC3 0xA9, while ASCII stays one byte.
const TextCase cases[] = {
    {"ascii and blanks stay", "S9+  ", "S9+  "},
    {"only blanks", "    ", "    "},
    {"crlf at the end is not drawn", "LSB \r\n", "LSB "},
    {"lone lf at the end", "USB\n", "USB"},
    {"lone cr at the end", "CW\r", "CW"},
    {"line end alone", "\r\n", ""},
    {"latin-1 degree and e acute", "12\xB0 caf\xE9", "12\xC2\xB0 caf\xC3\xA9"},
    {"highest latin-1 byte", "\xFF", "\xC3\xBF"},
    {"line end inside is kept", "a\r\nb", "a\r\nb"},
};

TEST(ScreenText, ConvertsLatin1AndDropsTheLineEnd) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(screen_text(c.latin1), c.utf8);
    }
}

}  // namespace
}  // namespace pelora
