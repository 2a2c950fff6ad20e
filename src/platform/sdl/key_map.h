// Translates SDL key events into the Windows virtual-key codes the panel
// uses, and tells which key-downs Windows would deliver as system keys.
#pragma once

#include <SDL_keyboard.h>

namespace pelora {

// The virtual-key code of the key at this scancode, or 0 for a key the
// panel has no code for. The keypad depends on NumLock (num_lock true: the
// digit codes 96-105 and 110; false: the navigation codes).
int virtual_key(SDL_Scancode scancode, bool num_lock);

// True for a key-down that Windows sends as a system key and never as an
// ordinary key-down: F10, and any key pressed while Alt is held without
// Ctrl (Ctrl+Alt is AltGr on many layouts and arrives as ordinary keys).
bool is_system_key_down(SDL_Scancode scancode, Uint16 modifiers);

}  // namespace pelora
