// Windows virtual-key codes: the key codes of the whole panel.
#pragma once

namespace pelora::vk {

inline constexpr int enter = 13, shift = 16, ctrl = 17, alt = 18, caps_lock = 20, escape = 27, insert = 45;
inline constexpr int space = 32, windows = 91, right_windows = 92, num_lock = 144;
inline constexpr int page_up = 33, page_down = 34;
inline constexpr int left = 37, up = 38, right = 39, down = 40;
inline constexpr int digit_0 = 48, digit_9 = 57;
inline constexpr int keypad_0 = 96, keypad_9 = 105;
inline constexpr int keypad_plus = 107, keypad_minus = 109, keypad_point = 110;
inline constexpr int f1 = 112, f2 = 113, f3 = 114, f4 = 115, f5 = 116, f6 = 117;
inline constexpr int f7 = 118, f8 = 119, f9 = 120, f11 = 122, f12 = 123;
inline constexpr int plus = 187, minus = 189, full_stop = 190;
inline constexpr int left_bracket = 219, right_bracket = 221;

// Letters are their upper-case character codes.
constexpr int letter(char c) { return c; }

}  // namespace pelora::vk
