/*
 * Checks the translation of SDL scancodes into Windows virtual-key codes and the test for system
 * keys. The expected codes sit in tables that the tests walk through. Three inputs can change an
 * answer: NumLock for the keypad, a KeyLayout for the keys of the main block, and the modifiers
 * for system keys. Layouts are built from rows of characters, so no foreign keyboard or X server
 * is needed.
 */
#include "platform/sdl/key_map.h"

#include <gtest/gtest.h>

namespace pelora {
namespace {

// vk is the Windows code in decimal. Left and right Shift share 16, and Ctrl and Alt likewise
// share one code a pair, but the two GUI keys have 91 and 92.
struct KeyCase {
    SDL_Scancode scancode;
    int vk;
};

// Keys whose code does not depend on NumLock.
const KeyCase fixed_keys[] = {
    {SDL_SCANCODE_A, 65},        {SDL_SCANCODE_Q, 81},          {SDL_SCANCODE_Z, 90},
    {SDL_SCANCODE_0, 48},        {SDL_SCANCODE_1, 49},          {SDL_SCANCODE_9, 57},
    {SDL_SCANCODE_F1, 112},      {SDL_SCANCODE_F5, 116},        {SDL_SCANCODE_F10, 121},
    {SDL_SCANCODE_F12, 123},     {SDL_SCANCODE_RETURN, 13},     {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_LSHIFT, 16},   {SDL_SCANCODE_RSHIFT, 16},     {SDL_SCANCODE_LCTRL, 17},
    {SDL_SCANCODE_RCTRL, 17},    {SDL_SCANCODE_LALT, 18},       {SDL_SCANCODE_RALT, 18},
    {SDL_SCANCODE_PAGEUP, 33},   {SDL_SCANCODE_PAGEDOWN, 34},   {SDL_SCANCODE_END, 35},
    {SDL_SCANCODE_HOME, 36},     {SDL_SCANCODE_LEFT, 37},       {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_RIGHT, 39},    {SDL_SCANCODE_DOWN, 40},       {SDL_SCANCODE_INSERT, 45},
    {SDL_SCANCODE_DELETE, 46},   {SDL_SCANCODE_SPACE, 32},      {SDL_SCANCODE_ESCAPE, 27},
    {SDL_SCANCODE_BACKSPACE, 8}, {SDL_SCANCODE_TAB, 9},         {SDL_SCANCODE_LGUI, 91},
    {SDL_SCANCODE_RGUI, 92},     {SDL_SCANCODE_EQUALS, 187},    {SDL_SCANCODE_MINUS, 189},
    {SDL_SCANCODE_PERIOD, 190},  {SDL_SCANCODE_COMMA, 188},     {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_SLASH, 191},   {SDL_SCANCODE_GRAVE, 192},     {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_BACKSLASH, 220}, {SDL_SCANCODE_RIGHTBRACKET, 221},
    {SDL_SCANCODE_APOSTROPHE, 222}, {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144}, {SDL_SCANCODE_CAPSLOCK, 20},
};

TEST(KeyMap, FixedKeysHaveTheirWindowsCodesWithNumLockOnAndOff) {
    for (const KeyCase& c : fixed_keys) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        // Called without a layout, the function goes by US positions, which is what the letters
        // and punctuation in the table assume.
        EXPECT_EQ(virtual_key(c.scancode, true), c.vk);
        EXPECT_EQ(virtual_key(c.scancode, false), c.vk);
    }
}

// With NumLock off, a keypad key takes the code of the navigation key it doubles as: KP_7 is 103
// with NumLock and 36 without, the same 36 as Home in fixed_keys.
struct KeypadCase {
    SDL_Scancode scancode;
    int with_num_lock;
    int without_num_lock;
};

// KP_5 doubles as no arrow and gives 12, the Clear key's code; the period gives 46, as Delete
// does.
const KeypadCase keypad_keys[] = {
    {SDL_SCANCODE_KP_0, 96, 45},  {SDL_SCANCODE_KP_1, 97, 35},  {SDL_SCANCODE_KP_2, 98, 40},
    {SDL_SCANCODE_KP_3, 99, 34},  {SDL_SCANCODE_KP_4, 100, 37}, {SDL_SCANCODE_KP_5, 101, 12},
    {SDL_SCANCODE_KP_6, 102, 39}, {SDL_SCANCODE_KP_7, 103, 36}, {SDL_SCANCODE_KP_8, 104, 38},
    {SDL_SCANCODE_KP_9, 105, 33}, {SDL_SCANCODE_KP_PERIOD, 110, 46},
};

TEST(KeyMap, KeypadDigitsFollowNumLock) {
    for (const KeypadCase& c : keypad_keys) {
        SCOPED_TRACE(SDL_GetScancodeName(c.scancode));
        EXPECT_EQ(virtual_key(c.scancode, true), c.with_num_lock);
        EXPECT_EQ(virtual_key(c.scancode, false), c.without_num_lock);
    }
}

// Windows codes for letters and digits equal their ASCII characters, upper case for letters. The
// loops rely on SDL numbering these keys without gaps: A + 2 is the C key and must give 67.
TEST(KeyMap, EveryLetterAndDigitMapsToItsCharacter) {
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(virtual_key(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), true), 'A' + i);
    // SDL orders the digit row 1..9, 0.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(virtual_key(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), true), '1' + i);
    // Both sides count the function keys in sequence, so F1 to F12 give 112 to 123.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(virtual_key(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), true), 112 + i);
}

// A layout as the X server's keysyms give it: the character each key of
// the main block types without Shift, row by row from the US positions.
KeyLayout layout_of(const char* digits_row, const char* top_row, const char* home_row,
                    const char* bottom_row) {
    // The arrays fix how long each row may be: 12 characters here, 11 for the home row and 10 for
    // the bottom row. fill stops at the end of the string and not of the array, so a longer string
    // would read past it.
    static const SDL_Scancode top[] = {SDL_SCANCODE_Q, SDL_SCANCODE_W, SDL_SCANCODE_E, SDL_SCANCODE_R,
                                       SDL_SCANCODE_T, SDL_SCANCODE_Y, SDL_SCANCODE_U, SDL_SCANCODE_I,
                                       SDL_SCANCODE_O, SDL_SCANCODE_P, SDL_SCANCODE_LEFTBRACKET,
                                       SDL_SCANCODE_RIGHTBRACKET};
    static const SDL_Scancode home[] = {SDL_SCANCODE_A, SDL_SCANCODE_S, SDL_SCANCODE_D, SDL_SCANCODE_F,
                                        SDL_SCANCODE_G, SDL_SCANCODE_H, SDL_SCANCODE_J, SDL_SCANCODE_K,
                                        SDL_SCANCODE_L, SDL_SCANCODE_SEMICOLON, SDL_SCANCODE_APOSTROPHE};
    static const SDL_Scancode bottom[] = {SDL_SCANCODE_Z, SDL_SCANCODE_X,     SDL_SCANCODE_C,
                                          SDL_SCANCODE_V, SDL_SCANCODE_B,     SDL_SCANCODE_N,
                                          SDL_SCANCODE_M, SDL_SCANCODE_COMMA, SDL_SCANCODE_PERIOD,
                                          SDL_SCANCODE_SLASH};
    KeyLayout layout;
    auto fill = [&](const SDL_Scancode* keys, const char* chars) {
        // Character i belongs to key i. A '?' is stored as 0, meaning no plain character, and the
        // cast keeps bytes above 0x7F from turning negative.
        for (int i = 0; chars[i]; ++i)
            layout.set(keys[i], chars[i] == '?' ? 0 : static_cast<unsigned char>(chars[i]));
    };
    fill(top, top_row);
    fill(home, home_row);
    fill(bottom, bottom_row);
    // Despite its name, digits_row holds just two characters, for the keys right of the digits.
    // The digit keys stay unset, and the French cases still expect '1' and '0' from them.
    layout.set(SDL_SCANCODE_MINUS, static_cast<unsigned char>(digits_row[0]));
    layout.set(SDL_SCANCODE_EQUALS, static_cast<unsigned char>(digits_row[1]));
    return layout;
}

// layout picks one of the three layouts by name and also labels a failure.
struct LayoutCase {
    const char* layout;
    SDL_Scancode scancode;  // the key's position on a US keyboard
    int vk;
};

// French and German keyboards as Windows codes them: the key marked A on a
// French keyboard is A (not Q, which quits), M is M, W and Z are where they
// are marked; "?" stands for a key the layout gives no plain character (a
// dead key or one outside Latin-1 here).
TEST(KeyMap, LettersAndPunctuationFollowTheLayout) {
    // To read a row, count along it: the first top character, 'a', sits on the US Q position, so
    // that key must give 'A'. The ',' in seventh place of the bottom row sits on the US M position
    // and gives 0xBC, the comma's code.
    const KeyLayout french = layout_of(")=", "azertyuiop?$", "qsdfghjklm?", "wxcvbn,;:!");
    const KeyLayout german = layout_of("??", "qwertzuiop?+", "asdfghjkl??", "yxcvbnm,.-");
    const KeyLayout us = layout_of("-=", "qwertyuiop[]", "asdfghjkl;'", "zxcvbnm,./");
    // A key without a character still has a code, and not simply its US one: LEFTBRACKET is '?' in
    // the French layout and must give 0xDD, where the US layout gives 0xDB. Nor does a character
    // have one code everywhere, as the US '-' and the French ')' on the MINUS key show with 0xBD
    // and 0xDB.
    const LayoutCase cases[] = {
        {"fr", SDL_SCANCODE_Q, 'A'},          {"fr", SDL_SCANCODE_A, 'Q'},
        {"fr", SDL_SCANCODE_W, 'Z'},          {"fr", SDL_SCANCODE_Z, 'W'},
        {"fr", SDL_SCANCODE_SEMICOLON, 'M'},  {"fr", SDL_SCANCODE_M, 0xBC},
        {"fr", SDL_SCANCODE_COMMA, 0xBE},     {"fr", SDL_SCANCODE_PERIOD, 0xBF},
        {"fr", SDL_SCANCODE_SLASH, 0xDF},     {"fr", SDL_SCANCODE_MINUS, 0xDB},
        {"fr", SDL_SCANCODE_EQUALS, 0xBB},    {"fr", SDL_SCANCODE_LEFTBRACKET, 0xDD},
        {"fr", SDL_SCANCODE_1, '1'},          {"fr", SDL_SCANCODE_0, '0'},
        {"de", SDL_SCANCODE_Y, 'Z'},          {"de", SDL_SCANCODE_Z, 'Y'},
        {"de", SDL_SCANCODE_SLASH, 0xBD},     {"de", SDL_SCANCODE_RIGHTBRACKET, 0xBB},
        {"de", SDL_SCANCODE_PERIOD, 0xBE},    {"de", SDL_SCANCODE_MINUS, 0xDB},
        {"de", SDL_SCANCODE_EQUALS, 0xDD},    {"de", SDL_SCANCODE_SEMICOLON, 0xC0},
        {"us", SDL_SCANCODE_Q, 'Q'},          {"us", SDL_SCANCODE_M, 'M'},
        {"us", SDL_SCANCODE_PERIOD, 0xBE},    {"us", SDL_SCANCODE_EQUALS, 0xBB},
        {"us", SDL_SCANCODE_MINUS, 0xBD},     {"us", SDL_SCANCODE_LEFTBRACKET, 0xDB},
    };
    for (const LayoutCase& c : cases) {
        // A std::string makes the comparisons below compare text and not pointers. A name other
        // than "fr" or "de" selects the US layout.
        std::string name = c.layout;
        const KeyLayout& layout = name == "fr" ? french : name == "de" ? german : us;
        EXPECT_EQ(virtual_key(c.scancode, true, layout), c.vk) << name << " " << SDL_GetScancodeName(c.scancode);
    }
}

// Keys of a layout without Latin letters keep the letter of their place.
TEST(KeyMap, NonLatinLettersKeepTheirPlace) {
    // Neither character lies in Latin-1, so no code can come from it, and the key's US position
    // decides.
    KeyLayout cyrillic;
    cyrillic.set(SDL_SCANCODE_A, U'\u0444');
    cyrillic.set(SDL_SCANCODE_Q, U'\u0439');
    EXPECT_EQ(virtual_key(SDL_SCANCODE_A, true, cyrillic), 'A');
    EXPECT_EQ(virtual_key(SDL_SCANCODE_Q, true, cyrillic), 'Q');
}

TEST(KeyMap, UnknownKeysHaveNoCode) {
    // 0 is the answer for "no code", so callers can test for it.
    for (SDL_Scancode s : {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_MUTE, SDL_SCANCODE_AUDIONEXT})
        EXPECT_EQ(virtual_key(s, true), 0) << SDL_GetScancodeName(s);
}

// modifiers is the SDL state that comes with the key-down.
struct SystemKeyCase {
    SDL_Scancode scancode;
    Uint16 modifiers;
    bool system;
};

// F10 counts with or without Shift, and other keys count when either Alt is held. Ctrl together
// with Alt cancels that, since AltGr arrives as such a pair and is used for typing. The NumLock
// bit changes nothing.
const SystemKeyCase system_keys[] = {
    {SDL_SCANCODE_F10, KMOD_NONE, true},
    {SDL_SCANCODE_F10, KMOD_LSHIFT, true},
    {SDL_SCANCODE_F9, KMOD_NONE, false},
    {SDL_SCANCODE_F, KMOD_LALT, true},
    {SDL_SCANCODE_F4, KMOD_RALT, true},
    {SDL_SCANCODE_LALT, KMOD_NONE, true},  // Alt itself, before its modifier is set
    {SDL_SCANCODE_LALT, KMOD_LALT, true},
    {SDL_SCANCODE_F, KMOD_NONE, false},
    {SDL_SCANCODE_F, KMOD_LSHIFT, false},
    {SDL_SCANCODE_F, KMOD_LCTRL, false},
    {SDL_SCANCODE_Q, KMOD_LCTRL | KMOD_RALT, false},  // AltGr
    {SDL_SCANCODE_KP_5, KMOD_NUM, false},
};

TEST(KeyMap, SystemKeyDownsAreF10AndAltWithoutCtrl) {
    for (const SystemKeyCase& c : system_keys) {
        // Some scancodes appear in several rows, so the trace adds the modifiers to tell them
        // apart.
        SCOPED_TRACE(std::string(SDL_GetScancodeName(c.scancode)) + " mod " +
                     std::to_string(c.modifiers));
        EXPECT_EQ(is_system_key_down(c.scancode, c.modifiers), c.system);
    }
}

}  // namespace
}  // namespace pelora
