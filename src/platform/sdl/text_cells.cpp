/*
 * Keeps rendered text surfaces in a vector ordered by use: a hit in find moves its cell to the
 * back, and render evicts from the front. Callers try find first, since render does not look for a
 * cell already kept and would store the same text twice.
 */
#include "platform/sdl/text_cells.h"

namespace pelora {

SDL_Surface* TextCells::find(const FontSpec& spec, const std::string& utf8) {
    for (auto it = cells_.begin(); it != cells_.end(); ++it) {
        if (it->spec == spec && it->text == utf8) {
            Cell found = *it;
            cells_.erase(it);
            cells_.push_back(found);
            return found.surface;
        }
    }
    return nullptr;
}

SDL_Surface* TextCells::render(TTF_Font* font, const FontSpec& spec, const std::string& utf8) {
    if (!font) return nullptr;
    if (uncached_) SDL_FreeSurface(uncached_);
    uncached_ = nullptr;
    SDL_Surface* surface = TTF_RenderUTF8_Shaded(font, utf8.c_str(), SDL_Color{0, 0, 0, 255},
                                                 SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    ++rendered_;
    std::size_t size = static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h);
    // An oversized surface stays out of bytes_ and lives until the next render or clear: at the
    // default limit of 16384, pitch 1000 by 20 rows makes 20000 bytes.
    if (size > max_cell_bytes_) {
        uncached_ = surface;
        return surface;
    }
    while (!cells_.empty() && bytes_ + size > max_bytes_) {
        SDL_FreeSurface(cells_.front().surface);
        bytes_ -= cells_.front().bytes;
        cells_.erase(cells_.begin());
    }
    cells_.push_back({spec, utf8, surface, size});
    bytes_ += size;
    return surface;
}

void TextCells::clear() {
    if (uncached_) SDL_FreeSurface(uncached_);
    uncached_ = nullptr;
    for (Cell& c : cells_) SDL_FreeSurface(c.surface);
    cells_.clear();
    bytes_ = 0;
}

}  // namespace pelora
