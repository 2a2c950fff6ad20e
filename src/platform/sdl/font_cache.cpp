// Font lookup with fontconfig and SDL_ttf. Sizes follow the Windows meaning
// of a character height: the em height in pixels, which is what SDL_ttf's
// point size means at its fixed 72 dots per inch.
#include "platform/sdl/font_cache.h"

#include <algorithm>

#include <fontconfig/fontconfig.h>

namespace pelora {

FontFile find_font_file(const std::string& family, int weight) {
    FontFile found;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return found;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Windows weights are OpenType weights; 20 asks for the thinnest face,
    // and matching falls back to the regular face when no light one exists.
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);

    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
            found.path = reinterpret_cast<const char*>(file);
            if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch)
                found.index = index;
            int face_weight = FC_WEIGHT_REGULAR;
            if (FcPatternGetInteger(match, FC_WEIGHT, 0, &face_weight) == FcResultMatch)
                found.bold = face_weight >= FC_WEIGHT_DEMIBOLD;
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

void FontCache::warm_up() {
    if (!warm_up_.joinable()) warm_up_ = std::thread([] { FcInit(); });
}

void FontCache::finish_warm_up() {
    if (warm_up_.joinable()) warm_up_.join();
}

const FontFile& FontCache::file_for(const FontSpec& key) {
    for (const Found& f : files_)
        if (f.key == key) return f.file;
    files_.push_back({key, find_font_file(key.face.empty() ? "sans-serif" : key.face, key.weight)});
    return files_.back().file;
}

TTF_Font* FontCache::get(const FontSpec& wanted) {
    finish_warm_up();
    // The default font has one size; its requested height does not matter.
    FontSpec key = wanted;
    if (key.face.empty()) key = FontSpec{"", default_height_px, 400};
    if (open_ && open_key_ == key) return open_;
    clear();
    const FontFile& file = file_for(key);
    if (file.path.empty()) return nullptr;
    int size = std::clamp(key.height_px, 1, 1000);
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), size, file.index);
    if (!font) return nullptr;
    // Like Windows, embolden a face that has no bold version.
    if (key.weight >= 600 && !file.bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    open_ = font;
    open_key_ = key;
    return font;
}

void FontCache::clear() {
    if (open_) TTF_CloseFont(open_);
    open_ = nullptr;
}

}  // namespace pelora
