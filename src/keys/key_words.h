// The words of the help and of the key describer, by key: a table written
// by tools/key-help from src/keys/key_help.tsv (key_words.cpp).
#pragma once

#include <cstddef>

#include "core/clip_file.h"

namespace pelora {

struct KeyWords {
    int key;        // the key's code, after the key map's normalising
    ClipName clip;  // the words of its row of the table
};

extern const KeyWords kKeyWords[];
extern const std::size_t kKeyWordsCount;

extern const ClipName kHelpMenu;
extern const ClipName kHelpTopics[];
extern const std::size_t kHelpTopicCount;
extern const ClipName kWholeHelp;

}  // namespace pelora
