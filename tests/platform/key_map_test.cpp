#include "platform/sdl/key_map.h"

#include <gtest/gtest.h>

namespace pelora {
namespace {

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
        EXPECT_EQ(virtual_key(c.scancode, true), c.vk);
        EXPECT_EQ(virtual_key(c.scancode, false), c.vk);
    }
}

struct KeypadCase {
    SDL_Scancode scancode;
    int with_num_lock;
    int without_num_lock;
};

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

TEST(KeyMap, EveryLetterAndDigitMapsToItsCharacter) {
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(virtual_key(static_cast<SDL_Scancode>(SDL_SCANCODE_A + i), true), 'A' + i);
    // SDL orders the digit row 1..9, 0.
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(virtual_key(static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i), true), '1' + i);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(virtual_key(static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i), true), 112 + i);
}

TEST(KeyMap, UnknownKeysHaveNoCode) {
    for (SDL_Scancode s : {SDL_SCANCODE_UNKNOWN, SDL_SCANCODE_MUTE, SDL_SCANCODE_AUDIONEXT})
        EXPECT_EQ(virtual_key(s, true), 0) << SDL_GetScancodeName(s);
}

struct SystemKeyCase {
    SDL_Scancode scancode;
    Uint16 modifiers;
    bool system;
};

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
        SCOPED_TRACE(std::string(SDL_GetScancodeName(c.scancode)) + " mod " +
                     std::to_string(c.modifiers));
        EXPECT_EQ(is_system_key_down(c.scancode, c.modifiers), c.system);
    }
}

}  // namespace
}  // namespace pelora
