// Keys by the names the key map uses, so a test reads as the keys typed:
// press(s, "E 1 4 . 2 Enter"). One token a key, separated by blanks: a
// letter or digit, "." (full stop), "+" and "-" (the main keyboard's plus
// and minus), "[" and "]", Enter, Up, Down, Left, Right, PgUp, PgDn,
// KP+ and KP- (keypad), Escape, Space, CapsLock, Tab, F1 .. F12.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "keys/vk.h"
#include "support/scenario.h"

namespace pelora::testing {

inline int key_code(std::string_view name) {
    struct Named {
        std::string_view name;
        int code;
    };
    static constexpr Named kNamed[] = {
        {"Enter", vk::enter},         {"Escape", vk::escape},   {"Up", vk::up},        {"Down", vk::down},
        {"Left", vk::left},           {"Right", vk::right},  {"PgUp", vk::page_up},
        {"PgDn", vk::page_down},      {"KP+", vk::keypad_plus}, {"KP-", vk::keypad_minus},
        {"+", vk::plus},              {"-", vk::minus},      {".", vk::full_stop},
        {"[", vk::left_bracket},      {"]", vk::right_bracket}, {"Space", vk::space},
        {"CapsLock", vk::caps_lock},  {"Tab", 9},
    };
    for (const Named& n : kNamed)
        if (n.name == name) return n.code;
    if (name.size() >= 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        int n = std::stoi(std::string(name.substr(1)));
        if (n >= 1 && n <= 12) return vk::f1 + n - 1;
    }
    if (name.size() == 1 && ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= '0' && name[0] <= '9')))
        return name[0];
    throw std::invalid_argument("no key named " + std::string(name));
}

// Presses each named key once (key-down, then key-up).
inline void press(Scenario& s, std::string_view keys) {
    std::size_t at = 0;
    while (at < keys.size()) {
        std::size_t end = keys.find(' ', at);
        if (end == std::string_view::npos) end = keys.size();
        if (end > at) s.key(key_code(keys.substr(at, end - at)));
        at = end + 1;
    }
}

}  // namespace pelora::testing
