// Rendered texts kept for drawing again: the S-meter cycles through a
// dozen texts several times a second, and rendering is the costly part of
// a draw. Cells stay as SDL_ttf renders them (8 bits a pixel). Only small
// cells are kept (a long line changes seldom and would crowd them out),
// at most max_bytes of them, the least recently used leaving first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <SDL_ttf.h>

#include "platform/platform.h"

namespace pelora {

class TextCells {
public:
    explicit TextCells(std::size_t max_bytes = 128 * 1024, std::size_t max_cell_bytes = 16 * 1024)
        : max_bytes_(max_bytes), max_cell_bytes_(max_cell_bytes) {}
    TextCells(const TextCells&) = delete;
    TextCells& operator=(const TextCells&) = delete;
    ~TextCells() { clear(); }

    // The cell of the text in the font `spec` names, when kept; nullptr
    // otherwise.
    SDL_Surface* find(const FontSpec& spec, const std::string& utf8);
    // The text rendered black on an opaque white cell in `font` (which
    // `spec` names); nullptr when it cannot be rendered. The cell belongs
    // to the cache and stays valid until the next render.
    SDL_Surface* render(TTF_Font* font, const FontSpec& spec, const std::string& utf8);
    void clear();

    int rendered() const { return rendered_; }
    std::size_t bytes() const { return bytes_; }

private:
    struct Cell {
        FontSpec spec;
        std::string text;
        SDL_Surface* surface;
        std::size_t bytes;
    };

    std::size_t max_bytes_;
    std::size_t max_cell_bytes_;
    SDL_Surface* uncached_ = nullptr;  // the last cell too large to keep
    std::size_t bytes_ = 0;
    std::vector<Cell> cells_;  // the most recently used last
    int rendered_ = 0;
};

}  // namespace pelora
