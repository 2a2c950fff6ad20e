// Scancode to virtual-key table. Scancodes name physical positions; the
// letters and punctuation of the main block are taken from the layout, as
// Windows takes its virtual-key codes from the layout, the rest (function
// keys, keypad, navigation, the digit row) by position.
#include "platform/sdl/key_map.h"

#include <SDL_keyboard.h>

namespace pelora {
namespace {

// Windows virtual-key codes used below.
constexpr int vk_back = 0x08, vk_tab = 0x09, vk_clear = 0x0C, vk_return = 0x0D;
constexpr int vk_shift = 0x10, vk_control = 0x11, vk_menu = 0x12, vk_pause = 0x13;
constexpr int vk_capital = 0x14, vk_escape = 0x1B, vk_space = 0x20;
constexpr int vk_prior = 0x21, vk_next = 0x22, vk_end = 0x23, vk_home = 0x24;
constexpr int vk_left = 0x25, vk_up = 0x26, vk_right = 0x27, vk_down = 0x28;
constexpr int vk_snapshot = 0x2C, vk_insert = 0x2D, vk_delete = 0x2E;
constexpr int vk_lwin = 0x5B, vk_rwin = 0x5C, vk_apps = 0x5D;
constexpr int vk_numpad0 = 0x60, vk_multiply = 0x6A, vk_add = 0x6B;
constexpr int vk_subtract = 0x6D, vk_decimal = 0x6E, vk_divide = 0x6F;
constexpr int vk_f1 = 0x70, vk_f13 = 0x7C;
constexpr int vk_numlock = 0x90, vk_scroll = 0x91;
constexpr int vk_oem_1 = 0xBA, vk_oem_plus = 0xBB, vk_oem_comma = 0xBC;
constexpr int vk_oem_minus = 0xBD, vk_oem_period = 0xBE, vk_oem_2 = 0xBF;
constexpr int vk_oem_3 = 0xC0, vk_oem_4 = 0xDB, vk_oem_5 = 0xDC, vk_oem_6 = 0xDD;
constexpr int vk_oem_7 = 0xDE, vk_oem_8 = 0xDF, vk_oem_102 = 0xE2;

// Keypad keys in the order KP1 .. KP9, KP0 as SDL numbers them, with their
// codes when NumLock is off (the keys then act as the navigation block).
constexpr int keypad_navigation[10] = {vk_end,  vk_down, vk_next, vk_left, vk_clear,
                                       vk_right, vk_home, vk_up,  vk_prior, vk_insert};

// The punctuation keys of the main block, by position, with the codes that
// Windows' US (kbdus), French (kbdfr) and German (kbdgr) layouts give
// them: the three families of layouts (QWERTY, AZERTY, QWERTZ) differ in
// where the punctuation codes lie. A letter position is listed where a
// family puts punctuation there.
enum Family { qwerty, azerty, qwertz };
struct PositionCodes {
    SDL_Scancode scancode;
    int code[3];
};
constexpr PositionCodes punctuation[] = {
    {SDL_SCANCODE_GRAVE, {vk_oem_3, vk_oem_7, vk_oem_5}},
    {SDL_SCANCODE_MINUS, {vk_oem_minus, vk_oem_4, vk_oem_4}},
    {SDL_SCANCODE_EQUALS, {vk_oem_plus, vk_oem_plus, vk_oem_6}},
    {SDL_SCANCODE_LEFTBRACKET, {vk_oem_4, vk_oem_6, vk_oem_1}},
    {SDL_SCANCODE_RIGHTBRACKET, {vk_oem_6, vk_oem_1, vk_oem_plus}},
    {SDL_SCANCODE_BACKSLASH, {vk_oem_5, vk_oem_5, vk_oem_2}},
    {SDL_SCANCODE_NONUSHASH, {vk_oem_5, vk_oem_5, vk_oem_2}},
    {SDL_SCANCODE_SEMICOLON, {vk_oem_1, 'M', vk_oem_3}},
    {SDL_SCANCODE_APOSTROPHE, {vk_oem_7, vk_oem_3, vk_oem_7}},
    {SDL_SCANCODE_M, {'M', vk_oem_comma, 'M'}},
    {SDL_SCANCODE_COMMA, {vk_oem_comma, vk_oem_period, vk_oem_comma}},
    {SDL_SCANCODE_PERIOD, {vk_oem_period, vk_oem_2, vk_oem_period}},
    {SDL_SCANCODE_SLASH, {vk_oem_2, vk_oem_8, vk_oem_minus}},
    {SDL_SCANCODE_NONUSBACKSLASH, {vk_oem_102, vk_oem_102, vk_oem_102}},
};

// The family of a layout, told by two letters that move.
Family family_of(const KeyLayout& layout) {
    if (layout.character(SDL_SCANCODE_Q) == 'a') return azerty;
    if (layout.character(SDL_SCANCODE_Y) == 'z') return qwertz;
    return qwerty;
}

bool letter_position(SDL_Scancode scancode) {
    return scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z;
}

// A letter or punctuation key of the main block; 0 for any other key.
int main_block_key(SDL_Scancode scancode, const KeyLayout& layout) {
    char32_t c = layout.character(scancode);
    if (c >= 'a' && c <= 'z') return static_cast<int>(c - 'a' + 'A');
    if (c >= 'A' && c <= 'Z') return static_cast<int>(c);
    Family family = family_of(layout);
    for (const PositionCodes& p : punctuation)
        if (p.scancode == scancode) return p.code[family];
    // A letter position whose layout types no Latin letter (Cyrillic,
    // Greek) keeps its letter, as on Windows.
    if (letter_position(scancode)) return 'A' + (scancode - SDL_SCANCODE_A);
    return 0;
}

int keypad_key(SDL_Scancode scancode, bool num_lock) {
    if (scancode == SDL_SCANCODE_KP_PERIOD) return num_lock ? vk_decimal : vk_delete;
    int index = scancode - SDL_SCANCODE_KP_1;  // 0..9, KP0 last
    if (!num_lock) return keypad_navigation[index];
    int digit = (index + 1) % 10;
    return vk_numpad0 + digit;
}

}  // namespace

KeyLayout KeyLayout::current() {
    KeyLayout layout;
    for (int s = SDL_SCANCODE_A; s <= SDL_SCANCODE_Z; ++s) {
        auto scancode = static_cast<SDL_Scancode>(s);
        layout.set(scancode, static_cast<char32_t>(SDL_GetKeyFromScancode(scancode)));
    }
    for (const PositionCodes& p : punctuation)
        layout.set(p.scancode, static_cast<char32_t>(SDL_GetKeyFromScancode(p.scancode)));
    return layout;
}

int virtual_key(SDL_Scancode scancode, bool num_lock, const KeyLayout& layout) {
    if (int code = main_block_key(scancode, layout)) return code;
    // SDL numbers the digit row 1 .. 9, 0.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return vk_f1 + (scancode - SDL_SCANCODE_F1);
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return vk_f13 + (scancode - SDL_SCANCODE_F13);
    if ((scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_0) ||
        scancode == SDL_SCANCODE_KP_PERIOD)
        return keypad_key(scancode, num_lock);

    switch (scancode) {
    case SDL_SCANCODE_0: return '0';
    case SDL_SCANCODE_RETURN: return vk_return;
    case SDL_SCANCODE_KP_ENTER: return vk_return;
    case SDL_SCANCODE_ESCAPE: return vk_escape;
    case SDL_SCANCODE_BACKSPACE: return vk_back;
    case SDL_SCANCODE_TAB: return vk_tab;
    case SDL_SCANCODE_SPACE: return vk_space;
    case SDL_SCANCODE_LSHIFT: case SDL_SCANCODE_RSHIFT: return vk_shift;
    case SDL_SCANCODE_LCTRL: case SDL_SCANCODE_RCTRL: return vk_control;
    case SDL_SCANCODE_LALT: case SDL_SCANCODE_RALT: return vk_menu;
    case SDL_SCANCODE_LGUI: return vk_lwin;
    case SDL_SCANCODE_RGUI: return vk_rwin;
    case SDL_SCANCODE_APPLICATION: return vk_apps;
    case SDL_SCANCODE_CAPSLOCK: return vk_capital;
    case SDL_SCANCODE_NUMLOCKCLEAR: return vk_numlock;
    case SDL_SCANCODE_SCROLLLOCK: return vk_scroll;
    case SDL_SCANCODE_PAUSE: return vk_pause;
    case SDL_SCANCODE_PRINTSCREEN: return vk_snapshot;
    case SDL_SCANCODE_PAGEUP: return vk_prior;
    case SDL_SCANCODE_PAGEDOWN: return vk_next;
    case SDL_SCANCODE_END: return vk_end;
    case SDL_SCANCODE_HOME: return vk_home;
    case SDL_SCANCODE_LEFT: return vk_left;
    case SDL_SCANCODE_UP: return vk_up;
    case SDL_SCANCODE_RIGHT: return vk_right;
    case SDL_SCANCODE_DOWN: return vk_down;
    case SDL_SCANCODE_INSERT: return vk_insert;
    case SDL_SCANCODE_DELETE: return vk_delete;
    case SDL_SCANCODE_KP_PLUS: return vk_add;
    case SDL_SCANCODE_KP_MINUS: return vk_subtract;
    case SDL_SCANCODE_KP_MULTIPLY: return vk_multiply;
    case SDL_SCANCODE_KP_DIVIDE: return vk_divide;
    default: return 0;
    }
}

bool is_system_key_down(SDL_Scancode scancode, Uint16 modifiers) {
    if (scancode == SDL_SCANCODE_F10) return true;
    bool alt = (modifiers & KMOD_ALT) != 0 || scancode == SDL_SCANCODE_LALT ||
               scancode == SDL_SCANCODE_RALT;
    bool ctrl = (modifiers & KMOD_CTRL) != 0 || scancode == SDL_SCANCODE_LCTRL ||
                scancode == SDL_SCANCODE_RCTRL;
    return alt && !ctrl;
}

}  // namespace pelora
