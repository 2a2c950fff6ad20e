// The words each clip says, for the system's speech service: one source,
// tools/clips/vocabulary.tsv, made into a table when the panel is built
// (cmake/clip_words.cmake).
#pragma once

#include <cstddef>
#include <string_view>

namespace pelora {

struct ClipWords {
    const char* name;
    const char* words;
    bool pause;  // a silence to wait by ("delay"), not a word
};

extern const ClipWords kClipWords[];
extern const std::size_t kClipWordsCount;

// The row of a clip name; nullptr for a name the vocabulary does not have.
const ClipWords* clip_words(std::string_view name);

}  // namespace pelora
