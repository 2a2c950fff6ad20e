// Translates SDL key events into the Windows virtual-key codes the panel
// uses, and tells which key-downs Windows would deliver as system keys.
#pragma once

#include <map>

#include <SDL_keyboard.h>

namespace pelora {

// What the keyboard layout types on the keys of the main block without
// Shift, by physical position (a Unicode character; 0 for none or a dead
// key). Empty: keys count as on a US keyboard.
class KeyLayout {
public:
    // The layout in use now, from the keysyms SDL reads from the X server
    // (or the Wayland compositor) and keeps current.
    static KeyLayout current();

    void set(SDL_Scancode scancode, char32_t character) { keys_[scancode] = character; }
    char32_t character(SDL_Scancode scancode) const {
        auto it = keys_.find(scancode);
        return it == keys_.end() ? 0 : it->second;
    }

private:
    std::map<SDL_Scancode, char32_t> keys_;
};

// The virtual-key code of the key at this scancode, or 0 for a key the
// panel has no code for. Letters and punctuation follow the layout as
// Windows has them: the key that types "a" is A wherever it is. The
// keypad depends on NumLock (num_lock true: the digit codes 96-105 and
// 110; false: the navigation codes).
int virtual_key(SDL_Scancode scancode, bool num_lock, const KeyLayout& layout = KeyLayout());

// True for a key-down that Windows sends as a system key and never as an
// ordinary key-down: F10, and any key pressed while Alt is held without
// Ctrl (Ctrl+Alt is AltGr on many layouts and arrives as ordinary keys).
bool is_system_key_down(SDL_Scancode scancode, Uint16 modifiers);

}  // namespace pelora
