// Written by tools/key-help from src/keys/key_help.tsv: do not edit.
#include "keys/key_words.h"

namespace pelora {

// What each key does, in the words of its row of the table.
const KeyWords kKeyWords[] = {
    {70, "k_f"},  // F
    {69, "k_e"},  // E
    {66, "k_b"},  // B
    {77, "k_m"},  // M
    {38, "k_up"},  // Up
    {40, "k_up"},  // Down
    {187, "k_plus"},  // +
    {189, "k_plus"},  // -
    {33, "k_page_up"},  // Page Up
    {34, "k_page_up"},  // Page Down
    {37, "k_left"},  // Left
    {39, "k_left"},  // Right
    {90, "k_z"},  // Z
    {87, "k_w"},  // W
    {80, "k_p"},  // P
    {82, "k_r"},  // R
    {65, "k_a"},  // A
    {76, "k_l"},  // L
    {75, "k_k"},  // K
    {112, "k_f1"},  // F1
    {113, "k_f2"},  // F2
    {114, "k_f3"},  // F3
    {115, "k_f4"},  // F4
    {116, "k_f5"},  // F5
    {118, "k_f7"},  // F7
    {119, "k_f8"},  // F8
    {123, "k_f12"},  // F12
    {79, "k_o"},  // O
    {67, "k_c"},  // C
    {71, "k_g"},  // G
    {85, "k_u"},  // U
    {86, "k_v"},  // V
    {117, "k_f6"},  // F6
    {73, "k_i"},  // I
    {120, "k_f9"},  // F9
    {88, "k_x"},  // X
    {83, "k_s"},  // S
    {84, "k_t"},  // T
    {122, "k_f11"},  // F11
    {72, "k_h"},  // H
    {32, "k_space"},  // Space
    {68, "k_d"},  // D
    {74, "k_j"},  // J
    {48, "k_digits"},  // 0-9
    {49, "k_digits"},  // 0-9
    {50, "k_digits"},  // 0-9
    {51, "k_digits"},  // 0-9
    {52, "k_digits"},  // 0-9
    {53, "k_digits"},  // 0-9
    {54, "k_digits"},  // 0-9
    {55, "k_digits"},  // 0-9
    {56, "k_digits"},  // 0-9
    {57, "k_digits"},  // 0-9
    {190, "k_point"},  // .
    {13, "k_enter"},  // Enter
    {27, "k_escape"},  // Escape
    {78, "k_n"},  // N
    {81, "k_q"},  // Q
};
const std::size_t kKeyWordsCount = sizeof kKeyWords / sizeof kKeyWords[0];

// The help: the menu, the topics by their digits from 1, the whole help.
const ClipName kHelpMenu = "helpmenu";
const ClipName kHelpTopics[] = {"help1", "help2", "help3", "help4", "help5", "help6", "help7", "help8"};
const std::size_t kHelpTopicCount = sizeof kHelpTopics / sizeof kHelpTopics[0];
const ClipName kWholeHelp = "help.wav";

}  // namespace pelora
