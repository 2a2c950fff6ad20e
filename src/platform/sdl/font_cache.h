// Finds fonts by face name and weight through fontconfig and keeps the one
// in use open. An open face with its shaping tables holds about 300 KB, and
// the panel draws in one font at a time (the display font nearly always),
// so asking for another font closes the one before. Bitmap-only faces are
// not used.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include <SDL_ttf.h>

#include "platform/platform.h"

namespace pelora {

struct FontFile {
    std::string path;  // empty when fontconfig found nothing
    int index = 0;     // face index inside a collection file
    bool bold = false; // the face itself is bold
};

// The installed file that fontconfig picks for this family and weight
// (0..1000 as on Windows). A family that is not installed is substituted,
// as Windows does for a face name it does not have.
FontFile find_font_file(const std::string& family, int weight);

class FontCache {
public:
    // The system's default window font: a plain sans face of this many
    // pixels, like the 8-point dialog font of Windows.
    static constexpr int default_height_px = 13;

    FontCache() = default;
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;
    ~FontCache() {
        finish_warm_up();
        clear();
    }

    // Reads fontconfig's configuration and caches on a thread of its own
    // (about 10 ms), while the window is being made; the first get() waits
    // for it.
    void warm_up();

    // The open font for this face, height and weight, or nullptr when no
    // font can be opened; valid until the next call. Needs TTF_Init.
    TTF_Font* get(const FontSpec& spec);
    void clear();

private:
    void finish_warm_up();

    struct Found {
        FontSpec key;
        FontFile file;
    };
    const FontFile& file_for(const FontSpec& key);

    std::vector<Found> files_;  // fontconfig's answers, kept
    FontSpec open_key_;
    TTF_Font* open_ = nullptr;
    std::thread warm_up_;
};

}  // namespace pelora
