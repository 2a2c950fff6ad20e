/*
 * Finds a clip's words by a linear, case-sensitive search of the table.
 */
#include "core/clip_words.h"

namespace pelora {

const ClipWords* clip_words(std::string_view name) {
    for (std::size_t i = 0; i < kClipWordsCount; ++i)
        if (name == kClipWords[i].name) return &kClipWords[i];
    return nullptr;
}

}  // namespace pelora
